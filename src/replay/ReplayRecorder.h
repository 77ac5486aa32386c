#pragma once
// Keeps what a session depends on as it plays, and at each game over's tally the replay of the
// session so far, which it puts in the store as "last" (and as "best" with a new best score)
// before the tally is committed. It also moves the live pointer to the grid cell it records,
// so the run that is played and the one that is kept are the same.
#include "platform/RunTally.h"
#include "platform/SavedReplays.h"
#include "replay/Replay.h"
#include "session/FrameObserver.h"

#include <optional>

class ReplayRecorder : public FrameObserver, public RunTally {
public:
    // Takes the generator's state and the saved values now: before the session's first frame.
    // `store` may be null: the replays are then kept here only.
    ReplayRecorder(float step, bool adsFill, SavedReplays* store = nullptr);

    void Input(InputState& input) override;
    void AdEnded(bool watched) override;
    void FrameEnd(const GameSession& session) override;
    void Tallied(bool newBest) override;

    // The session up to its latest game over; none before the first.
    const std::optional<Replay>& Last() const { return last; }
    // The latest tally was a new best score.
    bool LastWasBest() const { return lastWasBest; }

private:
    void Log(ReplayInput::Kind kind, uint16_t x, uint16_t y);
    void Pointer(InputState& input);
    void Entries();

    Replay replay;
    std::optional<Replay> last;
    Vec2 screen{540.0f, 960.0f};
    uint16_t cellX = 0;
    uint16_t cellY = 0;
    bool pointerSeen = false;
    bool held = false;
    bool lastWasBest = false;
    SavedReplays* store;
    const GameSession* session = nullptr;
};
