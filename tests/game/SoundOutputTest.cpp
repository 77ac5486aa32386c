// What the speakers get: the game in a real window with SDL's disk audio driver, with sound
// on and with sound switched off on the home screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

int Shell(const std::string& command) {
    return std::system(command.c_str());
}

// Peak of the 16-bit samples the mixer wrote.
int PeakOf(const fs::path& raw) {
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int16_t s = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(int(s)));
    }
    return bytes.size() > 44100 ? peak : -1;
}

class SoundOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "needs a display (the test command runs it under Xvfb)";
        }
        dir = fs::temp_directory_path() / ("hueroll-sound-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A windowed autoplay run of a few seconds; returns the peak sample written.
    int PlayAndListen(const std::string& name) {
        const fs::path raw = dir / (name + ".raw");
        const std::string command = "SDL_AUDIODRIVER=disk "
                                    "SDL_DISKAUDIOFILE=" +
                                    raw.string() + " " + HUEROLL_BINARY +
                                    " --autoplay --seed 2 --frames 180" + " --data-dir " +
                                    (dir / "data").string() + " > /dev/null 2>&1";
        EXPECT_EQ(Shell(command), 0);
        return PeakOf(raw);
    }
    fs::path dir;
};
} // namespace

TEST_F(SoundOutputTest, SoundOnIsAudibleAndSoundOffIsSilence) {
    EXPECT_GT(PlayAndListen("on"), 1000);

    // Switch sound off through the home screen's button, as a player would.
    const fs::path script = dir / "mute.script";
    std::ofstream(script) << "30 click StartGameScript.Sound\n";
    ASSERT_EQ(Shell(std::string(HUEROLL_BINARY) + " --headless --frames 90 --script " +
                    script.string() + " --data-dir " + (dir / "data").string() +
                    " > /dev/null 2>&1"),
              0);
    EXPECT_EQ(PlayAndListen("off"), 0);
}
