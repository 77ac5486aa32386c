#pragma once
// The game binary run as CI and players run it, and readers of what it prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

struct Outcome {
    int code = -1;
    std::string out;
};

// Runs the game with `args` (standard error joins standard output).
Outcome RunGame(const std::string& args);
// Runs `program` (a shell word: a path, or environment settings before one) with `args`.
Outcome RunProgram(const std::string& program, const std::string& args);
// The "key: value" lines of --stats.
std::map<std::string, std::string> Stats(const std::string& out);
// The key=value lines of --dump-prefs.
std::map<std::string, int> Dump(const std::string& out);

// A test that runs the game on a data folder of its own, made empty for it.
class GameProcessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string DataDir() const { return "--data-dir " + dir.string(); }
    std::filesystem::path dir;
};
