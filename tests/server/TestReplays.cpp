/*
 * Plays the game binary headless once per seed, reads the replay file the run records and turns
 * its bytes into link text. The links come back in seed order, from `first` to `first + count -
 * 1`. All runs write below one temporary folder with a random name, removed once the last is read.
 */
#include "server/TestReplays.h"

#include "replay/LinkText.h"
#include "server/PlayerSecret.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

std::vector<std::string> TestReplays::Record(int first, int count, int dieAt) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("hueroll-runs-" + PlayerSecret::NewId());
    std::filesystem::create_directories(folder);
    std::vector<std::string> links;
    for (int seed = first; seed < first + count; ++seed) {
        const auto file = folder / ("run" + std::to_string(seed));
        // Each seed has its own data folder, so no run starts from what another saved.
        const std::string command =
            std::string(HUEROLL_BINARY) + " --headless --autoplay --die-at " +
            std::to_string(dieAt) + " --seed " + std::to_string(seed) +
            " --frames 100000 --data-dir " + (folder / ("d" + std::to_string(seed))).string() +
            " --record " + file.string() + " >/dev/null 2>&1";
        // A failed run is reported but does not end the loop: with no file to read, its link
        // encodes zero bytes.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        links.push_back(LinkText::Encode(bytes));
    }
    std::filesystem::remove_all(folder);
    return links;
}
