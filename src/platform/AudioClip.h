#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Samples to play, given as they are or made on first use.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    // Mono samples in [-1, 1] of a clip given as it is; empty for one made on demand.
    std::vector<float> samples;

    // Synthesis a piece at a time: each call adds about `budget` samples' work to `out` (the
    // clip's length, silent at first) and says whether the clip is complete.
    using Part = std::function<bool(std::vector<float>& out, std::size_t budget)>;

    // A clip of `length` samples that `part` synthesises in pieces: by MakeSome ahead of use,
    // and whatever is left at once by the first call of Samples(), from whichever thread asks
    // first; a run that plays nothing never makes it.
    static std::shared_ptr<const AudioClip> InParts(std::string name, int sampleRate,
                                                    std::size_t length, Part part) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::move(name);
        clip->sampleRate = sampleRate;
        clip->pending = std::make_shared<Pending>();
        clip->pending->length = length;
        clip->pending->part = std::move(part);
        return clip;
    }
    const std::vector<float>& Samples() const {
        if (!pending) {
            return samples;
        }
        const std::lock_guard<std::mutex> lock(pending->mutex);
        while (!pending->done) {
            Step(SIZE_MAX);
        }
        return pending->made;
    }
    // Makes about `budget` more samples' worth, so that a long clip need not be made in one go
    // where nothing else may run meanwhile (a page's main thread). True once the clip is made.
    bool MakeSome(std::size_t budget) const {
        if (!pending) {
            return true;
        }
        const std::lock_guard<std::mutex> lock(pending->mutex);
        if (!pending->done) {
            Step(budget);
        }
        return pending->done;
    }
    std::size_t SampleCount() const { return pending ? pending->length : samples.size(); }
    // Known without making the samples.
    float Seconds() const {
        return sampleRate > 0 ? float(SampleCount()) / float(sampleRate) : 0.0f;
    }
    bool Made() const { return !pending || pending->done; }

private:
    struct Pending {
        std::mutex mutex;
        std::size_t length = 0;
        Part part;
        bool started = false;
        std::vector<float> made;
        std::atomic<bool> done{false};
    };
    // Under the pending lock.
    void Step(std::size_t budget) const {
        if (!pending->started) {
            pending->made.assign(pending->length, 0.0f);
            pending->started = true;
        }
        if (pending->part(pending->made, budget)) {
            pending->made.resize(pending->length, 0.0f);
            pending->part = nullptr;
            pending->done = true;
        }
    }
    std::shared_ptr<Pending> pending;
};
