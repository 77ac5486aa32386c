#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Synth {
// A clip's layers added over it one after another, a run of samples at a time, so that a clip
// need not be made in one go: whatever the runs, each sample sees the same sums in the same
// order as one pass of each layer.
class Layers {
public:
    // Adds a layer's samples [begin, end) to `samples`; called over the clip in order.
    using Layer =
        std::function<void(std::vector<float>& samples, std::size_t begin, std::size_t end)>;

    explicit Layers(std::vector<Layer> layers) : layers(std::move(layers)) {}

    // Adds up to `budget` more samples' worth; true once every layer is done.
    bool Add(std::vector<float>& samples, std::size_t budget) {
        while (layer < layers.size() && budget > 0) {
            const std::size_t end = next + std::min(samples.size() - next, budget);
            layers[layer](samples, next, end);
            budget -= end - next;
            next = end;
            if (next == samples.size()) {
                ++layer;
                next = 0;
            }
        }
        return layer == layers.size();
    }

private:
    std::vector<Layer> layers;
    std::size_t layer = 0;
    std::size_t next = 0;
};
} // namespace Synth
