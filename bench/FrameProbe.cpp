// Preloaded into the game (LD_PRELOAD) to measure any build of it the same way, from outside:
// each frame from its first event poll to the end of its swap, the draw calls between swaps,
// the time from process start to the end of the first swap, the process's and the main thread's
// CPU time a rolling frame, and the peak resident memory.
// Writes "key: value" lines at exit to the file HUEROLL_PROBE_OUT names (standard error if unset),
// and every frame's microseconds to the file HUEROLL_PROBE_FRAMES names, if set.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fstream>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Rolling frames: past the first second (start-up, first uploads).
constexpr size_t kSkippedFrames = 60;

double CpuMicros(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) * 1e-3;
}

// CPU time at the end of a swap: the process's (the GL rasteriser's threads included) and the
// calling thread's, which is the game's main thread.
struct CpuTimes {
    double process = 0.0;
    double thread = 0.0;
    static CpuTimes Now() {
        return {CpuMicros(CLOCK_PROCESS_CPUTIME_ID), CpuMicros(CLOCK_THREAD_CPUTIME_ID)};
    }
};

struct Probe {
    Clock::time_point start = Clock::now();
    Clock::time_point frameStart{};
    bool inFrame = false;
    double firstFrameMs = -1.0;
    int draws = 0;
    std::vector<double> frameMicros;
    std::vector<int> frameDraws;
    // Time inside the swap alone, a part of each frame's.
    std::vector<double> swapMicros;
    // At the end of the last skipped frame's swap, and of the latest swap.
    CpuTimes rollingStart;
    CpuTimes latest;

    Probe() {
        frameMicros.reserve(1 << 20);
        frameDraws.reserve(1 << 20);
        swapMicros.reserve(1 << 20);
    }
    ~Probe();
};
Probe probe;

template <typename F> F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    const size_t k = std::min(v.size() - 1, size_t(std::llround(p * double(v.size() - 1))));
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
}

long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

Probe::~Probe() {
    FILE* out = stderr;
    if (const char* path = std::getenv("HUEROLL_PROBE_OUT")) {
        out = std::fopen(path, "w");
    }
    if (out == nullptr) {
        return;
    }
    const size_t skip = std::min(kSkippedFrames, frameMicros.size());
    std::vector<double> rolling(frameMicros.begin() + long(skip), frameMicros.end());
    std::vector<double> draws(frameDraws.begin() + long(skip), frameDraws.end());
    const auto over = std::count_if(frameMicros.begin(), frameMicros.end(),
                                    [](double us) { return us > 16700.0; });
    std::fprintf(out, "frames: %zu\n", frameMicros.size());
    std::fprintf(out, "first_frame_ms: %.1f\n", firstFrameMs);
    std::fprintf(out, "frame_us_p50: %.0f\n", Percentile(frameMicros, 0.50));
    std::fprintf(out, "frame_us_p99: %.0f\n", Percentile(frameMicros, 0.99));
    std::fprintf(out, "swap_us_p50: %.0f\n", Percentile(swapMicros, 0.50));
    std::fprintf(out, "swap_us_p99: %.0f\n", Percentile(swapMicros, 0.99));
    std::fprintf(out, "frames_over_16.7ms_pct: %.2f\n",
                 frameMicros.empty() ? 0.0 : 100.0 * double(over) / double(frameMicros.size()));
    std::fprintf(out, "draw_calls_p50: %.0f\n", Percentile(draws, 0.50));
    std::fprintf(out, "draw_calls_max: %.0f\n", Percentile(draws, 1.0));
    const double rollingFrames = double(std::max<size_t>(1, frameMicros.size() - skip));
    std::fprintf(out, "process_cpu_us_per_frame: %.0f\n",
                 (latest.process - rollingStart.process) / rollingFrames);
    std::fprintf(out, "main_thread_cpu_us_per_frame: %.0f\n",
                 (latest.thread - rollingStart.thread) / rollingFrames);
    std::fprintf(out, "peak_rss_mb: %.1f\n", double(PeakKilobytes()) / 1024.0);
    if (out != stderr) {
        std::fclose(out);
    }
    // Every frame's time, one a line, for finding where the slow ones fall.
    if (const char* path = std::getenv("HUEROLL_PROBE_FRAMES")) {
        if (FILE* frames = std::fopen(path, "w")) {
            for (const double us : frameMicros) {
                std::fprintf(frames, "%.0f\n", us);
            }
            std::fclose(frames);
        }
    }
}
} // namespace

extern "C" {
int SDL_PollEvent(SDL_Event* event) {
    static auto next = Next<int (*)(SDL_Event*)>("SDL_PollEvent");
    if (!probe.inFrame) {
        probe.inFrame = true;
        probe.frameStart = Clock::now();
    }
    return next(event);
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static auto next = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    const auto before = Clock::now();
    next(window);
    const auto now = Clock::now();
    probe.swapMicros.push_back(std::chrono::duration<double, std::micro>(now - before).count());
    if (probe.firstFrameMs < 0.0) {
        probe.firstFrameMs = std::chrono::duration<double, std::milli>(now - probe.start).count();
    }
    if (probe.inFrame) {
        probe.frameMicros.push_back(
            std::chrono::duration<double, std::micro>(now - probe.frameStart).count());
        probe.frameDraws.push_back(probe.draws);
        probe.latest = CpuTimes::Now();
        if (probe.frameMicros.size() == kSkippedFrames) {
            probe.rollingStart = probe.latest;
        }
    }
    probe.inFrame = false;
    probe.draws = 0;
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static auto next = Next<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    ++probe.draws;
    next(mode, count, type, indices);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static auto next = Next<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    ++probe.draws;
    next(mode, first, count);
}

void glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices,
                             GLsizei instances) {
    static auto next =
        Next<void (*)(GLenum, GLsizei, GLenum, const void*, GLsizei)>("glDrawElementsInstanced");
    ++probe.draws;
    next(mode, count, type, indices, instances);
}

void glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
    static auto next = Next<void (*)(GLenum, GLint, GLsizei, GLsizei)>("glDrawArraysInstanced");
    ++probe.draws;
    next(mode, first, count, instances);
}
}
