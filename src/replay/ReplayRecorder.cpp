/*
 * Builds up one replay over a whole session: the constructor takes the starting state, Input and
 * AdEnded append what happens with the current frame number, and Tallied closes it with a step
 * count and claims. Input both reads and rewrites the live input, so it has to run before the game
 * uses that input. Recording goes on after a tally, so a later game over gives a replay that still
 * starts at the session's beginning.
 */
#include "replay/ReplayRecorder.h"

#include "platform/InputField.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "replay/CodeForms.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayDigest.h"

#include <cmath>

ReplayRecorder::ReplayRecorder(float step, bool adsFill, SavedReplays* store) : store(store) {
    replay.step = step;
    replay.adsFill = adsFill;
    replay.generator = Random::State();
    for (auto& [key, value] : Prefs().All()) {
        // Keys the format cannot hold are left out; the digest skips the same ones. The order of
        // All() is kept, and the reader insists on ascending keys.
        if (ReplayCodec::KeyFits(key)) {
            replay.saved.emplace_back(key, value);
        }
    }
}

void ReplayRecorder::Log(ReplayInput::Kind kind, uint16_t x, uint16_t y) {
    replay.inputs.push_back({uint32_t(EngineCore::Get().FrameCount()), kind, x, y});
}

void ReplayRecorder::Input(InputState& input) {
    // The remembered size starts at 540 by 960, so a session opening at that size logs no resize.
    // This comes before Pointer, which divides the screen into cells by the new size.
    if (input.screenSize != screen) {
        screen = input.screenSize;
        Log(ReplayInput::Kind::Resize, uint16_t(std::lround(screen.x)),
            uint16_t(std::lround(screen.y)));
    }
    Pointer(input);
    if (input.backPressed) {
        Log(ReplayInput::Kind::Back, 0, 0);
    }
    if (InputField::PendingEdits() > 0) {
        Entries();
    }
}

// An edit ends in the platform's events or a script's entry, before this phase: the text goes
// to its field's listeners in this step's UI events.
void ReplayRecorder::Entries() {
    const std::vector<InputField*>& fields = EngineCore::Get().InputFields();
    for (size_t i = 0; i < fields.size() && i <= ReplayInput::kMaxField; ++i) {
        if (fields[i]->EndEditPending()) {
            // Keeps the field's index and the form of its text, not the text itself; the player
            // makes a text from the form.
            Log(ReplayInput::Kind::Entered, uint16_t(i), CodeForms::FormOf(fields[i]->text));
        }
    }
}

void ReplayRecorder::Pointer(InputState& input) {
    if (input.pointerPressed || input.pointerReleased) {
        cellX = ReplayInput::CellOf(input.pointerPosition.x, screen.x);
        cellY = ReplayInput::CellOf(input.pointerPosition.y, screen.y);
        pointerSeen = true;
        // Both in one frame: the order that leaves the pointer as the platform has it.
        const bool pressLast = input.pointerPressed && input.pointerHeld;
        if (input.pointerReleased && pressLast) {
            Log(ReplayInput::Kind::Release, cellX, cellY);
        }
        if (input.pointerPressed) {
            Log(ReplayInput::Kind::Press, cellX, cellY);
            held = true;
        }
        if (input.pointerReleased && !pressLast) {
            Log(ReplayInput::Kind::Release, cellX, cellY);
        }
        held = pressLast || !input.pointerReleased;
    }
    // Moves between a press and its release are not recorded, so the live pointer is kept at the
    // centre of the last logged cell, where the player will put it.
    input.pointerHeld = held;
    input.pointerPosition = pointerSeen ? Vec2(ReplayInput::CentreOf(cellX, screen.x),
                                               ReplayInput::CentreOf(cellY, screen.y))
                                        : Vec2(0.0f);
}

void ReplayRecorder::AdEnded(bool watched) {
    Log(watched ? ReplayInput::Kind::AdWatched : ReplayInput::Kind::AdClosed, 0, 0);
}

void ReplayRecorder::FrameEnd(const GameSession& s) {
    session = &s;
}

void ReplayRecorder::Tallied(bool newBest) {
    // The claims need a session, which is first known at the end of a frame.
    if (session == nullptr) {
        return;
    }
    replay.steps = uint32_t(EngineCore::Get().FrameCount());
    replay.claims = ReplayDigest::Claims(*session);
    last = replay;
    lastWasBest = newBest;
    if (store != nullptr) {
        const std::vector<uint8_t> bytes = ReplayCodec::Encode(replay);
        store->PutReplay("last", bytes);
        if (newBest) {
            store->PutReplay("best", bytes);
        }
    }
}
