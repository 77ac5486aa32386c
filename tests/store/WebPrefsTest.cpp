#include "store/WebPrefs.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {
using Pairs = std::vector<std::pair<std::string, int32_t>>;

// The browser's storage as a map of items; it counts writes and can refuse them.
class FakeStorage : public PrefsStorage {
public:
    bool Available() const override { return available; }
    std::optional<std::string> Read(std::string_view name) const override {
        const auto it = items.find(std::string(name));
        return it == items.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Write(std::string_view name, std::string_view text) override {
        if (refuseWrites) {
            return false;
        }
        ++writes;
        items[std::string(name)] = std::string(text);
        return true;
    }
    std::string Item() const { return Read(WebPrefs::kItemName).value_or(""); }

    std::map<std::string, std::string> items;
    bool available = true;
    bool refuseWrites = false;
    int writes = 0;
};

class WebPrefsTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override { Log::SetSink(nullptr); }

    FakeStorage storage;
    std::vector<std::string> logLines;
};

TEST_F(WebPrefsTest, EveryCommitPointPersistsBeforeTheStoreCloses) {
    struct Case {
        const char* name;
        void (*commit)(WebPrefs&);
    };
    const Case cases[] = {
        {"EndFrame", [](WebPrefs& prefs) { prefs.EndFrame(); }},
        {"Flush", [](WebPrefs& prefs) { prefs.Flush(); }},
        {"Commit", [](WebPrefs& prefs) { prefs.Commit(); }},
    };
    const Pairs expected = {{"Skin", 7},
                            {"coins", std::numeric_limits<int32_t>::max()},
                            {"low", std::numeric_limits<int32_t>::min()},
                            {"skin", -1},
                            {"two words", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage.items.clear();
        {
            WebPrefs prefs(storage);
            ASSERT_TRUE(prefs.Persistent());
            prefs.SetInt("coins", 5);
            prefs.EndFrame();
            for (const auto& [key, value] : expected) {
                prefs.SetInt(key, value);
            }
            c.commit(prefs);
            // What a reload at this moment would find.
            FakeStorage copy = storage;
            EXPECT_EQ(WebPrefs(copy).All(), expected);
        }
        WebPrefs reopened(storage);
        EXPECT_EQ(reopened.All(), expected);
        EXPECT_EQ(reopened.GetInt("Skin"), 7);
        EXPECT_EQ(reopened.GetInt("skin"), -1);
    }
    EXPECT_TRUE(logLines.empty());
}

TEST_F(WebPrefsTest, DestructorCommitsTheLastWrites) {
    {
        WebPrefs prefs(storage);
        prefs.SetInt("best", 12);
    }
    EXPECT_EQ(WebPrefs(storage).All(), (Pairs{{"best", 12}}));
}

TEST_F(WebPrefsTest, ReadsWriteNothing) {
    {
        WebPrefs prefs(storage);
        EXPECT_EQ(prefs.GetInt("score", 9), 9);
        EXPECT_EQ(prefs.GetInt("coins"), 0);
        EXPECT_FALSE(prefs.HasKey("score"));
        prefs.EndFrame();
        prefs.Flush();
    }
    EXPECT_EQ(storage.writes, 0);
    EXPECT_TRUE(storage.items.empty());
}

TEST_F(WebPrefsTest, OneFrameIsOneWrite) {
    WebPrefs prefs(storage);
    for (int i = 0; i < 5; ++i) {
        prefs.SetInt("key" + std::to_string(i), i);
    }
    prefs.SetInt("key0", 10);
    EXPECT_EQ(storage.writes, 0) << "written before the end of the frame";
    prefs.EndFrame();
    EXPECT_EQ(storage.writes, 1);

    prefs.EndFrame();
    prefs.SetInt("key1", 1); // same value as stored: nothing to commit
    prefs.EndFrame();
    EXPECT_EQ(storage.writes, 1);

    prefs.SetInt("key1", 11);
    prefs.SetInt("extra", 3);
    prefs.EndFrame();
    EXPECT_EQ(storage.writes, 2);
    FakeStorage copy = storage;
    EXPECT_EQ(WebPrefs(copy).All().size(), 6u);
}

TEST_F(WebPrefsTest, UnreadableItemIsKeptAsideAndReplaced) {
    const std::string unreadable[] = {"", "garbage", "hueroll-prefs 2\n5 coins\n",
                                      "hueroll-prefs 1"};
    for (const std::string& text : unreadable) {
        SCOPED_TRACE(text);
        storage.items = {{std::string(WebPrefs::kItemName), text}};
        logLines.clear();
        {
            WebPrefs prefs(storage);
            EXPECT_TRUE(prefs.All().empty());
            ASSERT_EQ(logLines.size(), 1u);
            EXPECT_NE(logLines[0].find("kept it as hueroll.prefs.unreadable-"), std::string::npos)
                << logLines[0];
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
        EXPECT_NE(logLines[0].find("ignored 7"), std::string::npos) << logLines[0];
        prefs.SetInt("text", 3);
    }
    EXPECT_EQ(WebPrefs(storage).All(), (Pairs{{"ok", 7}, {"text", 3}}));
}

TEST_F(WebPrefsTest, NoStorageLogsAndKeepsValuesInMemory) {
    storage.available = false;
    WebPrefs prefs(storage);
    EXPECT_FALSE(prefs.Persistent());
    ASSERT_EQ(logLines.size(), 1u);
    prefs.SetInt("coins", 40);
    prefs.EndFrame();
    prefs.SetInt("coins", 41);
    prefs.Flush();
    EXPECT_EQ(prefs.All(), (Pairs{{"coins", 41}}));
    EXPECT_EQ(storage.writes, 0);
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(WebPrefsTest, RefusedWriteLogsOnceAndIsRetried) {
    WebPrefs prefs(storage);
    storage.refuseWrites = true;
    prefs.SetInt("coins", 40);
    prefs.EndFrame();
    prefs.SetInt("best", 2);
    prefs.EndFrame();
    EXPECT_EQ(logLines.size(), 1u);
    storage.refuseWrites = false;
    prefs.EndFrame();
    FakeStorage copy = storage;
    EXPECT_EQ(WebPrefs(copy).All(), (Pairs{{"best", 2}, {"coins", 40}}));
}

TEST_F(WebPrefsTest, ReloadAtAnyFrameKeepsAWholeCommittedFrame) {
    // A reload may come between any two frames: what it finds is always the last whole frame.
    std::mt19937 random(7);
    WebPrefs prefs(storage);
    for (int32_t frame = 1; frame <= 200; ++frame) {
        prefs.SetInt("played", frame);
        prefs.SetInt("coins", frame * 2);
        if (random() % 3 == 0) {
            prefs.SetInt("best", frame);
        }
        prefs.EndFrame();
        if (random() % 10 == 0) {
            FakeStorage copy = storage;
            WebPrefs reloaded(copy);
            EXPECT_EQ(reloaded.GetInt("played"), frame);
            EXPECT_EQ(reloaded.GetInt("coins"), frame * 2);
            EXPECT_EQ(reloaded.GetInt("best"), prefs.GetInt("best"));
        }
    }
}

TEST_F(WebPrefsTest, KeysWithALineBreakAreRefused) {
    WebPrefs prefs(storage);
    prefs.SetInt("a\nb", 1);
    prefs.SetInt("", 1);
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_EQ(logLines.size(), 2u);
}
} // namespace
