/*
 * Puts damaged items and unusable keys before the browser store and checks what it keeps, drops
 * and logs. The storage belongs to the fixture and outlives each WebPrefs, so a store that closes
 * at the end of a scope leaves its item for the next one to read. The log is captured because the
 * number of lines matters: one for an unreadable item, one for all bad lines of an item together,
 * one for each refused key.
 */
#include "store/WebPrefs.h"

#include "platform/Log.h"
#include "store/FakeStorage.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {
using Pairs = std::vector<std::pair<std::string, int32_t>>;

class WebPrefsTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    // The sink holds a pointer to this fixture, so it has to go before the fixture does.
    void TearDown() override { Log::SetSink(nullptr); }

    FakeStorage storage;
    std::vector<std::string> logLines;
};

TEST_F(WebPrefsTest, UnreadableItemIsKeptAsideAndReplaced) {
    const std::string unreadable[] = {"", "garbage", "hueroll-prefs 2\n5 coins\n",
                                      "hueroll-prefs 1"};
    for (const std::string& text : unreadable) {
        SCOPED_TRACE(text);
        // Assigning the whole map also drops the copy kept in the round before, so the count of
        // two items below holds in each round.
        storage.items = {{std::string(WebPrefs::kItemName), text}};
        logLines.clear();
        {
            WebPrefs prefs(storage);
            EXPECT_TRUE(prefs.All().empty());
            ASSERT_EQ(logLines.size(), 1u);
            EXPECT_NE(logLines[0].find("kept it as hueroll.prefs.unreadable-"), std::string::npos)
                << logLines[0];
            // Nothing is flushed here: the value reaches the storage when the store closes at the
            // end of the scope.
            prefs.SetInt("coins", 150);
        }
        ASSERT_EQ(storage.items.size(), 2u);
        for (const auto& [name, item] : storage.items) {
            if (name != WebPrefs::kItemName) {
                EXPECT_EQ(item, text) << "the kept copy is the item as it was found";
            }
        }
        WebPrefs reopened(storage);
        EXPECT_EQ(reopened.All(), (Pairs{{"coins", 150}}));
        EXPECT_EQ(logLines.size(), 1u);
    }
}

TEST_F(WebPrefsTest, BadLinesReadAsAbsentAndCanBeOverwritten) {
    storage.items[std::string(WebPrefs::kItemName)] =
        "hueroll-prefs 1\n7 ok\n5000000000 big\n-2147483649 small\nabc text\n2.5 real\n"
        "12\n 4 lead\n9 \n";
    {
        WebPrefs prefs(storage);
        EXPECT_EQ(prefs.All(), (Pairs{{"ok", 7}}));
        EXPECT_EQ(prefs.GetInt("big", -5), -5);
        ASSERT_EQ(logLines.size(), 1u);
        // The seven are 5000000000 (above 2147483647), -2147483649 (one below the lowest int32),
        // abc, 2.5, a number with no key, a line that starts with a space, and a number with an
        // empty key.
        EXPECT_NE(logLines[0].find("ignored 7"), std::string::npos) << logLines[0];
        prefs.SetInt("text", 3);
    }
    // The key whose line was bad now has a good one, and the other bad lines still read as absent.
    EXPECT_EQ(WebPrefs(storage).All(), (Pairs{{"ok", 7}, {"text", 3}}));
}

TEST_F(WebPrefsTest, KeysWithALineBreakAreRefused) {
    WebPrefs prefs(storage);
    prefs.SetInt("a\nb", 1);
    prefs.SetInt("", 1);
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_EQ(logLines.size(), 2u);
}
} // namespace
