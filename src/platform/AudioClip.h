#pragma once
#include <atomic>
#include <cstddef>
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

    // A clip of `length` samples that `make` synthesises on the first call of Samples(), from
    // whichever thread asks first; a run that plays nothing never makes it.
    static std::shared_ptr<const AudioClip>
    OnDemand(std::string name, int sampleRate, std::size_t length,
             std::function<std::vector<float>(std::size_t length)> make) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::move(name);
        clip->sampleRate = sampleRate;
        clip->pending = std::make_shared<Pending>();
        clip->pending->length = length;
        clip->pending->make = std::move(make);
        return clip;
    }
    const std::vector<float>& Samples() const {
        if (!pending) {
            return samples;
        }
        std::call_once(pending->once, [this] {
            pending->made = pending->make(pending->length);
            pending->made.resize(pending->length, 0.0f);
            pending->done = true;
        });
        return pending->made;
    }
    std::size_t SampleCount() const { return pending ? pending->length : samples.size(); }
    // Known without making the samples.
    float Seconds() const {
        return sampleRate > 0 ? float(SampleCount()) / float(sampleRate) : 0.0f;
    }
    bool Made() const { return !pending || pending->done; }

private:
    struct Pending {
        std::once_flag once;
        std::size_t length = 0;
        std::function<std::vector<float>(std::size_t)> make;
        std::vector<float> made;
        std::atomic<bool> done{false};
    };
    std::shared_ptr<Pending> pending;
};
