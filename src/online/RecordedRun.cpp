/*
 * Makes a callable that turns the recorder's last session into score, steps and link text, or
 * nothing without one; the recorder must outlive it.
 */
#include "online/RecordedRun.h"

#include "replay/LinkText.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayRecorder.h"

RemoteGames::LatestRun RecordedRun(const ReplayRecorder& recorder) {
    return [&recorder]() -> std::optional<RemoteGames::Run> {
        const auto& last = recorder.Last();
        if (!last) {
            return std::nullopt;
        }
        return RemoteGames::Run{last->claims.score, last->steps,
                                LinkText::Encode(ReplayCodec::Encode(*last))};
    };
}
