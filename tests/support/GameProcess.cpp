/*
 * Runs a program through the shell, gathers what it prints and its exit code, and parses that text
 * into maps; the fixture gives each test a data folder path.
 */
#include "support/GameProcess.h"

#include <cstdio>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

Outcome RunGame(const std::string& args) {
    return RunProgram(HUEROLL_BINARY, args);
}

Outcome RunProgram(const std::string& program, const std::string& args) {
    Outcome result;
    const std::string command = program + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.out.append(buffer, n);
    }
    // The output is read to its end first, so the program cannot hang on a full pipe while pclose
    // waits for it.
    const int status = pclose(pipe);
    // A program ended by a signal has no exit code and gives -1.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::map<std::string, std::string> Stats(const std::string& out) {
    std::map<std::string, std::string> stats;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(": ");
        if (colon != std::string::npos) {
            // Only the first ": " splits, so "a: b: c" gives "a" and "b: c"; a repeated key keeps
            // its last value.
            stats[line.substr(0, colon)] = line.substr(colon + 2);
        }
    }
    return stats;
}

std::map<std::string, int> Dump(const std::string& out) {
    std::map<std::string, int> prefs;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        // A line with a space is taken for a message and skipped.
        if (eq != std::string::npos && line.find(' ') == std::string::npos) {
            prefs[line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
        }
    }
    return prefs;
}

void GameProcessTest::SetUp() {
    dir = std::filesystem::temp_directory_path() /
          ("hueroll-game-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left; the folder is not created
    // here.
    std::filesystem::remove_all(dir);
}

void GameProcessTest::TearDown() {
    std::filesystem::remove_all(dir);
}
