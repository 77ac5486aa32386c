#pragma once
#include "synth/SynthRate.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Synth {
// A voice of a loop, added a run of samples at a time and wrapping past the loop's end onto its
// start so the loop is circular: whatever the runs, the same sums in the same order as one pass.
class WrappedVoice {
public:
    // `voice` gives the sample at a time (seconds) from the voice's start.
    WrappedVoice(float start, float seconds, std::function<float(float)> voice)
        : first(std::size_t(start * float(sampleRate))),
          length(std::size_t(seconds * float(sampleRate))), voice(std::move(voice)) {}

    // Adds up to `count` more of its samples to `loop`; how many it added.
    std::size_t Add(std::vector<float>& loop, std::size_t count) {
        const std::size_t from = added;
        const std::size_t last = length - added > count ? added + count : length;
        std::size_t at = (first + added) % loop.size();
        for (; added < last; ++added) {
            loop[at] += voice(float(added) / float(sampleRate));
            at = at + 1 == loop.size() ? 0 : at + 1;
        }
        return added - from;
    }
    bool Done() const { return added == length; }

private:
    std::size_t first = 0;
    std::size_t length = 0;
    std::size_t added = 0;
    std::function<float(float)> voice;
};
} // namespace Synth
