#include "app/WindowModule.h"

#include <dlfcn.h>

#include <system_error>

std::filesystem::path WindowModule::Path() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path() : self.parent_path()) / kFileName;
}

std::unique_ptr<WindowFrontend> WindowModule::Load(std::string& error) {
    const std::string path = Path().string();
    // Never closed: the front end's destructors run from it. Bound as if linked: lazily, as the
    // binary's own libraries are, and global, so that a preloaded library that wraps SDL or GL
    // calls (bench/FrameProbe.cpp) finds the real ones after it.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    if (!module) {
        error = dlerror();
        return nullptr;
    }
    using Entry = WindowFrontend* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(module, "HuerollWindowFrontend"));
    if (!entry) {
        error = path + ": not a window module (" + dlerror() + ")";
        return nullptr;
    }
    return std::unique_ptr<WindowFrontend>(entry());
}
