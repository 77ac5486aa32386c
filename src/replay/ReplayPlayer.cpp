/*
 * Plays recorded inputs into a session through a cursor that only moves forward over the
 * step-ordered list. The held state and the last cell outlive a frame, so a press stays down until
 * its release comes up. FrameEnd supplies the session that Tallied reads, so a tally before the
 * first FrameEnd yields no claims.
 */
#include "replay/ReplayPlayer.h"

#include "local_services/LocalServices.h"
#include "platform/Camera.h"
#include "platform/InputField.h"
#include "replay/CodeForms.h"
#include "replay/ReplayDigest.h"

void ReplayPlayer::Input(InputState& input) {
    const auto step = uint32_t(EngineCore::Get().FrameCount());
    for (; next < replay.inputs.size() && replay.inputs[next].step <= step; ++next) {
        const ReplayInput& in = replay.inputs[next];
        switch (in.kind) {
        case ReplayInput::Kind::Press:
        case ReplayInput::Kind::Release:
            held = in.kind == ReplayInput::Kind::Press;
            (held ? input.pointerPressed : input.pointerReleased) = true;
            cellX = in.x;
            cellY = in.y;
            pointerSeen = true;
            break;
        case ReplayInput::Kind::Back:
            input.backPressed = true;
            break;
        case ReplayInput::Kind::Resize:
            input.screenSize = {float(in.x), float(in.y)};
            break;
        case ReplayInput::Kind::AdWatched:
        case ReplayInput::Kind::AdClosed:
            services.EndAd(in.kind == ReplayInput::Kind::AdWatched);
            break;
        case ReplayInput::Kind::Entered:
            Enter(in);
            break;
        }
    }
    // Read after the loop, so a resize in this step already counts when the cell is turned into a
    // position.
    const Vec2 screen = input.screenSize;
    input.pointerHeld = held;
    input.pointerPosition = pointerSeen ? Vec2(ReplayInput::CentreOf(cellX, screen.x),
                                               ReplayInput::CentreOf(cellY, screen.y))
                                        : Vec2(0.0f);
    // As the window does before the first-frame steps of each frame.
    if (Camera* camera = Camera::Main()) {
        camera->aspect = screen.x / screen.y;
    }
}

void ReplayPlayer::Tallied(bool) {
    // A session can tally several game overs; the earlier ones are passed over, since the claims
    // belong to the last step.
    if (session != nullptr && EngineCore::Get().FrameCount() == int64_t(replay.steps)) {
        claims = ReplayDigest::Claims(*session);
    }
}

void ReplayPlayer::Enter(const ReplayInput& in) {
    const std::vector<InputField*>& fields = EngineCore::Get().InputFields();
    // The index comes from the replay and may exceed the fields now present; such an entry is
    // ignored.
    if (in.x < fields.size()) {
        fields[in.x]->text = CodeForms::TextOf(in.y);
        fields[in.x]->EndEdit();
    }
}
