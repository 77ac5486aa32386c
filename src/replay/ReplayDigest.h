#pragma once
// What a session gives at the end of a replayed run, computed the same way by the recorder
// and the verifier.
#include "replay/Replay.h"

class GameSession;

namespace ReplayDigest {
// Score, corners and coins as the game shows them, and a digest of the whole simulated state:
// the step, the generator, every saved value and every scene object's place and switch.
ReplayClaims Claims(const GameSession& session);
} // namespace ReplayDigest
