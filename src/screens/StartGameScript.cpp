#include "screens/StartGameScript.h"

#include "actors/CameraController.h"
#include "actors/PlayerControl.h"
#include "audio/MainAudio.h"
#include "persistence/Settings.h"
#include "platform/App.h"
#include "platform/BuildSettings.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "screens/InGameScript.h"
#include "screens/MainCanvas.h"
#include "services/PlayGameScript.h"
#include "world/MainObjControl.h"
#include "world/MainState.h"

#include <string>

namespace {
struct ChallengeRow {
    const char* counter;
    int32_t threshold;
    const char* flag;
    int32_t coins;
};
// In the order they are tested; row i shows check mark i + 1.
constexpr ChallengeRow kChallenges[] = {
    {"best", 10, "reward1", 50},          {"best", 50, "reward50", 5000},
    {"best", 100, "reward100", 10000},    {"played", 10, "rewardplay1", 50},
    {"played", 100, "rewardplay2", 1000}, {"played", 200, "rewardplay3", 5000},
};

constexpr const char* kHelpLine =
    "Tap to change the Road and match the color of the ball to the color of the glass. Have Fun! "
    "COLOURS adds marks to the glass and the ball for colour-blind play.";
} // namespace

std::span<const NamedOperation> StartGameScript::Operations() const {
    static const NamedOperation ops[] = {
        HUEROLL_OPERATION(StartGameScript, Sound),
        HUEROLL_OPERATION(StartGameScript, ChangeSound),
        HUEROLL_OPERATION(StartGameScript, Help),
        HUEROLL_OPERATION(StartGameScript, FbClick),
        HUEROLL_OPERATION(StartGameScript, RateClick),
        HUEROLL_OPERATION(StartGameScript, PrivacyPolicy),
        HUEROLL_OPERATION(StartGameScript, MoreClick),
        HUEROLL_OPERATION(StartGameScript, DisplayText),
        HUEROLL_OPERATION(StartGameScript, CloseSkins),
        HUEROLL_OPERATION(StartGameScript, CloseSkinselse),
        HUEROLL_OPERATION(StartGameScript, showChallenges),
        HUEROLL_OPERATION(StartGameScript, CloseChallenge),
        HUEROLL_OPERATION(StartGameScript, CloseChallengeelse),
        HUEROLL_OPERATION(StartGameScript, ColorAssist),
    };
    return ops;
}

void StartGameScript::OnFirstFrame() {
    helpText->text.clear();
}

void StartGameScript::OnFrame() {
    // Paid first: a tap in this frame starts a run that takes the balance with it, and the
    // flag set here would never let the payout come again.
    SetBestScore(Settings::GetBest());
    checkChallenges();
    coinsTxt->text = std::to_string(Prefs().GetInt("coins"));
    // The boot frame can come before the run scene is built: a tap then starts nothing.
    if (Input::PointerPressed() && MainState::GetState() == MainState::State::Home &&
        !Ui::PointerOverElement() && MainObjControl::Instant() != nullptr) {
        StartPlayGame();
    }
}

void StartGameScript::StartPlayGame() {
    MainAudio::Main()->PlaySound(TypeAudio::SoundClick);
    Middle();
}

void StartGameScript::Middle() {
    MainState::SetState(MainState::State::Ingame);
    InGameScript* hud = MainCanvas::Main()->inGameScript;
    hud->SetActive(true);
    // Coins paid while the home screen was shown belong to this run's total.
    hud->coinsint = Prefs().GetInt("coins");
    MainObjControl* registry = MainObjControl::Instant();
    PlayerControl* player = registry->playerCrt;
    player->StartRoutine(player->Go());
    registry->camCrt->allow = true;
    SetActive(false);
}

void StartGameScript::SetBestScore(int32_t best) {
    bestTxt->text = std::to_string(best);
}

void StartGameScript::Reset(bool isActive) {
    MainState::SetState(MainState::State::Home);
    if (!isActive) {
        Middle();
    }
    // Inverted before the toggle, so the toggle applies the stored setting without changing
    // it; any stored value but 1 counts as off and is rewritten as 0.
    soundOn = Settings::GetSound() != 1;
    ChangeSoundTexture();
    ShowColorAssist();
    SetActive(isActive);
}

void StartGameScript::SetActive(bool isActive) {
    Owner().SetActive(isActive);
}

void StartGameScript::ChangeSoundTexture() {
    const bool old = soundOn;
    soundOn = !old;
    if (old) {
        soundImage->sprite = SoundOffTexture;
        Settings::SetSound(0);
    } else {
        soundImage->sprite = soundOnTexture;
        Settings::SetSound(1);
    }
    MainAudio::Main()->MuteSound(soundOn);
}

void StartGameScript::Sound() {
    ChangeSoundTexture();
}

void StartGameScript::ChangeSound() {
    ChangeSoundTexture();
}

