#pragma once
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A test on a new, empty data folder of its own, with the log's lines kept.
class StoreFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hueroll-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Log::SetSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::vector<std::string> logLines;
};
