/*
 * Keeps the game's saved integers in the Prefs() store, one key for each setting and one for each
 * star index. Setters write through Store and getters read through Fetch, which has a text form
 * for ordinary reads and a PrefKey form for a value asked for every frame. The class holds no copy
 * of the ordinary values, so a read sees what the store has at that moment.
 */
#include "persistence/Settings.h"

#include "platform/PrefKey.h"
#include "platform/Prefs.h"

namespace {
// These texts are the save format. Changing one hides the value players already have under the old
// text, and the next getter would store the default as if the install were new.
constexpr std::string_view kTimerKey = "time";
constexpr std::string_view kSkinKey = "Skin";
constexpr std::string_view kBestKey = "best";
constexpr std::string_view kPlayedKey = "played";
constexpr std::string_view kContinueKey = "continue";
constexpr std::string_view kLevelKey = "level";
constexpr std::string_view kMaxLevelKey = "maxlevel";
constexpr std::string_view kTypeMoveKey = "typemove";
constexpr std::string_view kSoundKey = "sound";
constexpr std::string_view kNotificationKey = "sent1";
constexpr std::string_view kPaid1Key = "paid1";
constexpr std::string_view kPaid2Key = "paid2";
constexpr std::string_view kPaid3Key = "paid3";
constexpr std::string_view kPaid4Key = "paid4";
constexpr std::string_view kPaid5Key = "paid5";
constexpr std::string_view kPaid6Key = "paid6";
constexpr std::string_view kReward1Key = "reward1";
constexpr std::string_view kReward50Key = "reward50";
constexpr std::string_view kReward100Key = "reward100";
constexpr std::string_view kCodeRewardKey = "code";
constexpr std::string_view kRewardplay1Key = "rewardplay1";
constexpr std::string_view kRewardplay2Key = "rewardplay2";
constexpr std::string_view kRewardplay3Key = "rewardplay3";
constexpr std::string_view kCoinsKey = "coins";
constexpr std::string_view kColorAssistKey = "colorassist";
constexpr std::string_view kTurnLearnedKey = "turnlearned";
} // namespace

void Settings::SetTimer(int32_t value) {
    Store(kTimerKey, value);
}
int32_t Settings::GetTimer() {
    return Fetch(kTimerKey, 0);
}

void Settings::SetSkin(int32_t value) {
    Store(kSkinKey, value);
}
int32_t Settings::GetSkin() {
    return Fetch(kSkinKey, 0);
}

void Settings::SetBest(int32_t value) {
    Store(kBestKey, value);
}
int32_t Settings::GetBest() {
    return Fetch(kBestKey, 0);
}

void Settings::SetPlayed(int32_t value) {
    Store(kPlayedKey, value);
}
// Reads back what SetPlayed stored.
int32_t Settings::GetPlayer() {
    return Fetch(kPlayedKey, 0);
}

void Settings::SetContinue(int32_t value) {
    Store(kContinueKey, value);
}
int32_t Settings::GetContinue() {
    return Fetch(kContinueKey, 0);
}

void Settings::SetLevel(int32_t value) {
    Store(kLevelKey, value);
}
// Starts at 1, not 0: the first read on a new install also leaves 1 stored under "level".
int32_t Settings::GetLevel() {
    return Fetch(kLevelKey, 1);
}

// Nothing here ties this to SetLevel; the caller has to raise it when a higher level is reached.
void Settings::SetMaxLevel(int32_t value) {
    Store(kMaxLevelKey, value);
}
int32_t Settings::GetMaxLevel() {
    return Fetch(kMaxLevelKey, 1);
}

void Settings::SetTypeMove(int32_t value) {
    Store(kTypeMoveKey, value);
}
// No default: an absent key reads 0 and stays absent.
int32_t Settings::GetTypeMove() {
    // Going past Fetch lets HasKey still tell a stored 0 from a value that was never set.
    return Prefs().GetInt(kTypeMoveKey);
}

void Settings::SetColorAssist(int32_t value) {
    Store(kColorAssistKey, value);
}
int32_t Settings::GetColorAssist() {
    return Fetch(kColorAssistKey, 0);
}

void Settings::SetTurnLearned(int32_t value) {
    Store(kTurnLearnedKey, value);
}
int32_t Settings::GetTurnLearned() {
    // The run's hint asks every frame.
    static PrefKey key(kTurnLearnedKey);
    // The PrefKey object selects the overload that tries Find first; passing kTurnLearnedKey
    // instead would do the text lookups on each call.
    return Fetch(key, 0);
}

void Settings::SetSound(int32_t value) {
    Store(kSoundKey, value);
}
// On by default. A stored 0 stays 0, because Fetch tests whether the key is present and not what
// its value is.
int32_t Settings::GetSound() {
    return Fetch(kSoundKey, 1);
}

