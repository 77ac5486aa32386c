#include "support/GameProcess.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace {
using HeadlessOutputsTest = GameProcessTest;

// The stats and saved values but the frame times, which are measured; the log lines that
// standard error adds are left out.
std::string Steady(const std::string& out) {
    static const std::regex printed("[a-z_0-9]+: .*|[A-Za-z_0-9]+=-?[0-9]+");
    std::istringstream in(out);
    std::string kept;
    std::string line;
    while (std::getline(in, line)) {
        if (std::regex_match(line, printed) && !line.starts_with("frame_")) {
            kept += line + "\n";
        }
    }
    return kept;
}
} // namespace

// The file holds the outputs of a table of seeds as the game printed them before the window
// and the page moved to fixed steps of their own; headless runs must print the same.
TEST_F(HeadlessOutputsTest, AutoplayRunsPrintWhatTheyPrintedBefore) {
    std::ifstream file(std::string(HUEROLL_SOURCE_DIR) + "/tests/app/data/headless-outputs.txt");
    std::vector<std::pair<std::string, std::string>> cases;
    std::string line;
    while (std::getline(file, line)) {
        if (line.starts_with("## ")) {
            cases.emplace_back(line.substr(3), "");
        } else if (!line.starts_with("#") && !cases.empty()) {
            cases.back().second += line + "\n";
        }
    }
    ASSERT_EQ(cases.size(), 7u);
    int run = 0;
    for (const auto& [args, expected] : cases) {
        const auto data = dir / std::to_string(run++);
        const Outcome out = RunGame("--headless --autoplay " + args +
                                    " --stats --dump-prefs --data-dir " + data.string());
        ASSERT_EQ(out.code, 0) << args;
        EXPECT_EQ(Steady(out.out), expected) << args;
    }
}
