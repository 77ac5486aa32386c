/*
 * Judges one submitted run by replaying it. The link text is decoded to bytes and then to a
 * replay, which is encoded again for the hash and the stored text. StepBound turns the claims into
 * a limit on steps, and a run within it goes to ReplayVerifier, whose verdict sets the status and
 * message.
 */
#include "server/ReplayRunChecker.h"

#include "replay/LinkText.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayVerifier.h"
#include "server/HexDigest.h"

#include <algorithm>

namespace {

// A session idling on a menu is allowed, but not hours of it for a handful of corners.
uint32_t StepBound(const Replay& replay) {
    // A negative corner count is taken as zero, so it cannot eat into the free time.
    const double seconds = ReplayRunChecker::kFreeSeconds +
                           ReplayRunChecker::kSecondsPerCorner *
                               static_cast<double>(std::max<int64_t>(replay.claims.corners, 0));
    // The floor on the step keeps a zero or tiny one from dividing into a huge count. With 10
    // corners and a step of 1/64 s, 700 s give 44800 steps, unless kMaxSteps is lower.
    const double steps = seconds / std::max(replay.step, 1.0f / 1000.0f);
    return static_cast<uint32_t>(std::min(steps, static_cast<double>(ReplayCodec::kMaxSteps)));
}

} // namespace

RunCheck ReplayRunChecker::Check(std::string_view link) {
    // The status starts as Malformed, which the two early returns below rely on.
    RunCheck check;
    std::string error;
    const auto bytes = LinkText::Decode(link, error, 2 * ReplayCodec::kMaxBytes);
    if (!bytes) {
        check.message = error;
        return check;
    }
    const auto replay = ReplayCodec::Decode(*bytes, error);
    if (!replay) {
        check.message = error;
        return check;
    }
    // The canonical bytes: two encodings of one run are one run.
    const std::vector<uint8_t> canonical = ReplayCodec::Encode(*replay);
    check.hash = HexDigest::Sha256(
        std::string_view(reinterpret_cast<const char*>(canonical.data()), canonical.size()));
    check.replay = LinkText::Encode(canonical);
    // Still just the claim at this point; a run refused further down carries it too.
    check.score = replay->claims.score;
    const uint32_t bound = StepBound(*replay);
    // Compared before the replay, so an overlong run costs no simulation.
    if (replay->steps > bound) {
        check.status = RunCheck::Status::TooLong;
        check.message = "the run takes " + std::to_string(replay->steps) +
                        " steps; its claims allow " + std::to_string(bound);
        return check;
    }
    const ReplayVerdict verdict = ReplayVerifier::Verify(*replay, {bound});
    if (!verdict.Agree()) {
        check.status = RunCheck::Status::NotReproduced;
        // The most telling reason wins: the verifier's own error, then a differing score, then any
        // other difference in the end state.
        if (!verdict.error.empty()) {
            check.message = verdict.error;
        } else if (verdict.simulated.score != verdict.claimed.score) {
            check.message = "replaying the run gives a score of " +
                            std::to_string(verdict.simulated.score) + ", not " +
                            std::to_string(verdict.claimed.score);
        } else {
            check.message = "replaying the run does not end in the state it claims";
        }
        return check;
    }
    check.status = RunCheck::Status::Reproduced;
    return check;
}
