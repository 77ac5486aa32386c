#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class PrefKey;

// Typed access to the saved preferences through Prefs(). A getter finding its key absent first
// stores the key's default through its setter, so reading materialises the key (GetTypeMove
// excepted). Setters never flush.
class Settings {
public:
    Settings() = delete;

    static void SetTimer(int32_t value);
    static int32_t GetTimer();
    static void SetSkin(int32_t value);
    static int32_t GetSkin();
    static void SetBest(int32_t value);
    static int32_t GetBest();
    static void SetPlayed(int32_t value);
    static int32_t GetPlayer();
    static void SetContinue(int32_t value);
    static int32_t GetContinue();
    static void SetLevel(int32_t value);
    static int32_t GetLevel();
    static void SetMaxLevel(int32_t value);
    static int32_t GetMaxLevel();
    static void SetTypeMove(int32_t value);
    static int32_t GetTypeMove();
    // Colour-blind play: 1 adds marks and a palette that differs in lightness; 0 (default) off.
    static void SetColorAssist(int32_t value);
    static int32_t GetColorAssist();
    // 1 once the player has turned an arrow or scored a corner: the run's "TAP TO TURN" hint is
    // no longer shown. 0 (default) on a new install.
    static void SetTurnLearned(int32_t value);
    static int32_t GetTurnLearned();
    static void SetSound(int32_t value);
    static int32_t GetSound();
    static void SetNotification(int32_t value);
    static int32_t GetNotification();
    static void SetPaid1(int32_t value);
    static int32_t GetPaid1();
    static void SetPaid2(int32_t value);
    static int32_t GetPaid2();
    static void SetPaid3(int32_t value);
    static int32_t GetPaid3();
    static void SetPaid4(int32_t value);
    static int32_t GetPaid4();
    static void SetPaid5(int32_t value);
    static int32_t GetPaid5();
    static void SetPaid6(int32_t value);
    static int32_t GetPaid6();
    static void SetReward1(int32_t value);
    static int32_t GetReward1();
    static void SetReward50(int32_t value);
    static int32_t GetReward50();
    static void SetReward100(int32_t value);
    static int32_t GetReward100();
    static void SetCodeReward(int32_t value);
    static int32_t GetCodeReward();
    static void SetRewardplay1(int32_t value);
    static int32_t GetRewardplay1();
    static void SetRewardplay2(int32_t value);
    static int32_t GetRewardplay2();
    static void SetRewardplay3(int32_t value);
    static int32_t GetRewardplay3();
    static void SetCoins(int32_t value);
    static int32_t Getcoins();

    // Key "star" followed by `index` in decimal; default 1.
    static void SetStar(int32_t value, int32_t index);
    static int32_t GetStar(int32_t index);
    static bool HasKey(std::string_view key);

private:
    static void Store(std::string_view key, int32_t value);
    // The stored value, after storing `fallback` when the key is absent.
    static int32_t Fetch(std::string_view key, int32_t fallback);
    // The same for a key read every frame, without comparing key strings once it is stored.
    static int32_t Fetch(PrefKey& key, int32_t fallback);
    static std::string StarKey(int32_t index);
};