void StartGameScript::UpdateSound(bool isSoundOn) {
    soundOn = !isSoundOn;
    ChangeSoundTexture();
}

void StartGameScript::ColorAssist() {
    // From the home screen only, and one screen change at a time.
    if (MainState::GetState() != MainState::State::Home ||
        !MainCanvas::Main()->transition.Begin()) {
        return;
    }
    Settings::SetColorAssist(Settings::GetColorAssist() == 1 ? 0 : 1);
    ShowColorAssist();
    // No run may start on the old scene; the reset at full cover returns to Home.
    MainState::SetState(MainState::State::Waiting);
    Scenes::Load(Scenes::ActiveIndex());
    MainCanvas::Main()->transition.ContinueWithFade([this] { MidleHome(); });
}

void StartGameScript::ShowColorAssist() {
    const bool on = Settings::GetColorAssist() == 1;
    colorAssistImage->sprite = on ? colorAssistOnTexture : colorAssistOffTexture;
    colorAssistState->text = on ? "ON" : "OFF";
}

void StartGameScript::Help() {
    if (helpon) {
        helpText->text.clear();
        helpon = false;
    } else {
        helpText->text = kHelpLine;
        helpon = true;
    }
    // Where the buttons take three rows the help card reaches down to the challenge line.
    ChallengeText->SetActive(!helpon);
}

void StartGameScript::FbClick() {
    App::OpenURL(Build().urlSocial);
}

void StartGameScript::RateClick() {
    App::OpenURL(Build().urlStore);
}

void StartGameScript::PrivacyPolicy() {
    App::OpenURL(Build().urlPrivacy);
    Log::Write("Pressed");
}

void StartGameScript::MoreClick() {
    PlayGameScript::ShowLeaderboardsUI();
}

std::array<SceneObject*, 9> StartGameScript::HomeWidgets() const {
    return {&bestTxt->Owner(), ButtonPanel, Tap, Helps, Bestt, Name1, Name2, Pfeil, ChallengeText};
}

void StartGameScript::SetHomeWidgets(bool shown) {
    for (SceneObject* widget : HomeWidgets()) {
        widget->SetActive(shown);
    }
}

void StartGameScript::OpenPanel(SceneObject* panel) {
    SetHomeWidgets(false);
    panel->SetActive(true);
    MainState::SetState(MainState::State::Waiting);
}

// The home widgets come back at once; the reset to home follows at full cover.
void StartGameScript::ClosePanel(SceneObject* panel) {
    MainCanvas::Main()->transition.ContinueWithFade([this] { MidleHome(); });
    SetHomeWidgets(true);
    panel->SetActive(false);
}

void StartGameScript::DisplayText() {
    OpenPanel(Skin);
}

void StartGameScript::CloseSkins() {
    if (!MainCanvas::Main()->transition.Begin()) {
        return;
    }
    Scenes::Load(Scenes::ActiveIndex());
    CallLater("CloseSkinselse", 0.1f);
}

void StartGameScript::CloseSkinselse() {
    ClosePanel(Skin);
}

void StartGameScript::showChallenges() {
    OpenPanel(Challenge);
}

void StartGameScript::CloseChallenge() {
    if (!MainCanvas::Main()->transition.Begin()) {
        return;
    }
    Scenes::Load(Scenes::ActiveIndex());
    CallLater("CloseChallengeelse", 0.1f);
}

void StartGameScript::CloseChallengeelse() {
    ClosePanel(Challenge);
}

// The reload was requested when the close button was pressed.
void StartGameScript::MidleHome() {
    MainCanvas::Main()->transition.FinishAfterReload(*this, [this] { WaitGoBack(); });
}

void StartGameScript::WaitGoBack() {
    MainCanvas::Main()->Reset(false);
}

void StartGameScript::checkChallenges() {
    SceneObject* const marks[] = {checksymbol1, checksymbol2, checksymbol3,
                                  checksymbol4, checksymbol5, checksymbol6};
    SavedPrefs& store = Prefs();
    int32_t paid = 0;
    for (size_t i = 0; i < std::size(kChallenges); ++i) {
        const ChallengeRow& row = kChallenges[i];
        if (store.GetInt(row.counter) >= row.threshold && store.GetInt(row.flag) == 0) {
            // Coin sums saturate at the 32-bit limits instead of wrapping.
            store.SetInt("coins", SaturatingAdd(store.GetInt("coins"), row.coins));
            store.SetInt(row.flag, 1);
            paid = SaturatingAdd(paid, row.coins);
        }
        if (store.GetInt(row.flag) == 1) {
            marks[i]->SetActive(true);
        }
    }
    if (paid > 0) {
        coinsPaid->text = "+" + std::to_string(paid);
        coinsPaid->Owner().SetActive(true);
        if (auto* animation = coinsPaid->Owner().Get<UiAnimation>()) {
            animation->Play();
        }
    }
}
