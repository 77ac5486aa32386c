// The game binary maps the window's libraries only when it opens a window: they live in the
// module beside it, which a headless run never loads.
#include "app/WindowModule.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

class WindowModuleTest : public GameProcessTest {};

// Libraries only a window needs; the loader's list of a binary names each by its file.
constexpr const char* kWindowLibraries[] = {"libSDL2", "libGLESv2", "libEGL",
                                            "libgio",  "libpulse",  "libasound"};

std::string Needed(const std::string& file) {
    const Outcome listed = RunProgram("ldd", file);
    EXPECT_EQ(listed.code, 0) << listed.out;
    return listed.out;
}
} // namespace

TEST_F(WindowModuleTest, OnlyTheModuleNeedsTheWindowLibraries) {
    const std::string module = (fs::path(HUEROLL_BINARY).parent_path() / WindowModule::kFileName);
    const std::string binary = Needed(HUEROLL_BINARY);
    const std::string window = Needed(module);
    EXPECT_NE(window.find("libSDL2"), std::string::npos) << window;
    for (const char* library : kWindowLibraries) {
        EXPECT_EQ(binary.find(library), std::string::npos) << library << " in\n" << binary;
    }
}

TEST_F(WindowModuleTest, WithoutItsModuleTheBinaryPlaysHeadlessAndSaysWhyNoWindowOpens) {
    fs::create_directories(dir / "bin");
    const fs::path alone = dir / "bin" / "hueroll";
    fs::copy_file(HUEROLL_BINARY, alone);
    const std::string data = "--data-dir " + (dir / "data").string();

    const Outcome headless = RunProgram(alone.string(), "--headless --frames 30 " + data);
    EXPECT_EQ(headless.code, 0) << headless.out;

    const Outcome windowed = RunProgram(alone.string(), "--frames 30 " + data);
    EXPECT_EQ(windowed.code, 1);
    const std::string expected = "hueroll: cannot open a window without its module (" +
                                 (dir / "bin" / WindowModule::kFileName).string() + ": ";
    EXPECT_EQ(windowed.out.rfind(expected, 0), 0u) << windowed.out;
}

TEST_F(WindowModuleTest, APreloadedLibrarySeesTheWindowsCalls) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "needs a display (the test command runs it under Xvfb)";
    }
    const fs::path count = dir / "swaps";
    // The sanitizer's runtime would otherwise insist on coming first.
    const std::string preload = "HUEROLL_SWAPS_OUT=" + count.string() +
                                " LD_PRELOAD=" HUEROLL_SWAP_COUNTER
                                " ASAN_OPTIONS=verify_asan_link_order=0 " HUEROLL_BINARY;
    const Outcome out = RunProgram(preload, "--frames 30 --data-dir " + (dir / "data").string());
    ASSERT_EQ(out.code, 0) << out.out;
    int swaps = 0;
    std::ifstream(count) >> swaps;
    // One swap a shown frame; --frames counts simulation steps, and a slow frame (the first
    // ones, while the window starts, or any on a loaded machine) may run several.
    EXPECT_GE(swaps, 1);
    EXPECT_LE(swaps, 30);
}
