// Verification of recorded runs on one core, and the size of their link text: given replay
// files (bench/replay.sh records runs of one, three and ten minutes), one benchmark each.
//   hueroll_replay_bench FILE... [benchmark options]
#include "platform/Log.h"
#include "replay/LinkText.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayVerifier.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {
// The link text of the same run if every press and release landed on a cell of its own, as a
// player's fingers may: the bot taps one spot, which the format writes shortest.
size_t LinkCharsOnFreshCells(Replay replay) {
    uint16_t cell = 0;
    for (ReplayInput& in : replay.inputs) {
        if (in.kind == ReplayInput::Kind::Press || in.kind == ReplayInput::Kind::Release) {
            cell = uint16_t((cell + 37) % 256);
            in.x = cell;
            in.y = uint16_t(255 - cell);
        }
    }
    return LinkText::Encode(ReplayCodec::Encode(replay)).size();
}

void Verify(benchmark::State& state, const Replay& replay) {
    for (auto _ : state) {
        const ReplayVerdict verdict = ReplayVerifier::Verify(replay);
        if (!verdict.Agree()) {
            state.SkipWithError("the replay does not verify");
            break;
        }
    }
    state.counters["steps"] = double(replay.steps);
    state.counters["minutes"] = double(replay.steps) * double(replay.step) / 60.0;
    state.counters["bytes"] = double(ReplayCodec::Encode(replay).size());
    state.counters["link_chars"] = double(LinkText::Encode(ReplayCodec::Encode(replay)).size());
    state.counters["link_chars_fresh_cells"] = double(LinkCharsOnFreshCells(replay));
    state.counters["steps_per_s"] =
        benchmark::Counter(double(replay.steps), benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

int main(int argc, char** argv) {
    std::vector<char*> options{argv[0]};
    std::vector<std::pair<std::string, Replay>> replays;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("--")) {
            options.push_back(argv[i]);
            continue;
        }
        std::string error;
        auto replay = ReplayFile::Load(arg, error);
        if (!replay) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        replays.emplace_back(arg, std::move(*replay));
    }
    Log::SetSink([](std::string_view) {});
    for (const auto& [name, replay] : replays) {
        // The fastest repetition besides the median: on a shared machine the load only ever
        // adds time.
        benchmark::RegisterBenchmark(("BM_Verify/" + name).c_str(), Verify, replay)
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", [](const std::vector<double>& v) {
                return *std::min_element(v.begin(), v.end());
            });
    }
    int count = int(options.size());
    benchmark::Initialize(&count, options.data());
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