void Settings::SetNotification(int32_t value) {
    Store(kNotificationKey, value);
}
int32_t Settings::GetNotification() {
    return Fetch(kNotificationKey, 0);
}

// The paid, reward and rewardplay values from here on are independent integers: each has its own
// key and a default of 0, and setting one changes no other. No range is checked, so a number
// stored comes back as it was given.
void Settings::SetPaid1(int32_t value) {
    Store(kPaid1Key, value);
}
int32_t Settings::GetPaid1() {
    return Fetch(kPaid1Key, 0);
}

void Settings::SetPaid2(int32_t value) {
    Store(kPaid2Key, value);
}
int32_t Settings::GetPaid2() {
    return Fetch(kPaid2Key, 0);
}

void Settings::SetPaid3(int32_t value) {
    Store(kPaid3Key, value);
}
int32_t Settings::GetPaid3() {
    return Fetch(kPaid3Key, 0);
}

void Settings::SetPaid4(int32_t value) {
    Store(kPaid4Key, value);
}
int32_t Settings::GetPaid4() {
    return Fetch(kPaid4Key, 0);
}

void Settings::SetPaid5(int32_t value) {
    Store(kPaid5Key, value);
}
int32_t Settings::GetPaid5() {
    return Fetch(kPaid5Key, 0);
}

void Settings::SetPaid6(int32_t value) {
    Store(kPaid6Key, value);
}
int32_t Settings::GetPaid6() {
    return Fetch(kPaid6Key, 0);
}

void Settings::SetReward1(int32_t value) {
    Store(kReward1Key, value);
}
int32_t Settings::GetReward1() {
    return Fetch(kReward1Key, 0);
}

void Settings::SetReward50(int32_t value) {
    Store(kReward50Key, value);
}
int32_t Settings::GetReward50() {
    return Fetch(kReward50Key, 0);
}

void Settings::SetReward100(int32_t value) {
    Store(kReward100Key, value);
}
int32_t Settings::GetReward100() {
    return Fetch(kReward100Key, 0);
}

void Settings::SetCodeReward(int32_t value) {
    Store(kCodeRewardKey, value);
}
int32_t Settings::GetCodeReward() {
    return Fetch(kCodeRewardKey, 0);
}

void Settings::SetRewardplay1(int32_t value) {
    Store(kRewardplay1Key, value);
}
int32_t Settings::GetRewardplay1() {
    return Fetch(kRewardplay1Key, 0);
}

void Settings::SetRewardplay2(int32_t value) {
    Store(kRewardplay2Key, value);
}
int32_t Settings::GetRewardplay2() {
    return Fetch(kRewardplay2Key, 0);
}

void Settings::SetRewardplay3(int32_t value) {
    Store(kRewardplay3Key, value);
}
int32_t Settings::GetRewardplay3() {
    return Fetch(kRewardplay3Key, 0);
}

// Takes the new total, not an amount to add: spending 30 out of 100 means a call with 70.
void Settings::SetCoins(int32_t value) {
    Store(kCoinsKey, value);
}
int32_t Settings::Getcoins() {
    return Fetch(kCoinsKey, 0);
}

// The value comes first and the index second: SetStar(3, 12) stores 3 under "star12". Both are
// int32_t, so swapped arguments compile without a warning.
void Settings::SetStar(int32_t value, int32_t index) {
    Store(StarKey(index), value);
}
// Each index read for the first time adds a key of its own: asking for indexes 1 to 20 on a new
// install stores twenty ones.
int32_t Settings::GetStar(int32_t index) {
    return Fetch(StarKey(index), 1);
}

// Takes the key's text. Since most getters store their default, true does not mean that a setter
// was called; ask before the getter runs if the difference matters.
bool Settings::HasKey(std::string_view key) {
    return Prefs().HasKey(key);
}

void Settings::Store(std::string_view key, int32_t value) {
    Prefs().SetInt(key, value);
}

// On a new install GetLevel finds no "level", stores 1 and reads 1 back; after SetLevel(5) the
// store step is skipped and 5 is returned.
int32_t Settings::Fetch(std::string_view key, int32_t fallback) {
    if (!Prefs().HasKey(key)) {
        Store(key, fallback);
    }
    return Prefs().GetInt(key);
}

// Null from Find means there is no value yet, so the text overload stores the default and returns
// it. The pointer is read at once and not kept, so a later write cannot leave it stale here.
int32_t Settings::Fetch(PrefKey& key, int32_t fallback) {
    if (const int32_t* value = key.Find()) {
        return *value;
    }
    return Fetch(key.Text(), fallback);
}

// Decimal, no leading zeros: index 12 gives "star12".
std::string Settings::StarKey(int32_t index) {
    // The index is not checked: -1 gives "star-1", a key like any other.
    return "star" + std::to_string(index);
}
