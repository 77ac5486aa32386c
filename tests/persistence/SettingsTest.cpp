/*
 * Checks which keys the settings accessors read and write, and when a read also writes. A counting
 * store is installed as the process's preferences before each test, so a call on Settings lands in
 * a map the test can compare whole. Most accessors are driven through one table of key, setter,
 * getter and default; the move type and the numbered star keys differ and have tests of their own.
 * The table's tests empty the map for each entry, because the comparison expects exactly one key.
 */
#include "persistence/Settings.h"

#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {
// A store that counts writes and flushes, to tell a read that materialises a key from one that
// only reads.
class CountingPrefs : public SavedPrefs {
public:
    bool HasKey(std::string_view key) const override { return values.contains(std::string(key)); }
    int32_t GetInt(std::string_view key) const override { return GetInt(key, 0); }
    int32_t GetInt(std::string_view key, int32_t fallback) const override {
        const auto it = values.find(std::string(key));
        return it == values.end() ? fallback : it->second;
    }
    // The second part of insert_or_assign's result is true only for a new key, so Reshaped runs
    // when the set of keys grows and not when a value is overwritten. The write is counted in both
    // cases.
    void SetInt(std::string_view key, int32_t value) override {
        if (values.insert_or_assign(std::string(key), value).second) {
            Reshaped();
        }
        ++writes;
    }
    // Points into the map itself, so a later SetInt of the same key shows through the pointer. It
    // is null for an absent key, which stays absent.
    const int32_t* Slot(std::string_view key) const override {
        const auto it = values.find(std::string(key));
        return it == values.end() ? nullptr : &it->second;
    }
    void Flush() override { ++flushes; }
    void EndFrame() override {}
    std::vector<std::pair<std::string, int32_t>> All() const override {
        return {values.begin(), values.end()};
    }

    std::map<std::string, int32_t> values;
    int writes = 0;
    int flushes = 0;
};

class SettingsTest : public testing::Test {
protected:
    void SetUp() override { SetPrefs(&store); }
    // Runs before the fixture's members are destroyed, so the global preferences do not keep a
    // pointer to a dead store.
    void TearDown() override { SetPrefs(nullptr); }

    CountingPrefs store;
};

struct Accessor {
    const char* key;
    void (*set)(int32_t);
    int32_t (*get)();
    int32_t fallback;
};

// The keys other classes read directly by their literal text, and each getter's default.
const Accessor kAccessors[] = {
    {"time", Settings::SetTimer, Settings::GetTimer, 0},
    {"Skin", Settings::SetSkin, Settings::GetSkin, 0},
    {"best", Settings::SetBest, Settings::GetBest, 0},
    {"played", Settings::SetPlayed, Settings::GetPlayer, 0},
    {"continue", Settings::SetContinue, Settings::GetContinue, 0},
    {"level", Settings::SetLevel, Settings::GetLevel, 1},
    {"maxlevel", Settings::SetMaxLevel, Settings::GetMaxLevel, 1},
    {"sound", Settings::SetSound, Settings::GetSound, 1},
    {"colorassist", Settings::SetColorAssist, Settings::GetColorAssist, 0},
    {"turnlearned", Settings::SetTurnLearned, Settings::GetTurnLearned, 0},
    {"sent1", Settings::SetNotification, Settings::GetNotification, 0},
    {"paid1", Settings::SetPaid1, Settings::GetPaid1, 0},
    {"paid2", Settings::SetPaid2, Settings::GetPaid2, 0},
    {"paid3", Settings::SetPaid3, Settings::GetPaid3, 0},
    {"paid4", Settings::SetPaid4, Settings::GetPaid4, 0},
    {"paid5", Settings::SetPaid5, Settings::GetPaid5, 0},
    {"paid6", Settings::SetPaid6, Settings::GetPaid6, 0},
    {"reward1", Settings::SetReward1, Settings::GetReward1, 0},
    {"reward50", Settings::SetReward50, Settings::GetReward50, 0},
    {"reward100", Settings::SetReward100, Settings::GetReward100, 0},
    {"code", Settings::SetCodeReward, Settings::GetCodeReward, 0},
    {"rewardplay1", Settings::SetRewardplay1, Settings::GetRewardplay1, 0},
    {"rewardplay2", Settings::SetRewardplay2, Settings::GetRewardplay2, 0},
    {"rewardplay3", Settings::SetRewardplay3, Settings::GetRewardplay3, 0},
    {"coins", Settings::SetCoins, Settings::Getcoins, 0},
};

TEST_F(SettingsTest, FreshGetterStoresItsDefaultUnderItsKey) {
    for (const Accessor& a : kAccessors) {
        SCOPED_TRACE(a.key);
        store.values.clear();
        // The getter has to run before the map is compared, as the read itself is what stores the
        // default.
        EXPECT_EQ(a.get(), a.fallback);
        EXPECT_EQ(store.values, (std::map<std::string, int32_t>{{a.key, a.fallback}}));
    }
}

TEST_F(SettingsTest, SetterWritesTheLiteralKeyThatTheGetterReadsBack) {
    for (const Accessor& a : kAccessors) {
        SCOPED_TRACE(a.key);
        store.values.clear();
        // No default in the table is negative, so a getter that fell back to its default could not
        // pass for one that read this value.
        a.set(-42);
        EXPECT_EQ(store.values, (std::map<std::string, int32_t>{{a.key, -42}}));
        // Forgets the setter's own write, so that the count below shows only what the getter did.
        store.writes = 0;
        EXPECT_EQ(a.get(), -42);
        EXPECT_EQ(store.writes, 0) << "a present key is not rewritten";
    }
    EXPECT_EQ(store.flushes, 0);
}

TEST_F(SettingsTest, TypeMoveHasNoDefault) {
    // The 0 here comes without a key being stored, unlike the getters in the table, so an unset
    // move type can still be told from a chosen 0 through HasKey.
    EXPECT_EQ(Settings::GetTypeMove(), 0);
    EXPECT_FALSE(Settings::HasKey("typemove"));
    EXPECT_EQ(store.writes, 0);
    Settings::SetTypeMove(3);
    EXPECT_EQ(store.values.at("typemove"), 3);
    EXPECT_EQ(Settings::GetTypeMove(), 3);
}

TEST_F(SettingsTest, StarKeysAreNumberedInDecimal) {
    EXPECT_EQ(Settings::GetStar(5), 1);
    EXPECT_EQ(store.values.at("star5"), 1);
    // The value comes first and the star's number second: this stores 9 under "star12", not 12
    // under "star9".
    Settings::SetStar(9, 12);
    EXPECT_EQ(store.values.at("star12"), 9);
    EXPECT_EQ(Settings::GetStar(12), 9);
    EXPECT_FALSE(Settings::HasKey("star1"));
    // Only "star5" and "star12" exist: asking HasKey about "star1" did not create it.
    EXPECT_EQ(store.values.size(), 2u);
}

TEST_F(SettingsTest, DirectReadStoresNothingButGetterMaterialisesTheKey) {
    EXPECT_EQ(Prefs().GetInt("coins"), 0);
    EXPECT_FALSE(Settings::HasKey("coins"));
    EXPECT_EQ(Settings::Getcoins(), 0);
    EXPECT_TRUE(Settings::HasKey("coins"));
    EXPECT_TRUE(Prefs().HasKey("coins"));
}
} // namespace
