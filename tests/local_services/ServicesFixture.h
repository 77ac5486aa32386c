#pragma once
// The whole game booted headless on the real local services, their data in a fresh folder.
#include "local_services/LocalServices.h"
#include "platform/BuildSettings.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "screens/ScreenFlowFixture.h"

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

class ServicesFixture : public ScreenFlowFixture {
protected:
    void SetUp() override {
        BuildSettings settings;
        settings.adUnitRewarded = "unit-rewarded";
        settings.adUnitInterstitial = "unit-interstitial";
        settings.adUnitBanner = "unit-banner";
        settings.leaderboardId = "board-best";
        SetBuild(settings);
        dataDir = std::filesystem::temp_directory_path() /
                  ("hueroll_services_" + std::to_string(std::random_device{}()));
    }
    void TearDown() override {
        ScreenFlowFixture::TearDown();
        services.reset();
        SetBuild(BuildSettings{});
        std::filesystem::remove_all(dataDir);
    }

    // A start of the game on this device: the services reopen what they keep in `dataDir`.
    void Start(bool adsFill = true, std::vector<std::pair<std::string, int32_t>> prefs = {}) {
        game.reset();
        services.reset();
        LocalServices::Config config;
        config.dataDir = dataDir;
        config.adsFill = adsFill;
        config.player = "You";
        config.notifier = [this](const std::string& title, const std::string& text) {
            shownNotifications.push_back(title + ": " + text);
            return true;
        };
        services = std::make_unique<LocalServices>(std::move(config));
        TestGame::Options options;
        options.prefs = std::move(prefs);
        options.services = services.get();
        Boot(std::move(options));
    }
    // Past the first second: the first requests have filled.
    void StartFilled(bool adsFill = true) {
        Start(adsFill);
        game->StepSeconds(1.2f);
    }
    // The texts of the active objects named `objectName`: an object's own text, else its
    // children's ("rank name score" of a leaderboard row), one entry each.
    static std::vector<std::string> Texts(const std::string& objectName) {
        std::vector<std::string> texts;
        for (const auto& o : EngineCore::Get().AllObjects()) {
            if (o->name != objectName || !o->ActiveInHierarchy()) {
                continue;
            }
            if (const Text* text = o->Get<Text>()) {
                texts.push_back(text->text);
                continue;
            }
            std::string row;
            for (const Transform* cell : o->GetTransform().Children()) {
                if (const Text* text = cell->Owner().Get<Text>()) {
                    row += (row.empty() ? "" : " ") + text->text;
                }
            }
            texts.push_back(row);
        }
        return texts;
    }
    bool StepUntilOverlay(int limit = 600) {
        return game->StepUntil([this] { return services->OverlayShowing(); }, limit);
    }
    void AdComplete() { Script(ScriptAction::Kind::AdComplete); }
    void AdClose() { Script(ScriptAction::Kind::AdClose); }
    void Script(ScriptAction::Kind kind) {
        ScriptAction action;
        action.kind = kind;
        action.frame = EngineCore::Get().FrameCount() + 1;
        game->Session().Queue(action);
    }

    std::filesystem::path dataDir;
    std::unique_ptr<LocalServices> services;
    std::vector<std::string> shownNotifications;
};
