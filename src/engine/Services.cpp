// The service locator: each platform service is reached through one accessor, with a null
// service standing in until the driver installs the real one.
#include "engine/EngineImpl.h"
#include "engine/MemoryPrefs.h"
#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/BuildSettings.h"
#include "platform/Games.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/PlacementAds.h"
#include "platform/Prefs.h"

namespace {
class NullAudio : public AudioBackend {
public:
    void Play(int, const AudioClip&, bool, float) override {}
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    void SetMasterVolume(float) override {}
    void Release(int) override {}
};

class NullBanner : public BannerView {
public:
    void Load(const AdRequest&) override {}
};

class NullRewardedVideo : public RewardedVideo {
public:
    void Load(const AdRequest&, const std::string&) override {}
    bool IsLoaded() const override { return false; }
    void Show(const Component&) override {}
    void SubscribeRewarded(const Component&, Handler) override {}
};

class NullInterstitial : public Interstitial {
public:
    void Load(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void SubscribeClosed(const Component&, std::function<void()>) override {}
    void Destroy() override {}
};

class NullAds : public AdService {
public:
    BannerView& CreateBanner(const std::string&, AdSize, AdPosition) override { return banner; }
    RewardedVideo& SharedRewardedVideo() override { return video; }
    std::shared_ptr<Interstitial> CreateInterstitial(const std::string&) override {
        return std::make_shared<NullInterstitial>();
    }

private:
    NullBanner banner;
    NullRewardedVideo video;
};

class NullPlacementAds : public PlacementAdService {
public:
    bool IsReady(std::string_view) const override { return false; }
    void Show(std::string_view) override {}
};

class NullGames : public GamesService {
public:
    void Initialise(const GamesClientConfig&) override {}
    void Activate() override {}
    void Authenticate(std::function<void(bool)> done) override {
        if (done) {
            done(false);
        }
    }
    void ReportScore(int64_t, const std::string&, std::function<void(bool)> done) override {
        if (done) {
            done(false);
        }
    }
    void ShowLeaderboard(const std::string&) override {}
};

class NullNotifications : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel&) override {}
    int Schedule(const LocalNotification&, const std::string&) override { return 0; }
};

// The slots are the driver's (like the log sink, they outlive an engine reset); the null
// services hold no state, so one of each serves every engine. The fallback store holds values
// and belongs to the engine core.
template <class Interface, class Null> struct Slot {
    Interface* current = nullptr;
    Interface& Get() {
        static Null fallback;
        return current ? *current : fallback;
    }
};

SavedPrefs* currentPrefs = nullptr;
Slot<AudioBackend, NullAudio> audioSlot;
Slot<AdService, NullAds> adsSlot;
Slot<PlacementAdService, NullPlacementAds> placementSlot;
Slot<GamesService, NullGames> gamesSlot;
Slot<NotificationService, NullNotifications> notificationSlot;
BuildSettings buildSettings;
} // namespace

SavedPrefs& Prefs() {
    return currentPrefs ? *currentPrefs : EngineCore::Get().Internals().fallbackPrefs;
}
void SetPrefs(SavedPrefs* prefs) {
    currentPrefs = prefs;
}
AudioBackend& Audio() {
    return audioSlot.Get();
}
void SetAudio(AudioBackend* backend) {
    audioSlot.current = backend;
}
AdService& Ads() {
    return adsSlot.Get();
}
void SetAds(AdService* service) {
    adsSlot.current = service;
}
PlacementAdService& PlacementAds() {
    return placementSlot.Get();
}
void SetPlacementAds(PlacementAdService* service) {
    placementSlot.current = service;
}
GamesService& Games() {
    return gamesSlot.Get();
}
void SetGames(GamesService* service) {
    gamesSlot.current = service;
}
NotificationService& Notifications() {
    return notificationSlot.Get();
}
void SetNotifications(NotificationService* service) {
    notificationSlot.current = service;
}
const BuildSettings& Build() {
    return buildSettings;
}
void SetBuild(const BuildSettings& settings) {
    buildSettings = settings;
}
