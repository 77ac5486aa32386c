// Preloaded into the game binary by WindowModuleTest, as bench/FrameProbe.cpp is: counts the
// window's swaps, passes each on to SDL, and writes the count at exit to the file that
// HUEROLL_SWAPS_OUT names.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Window;

namespace {
int swaps = 0;

struct Report {
    Report() = default;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    ~Report() {
        const char* path = std::getenv("HUEROLL_SWAPS_OUT");
        if (FILE* out = path ? std::fopen(path, "w") : nullptr) {
            std::fprintf(out, "%d\n", swaps);
            std::fclose(out);
        }
    }
};
const Report report;
} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto next = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    ++swaps;
    next(window);
}
