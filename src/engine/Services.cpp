// The service locator: each platform service is reached through one accessor, with a null
// service standing in until the driver installs the real one in the running core.
#include "engine/EngineImpl.h"
#include "engine/MemoryPrefs.h"
#include "engine/NullAds.h"
#include "engine/NullAudio.h"
#include "engine/NullGames.h"
#include "engine/NullNotifications.h"
#include "engine/NullPlacementAds.h"
#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/BuildSettings.h"
#include "platform/Games.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/PlacementAds.h"
#include "platform/Prefs.h"
#include "platform/RunTally.h"

#include <atomic>

namespace {
// The null services hold no state, so one of each serves every core.
template <class Interface, class Null> Interface& InstalledOr(Interface* installed) {
    static Null null;
    return installed ? *installed : null;
}

// Configuration read once from the settings file, held by value: like the log sink it is the
// process's, not the engine's, and nothing in it can dangle.
BuildSettings buildSettings;
} // namespace

SavedPrefs& Prefs() {
    EngineCore::Impl& core = Core();
    return core.prefs ? *core.prefs : core.fallbackPrefs;
}
void SetPrefs(SavedPrefs* prefs) {
    Core().prefs = prefs;
}
uint64_t SavedPrefs::NewShape() {
    static std::atomic<uint64_t> shapes{0};
    return shapes.fetch_add(1, std::memory_order_relaxed) + 1;
}

AudioBackend& Audio() {
    return InstalledOr<AudioBackend, NullAudio>(Core().audio);
}
void SetAudio(AudioBackend* backend) {
    Core().audio = backend;
}
AdService& Ads() {
    return InstalledOr<AdService, NullAds>(Core().ads);
}
void SetAds(AdService* service) {
    Core().ads = service;
}
PlacementAdService& PlacementAds() {
    return InstalledOr<PlacementAdService, NullPlacementAds>(Core().placementAds);
}
void SetPlacementAds(PlacementAdService* service) {
    Core().placementAds = service;
}
GamesService& Games() {
    return InstalledOr<GamesService, NullGames>(Core().games);
}
void SetGames(GamesService* service) {
    Core().games = service;
}
NotificationService& Notifications() {
    return InstalledOr<NotificationService, NullNotifications>(Core().notifications);
}
void SetNotifications(NotificationService* service) {
    Core().notifications = service;
}
RunTally* InstalledRunTally() {
    return Core().runTally;
}
void SetRunTally(RunTally* tally) {
    Core().runTally = tally;
}
const BuildSettings& Build() {
    return buildSettings;
}
void SetBuild(const BuildSettings& settings) {
    buildSettings = settings;
}
