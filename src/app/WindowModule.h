#pragma once
#include "desktop/WindowFrontend.h"

#include <filesystem>
#include <memory>
#include <string>

// Loads the window front end from the module beside the game binary. The module stays loaded
// to the end of the process: its code runs in destructors as late as exit.
class WindowModule {
public:
    static constexpr const char* kFileName = "hueroll-window.so";

    // Null, with `error` saying what is missing, when the module cannot be loaded.
    static std::unique_ptr<WindowFrontend> Load(std::string& error);
    // Where the module is looked for: the folder of the running executable.
    static std::filesystem::path Path();
};
