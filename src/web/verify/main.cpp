// The verifier of the wasm build, run by Node: `--verify FILE` as the desktop game has it,
// with the account settings from --settings (the host's file system is the tool's).
#include "config/CommandLine.h"
#include "config/SettingsFile.h"
#include "platform/BuildSettings.h"
#include "replay/VerifyCommand.h"

#include <cstdio>

int main(int argc, char** argv) {
    const auto parsed = CommandLine::Parse(argc, argv);
    if (!parsed.Ok() || parsed.options.verifyPath.empty() || parsed.options.settingsPath.empty()) {
        std::fprintf(stderr, "%s\n",
                     parsed.Ok() ? "hueroll-verify: needs --settings FILE --verify REPLAY"
                                 : parsed.error.c_str());
        return 2;
    }
    const auto settings = SettingsFile::Load(parsed.options.settingsPath);
    if (!settings.Ok()) {
        std::fprintf(stderr, "%s\n", settings.error.c_str());
        return 2;
    }
    SetBuild(settings.settings);
    return VerifyCommand::Run(parsed.options.verifyPath);
}
