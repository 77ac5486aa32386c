/*
 * Loads a replay, verifies it and prints both sets of claims with a verdict. The exit code is 0
 * when they agree, 1 when they do not, and 2 when the replay could not be loaded or was refused,
 * with the reason on stderr.
 */
#include "replay/VerifyCommand.h"

#include "platform/Log.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayVerifier.h"

#include <cstdio>

namespace {
void PrintClaims(const char* label, const ReplayClaims& c) {
    // The casts match the printf formats whatever type the 64-bit integers are on the platform.
    std::printf("%s: score %d corners %lld coins %d digest %016llx\n", label, c.score,
                static_cast<long long>(c.corners), c.coins,
                static_cast<unsigned long long>(c.digest));
}
} // namespace

int VerifyCommand::Run(const std::string& path) {
    std::string error;
    const auto replay = ReplayFile::Load(path, error);
    if (!replay) {
        std::fprintf(stderr, "hueroll: %s\n", error.c_str());
        return 2;
    }
    // Swallows log lines during the run, keeping them out of the report.
    Log::SetSink([](std::string_view) {});
    const ReplayVerdict verdict = ReplayVerifier::Verify(*replay);
    Log::SetSink({});
    if (!verdict.error.empty()) {
        std::fprintf(stderr, "hueroll: %s\n", verdict.error.c_str());
        return 2;
    }
    std::printf("steps: %u\n", replay->steps);
    PrintClaims("claimed", verdict.claimed);
    PrintClaims(verdict.tallied ? "simulated" : "simulated (no game over at the last step)",
                verdict.simulated);
    std::printf("verdict: %s\n", verdict.Agree() ? "agree" : "disagree");
    return verdict.Agree() ? 0 : 1;
}
