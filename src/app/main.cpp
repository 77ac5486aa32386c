// Parses the command line and runs the game headless or in a window.
#include "app/GameApp.h"
#include "config/CommandLine.h"

#include <cstdio>

int main(int argc, char** argv) {
    const auto parsed = CommandLine::Parse(argc, argv);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", CommandLine::HelpText().c_str());
        return 0;
    }
    if (parsed.options.version) {
        std::printf("%s\n", CommandLine::VersionText().c_str());
        return 0;
    }
    return GameApp(parsed.options).Run();
}
