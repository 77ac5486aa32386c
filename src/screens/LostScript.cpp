#include "screens/LostScript.h"

#include "actors/CameraController.h"
#include "actors/PlayerControl.h"
#include "audio/MainAudio.h"
#include "effects/EffectControl.h"
#include "persistence/Settings.h"
#include "platform/App.h"
#include "platform/BuildSettings.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlacementAds.h"
#include "platform/Prefs.h"
#include "platform/RunTally.h"
#include "screens/InGameScript.h"
#include "screens/MainCanvas.h"
#include "screens/StartGameScript.h"
#include "services/PlayGameScript.h"
#include "world/MainObjControl.h"
#include "world/MainState.h"

#include <string>

CoreLocal<int32_t> LostScript::loadCount{2};
CoreLocal<int32_t> LostScript::loadCount1{2};

std::span<const NamedOperation> LostScript::Operations() const {
    static const NamedOperation ops[] = {
        HUEROLL_OPERATION(LostScript, HomeButton),
        HUEROLL_OPERATION(LostScript, ShowRewardedAd),
        HUEROLL_OPERATION(LostScript, RateClick),
        HUEROLL_OPERATION(LostScript, FbClick),
        HUEROLL_OPERATION(LostScript, retry),
        HUEROLL_OPERATION(LostScript, ResetafterAd),
        HUEROLL_OPERATION(LostScript, showInterstitialAd),
        HUEROLL_OPERATION(LostScript, showAd),
        HUEROLL_OPERATION(LostScript, showRewardedAd),
    };
    return ops;
}

void LostScript::OnCreate() {
    scaleIn = Vec3(0.0f, 1.0f, 1.0f);
}

void LostScript::OnFirstFrame() {
    rewardedAd = &Ads().SharedRewardedVideo();
    RequestRewardedAd();
    AttachRewardHandler();
}

void LostScript::GameOver() {
    RequestRewardedAd();
    MainState::SetState(MainState::State::Waiting);
    const int32_t c = Settings::GetTimer();
    Settings::SetTimer(c < 4 ? c + 1 : 0);
    if (*loadCount % 3 == 0) {
        CallLater("showInterstitialAd", 0.5f);
    }
    *loadCount += 1;
    if (*loadCount1 % 7 == 0 && PlacementAds().IsReady("video")) {
        CallLater("showAd", 0.5f);
    }
    *loadCount1 += 1;
    if (*loadCount1 % 20 == 0 && PlacementAds().IsReady("rewardedVideo")) {
        CallLater("showRewardedAd", 0.5f);
    }
    SetActive(true);
    rewardedAd = &Ads().SharedRewardedVideo();
    lostScore = MainCanvas::Main()->inGameScript->scoreInt;
    StartRoutine(AnimGameOver());
}

// 1.1 s of game time; taps are ignored (state Waiting) until its last step.
Routine LostScript::AnimGameOver() {
    InGameScript* hud = MainCanvas::Main()->inGameScript;
    hud->StartRoutine(hud->AnimScore());
    co_await WaitSeconds(0.5f);

    const int32_t score = hud->scoreInt;
    const bool isNewBest = score > Settings::GetBest();
    if (isNewBest) {
        Settings::SetBest(score);
        ShowNewBest();
    }
    PlayGameScript::AddScoreToLeaderboard(Settings::GetBest());
    SetBestScore(Settings::GetBest());
    // The run's replay goes into the commit of its best score.
    if (RunTally* tally = InstalledRunTally()) {
        tally->Tallied(isNewBest);
    }
    // After the tally's writes of "played", "coins" and "score".
    Prefs().Flush();
    MainObjControl::Current().camCrt->allow = false;
    StartRoutine(EffectControl::FadeInCanvas(bestText->Owner(), 0.2f));
    co_await WaitSeconds(0.2f);

    StartRoutine(EffectControl::FadeInCanvas(*tap, 0.2f));
    StartRoutine(EffectControl::ScaleInCanvas(*buttonPanel, 0.2f));
    co_await WaitSeconds(0.4f);

    MainState::SetState(MainState::State::GameOver);
}

// A moment of its own: the banner pops in and keeps playing until the screen is left.
void LostScript::ShowNewBest() {
    newBest->SetActive(true);
    if (auto* animation = newBest->Get<UiAnimation>()) {
        animation->Play();
    }
}

void LostScript::SetBestScore(int32_t best) {
    bestText->text = "Highscore - " + std::to_string(best);
}

void LostScript::OnFrame() {
    ScreenTransition& transition = MainCanvas::Main()->transition;
    if (Input::PointerPressed() && MainState::GetState() == MainState::State::GameOver &&
        !Ui::PointerOverElement() && !transition.InFlight()) {
        MainAudio::Main()->PlaySound(TypeAudio::SoundClick);
        transition.Fade([this] { MidleTryAgain(); });
    }
}

void LostScript::MidleTryAgain() {
    MainCanvas::Main()->transition.Reload(*this, [this] { WaitRestart(); });
}

void LostScript::WaitRestart() {
    MainCanvas::Main()->ResetAd(true);
}

void LostScript::HomeButton() {
    MainCanvas::Main()->transition.Fade([this] { MidleHome(); });
}

void LostScript::MidleHome() {
    MainCanvas::Main()->transition.Reload(*this, [this] { WaitGoBack(); });
}

void LostScript::WaitGoBack() {
    MainCanvas::Main()->Reset(false);
}

void LostScript::ShowRewardedAd() {
    if (rewardedAd->IsLoaded()) {
        rewardedAd->Show(*this);
    } else {
        Log::Write("Reward ad not loaded");
    }
}

void LostScript::RequestRewardedAd() {
    rewardedAd = &Ads().SharedRewardedVideo();
    const AdRequest request{};
    rewardedAd->Load(request, rewardedAdID);
}

void LostScript::AttachRewardHandler() {
    if (rewardHandlerAttached) {
        return;
    }
    rewardHandlerAttached = true;
    rewardedAd->SubscribeRewarded(
        *this, [this](const Reward& args) { HandleRewardBasedVideoRewarded(args); });
}

// The shared video rewards every subscriber; only a continue video this screen showed
// continues the run (a coin or skin video must not also reload the run scene).
void LostScript::HandleRewardBasedVideoRewarded(const Reward& args) {
    if (!args.ShownBy(*this)) {
        return;
    }
    [[maybe_unused]] const std::string type = args.type;
    [[maybe_unused]] const double amount = args.amount;
    Log::Write("You have been rewarded");
    TryAgainWithAd();
}

// A watched video always pays. A reward that comes while another screen change is in flight
// would reload under it: it waits until that change is over, wherever it led, and the lost run
// goes on from there. The screen manager finishes it, as this screen may be hidden by then.
void LostScript::TryAgainWithAd() {
    ScreenTransition& transition = MainCanvas::Main()->transition;
    if (!transition.Reload(*MainCanvas::Main(), [this] { WaitRestartwithAd(); })) {
        Log::Write("reward held: a screen change is in flight");
        transition.WhenIdle([this] { TryAgainWithAd(); });
    }
}

void LostScript::WaitRestartwithAd() {
    retrywithAd();
}

// The run goes on with its score on the new road, also after a screen change that reset the
// HUD or showed the home screen while the reward was held. Its score returns from its
// game-over place to where a run shows it.
void LostScript::retrywithAd() {
    AgainBut->SetActive(false);
    MainState::SetState(MainState::State::Ingame);
    MainCanvas::Main()->startGameScript->SetActive(false);
    InGameScript* hud = MainCanvas::Main()->inGameScript;
    hud->ContinueWith(lostScore);
    hud->SetActive(true);
    hud->PlaceScoreForRun();
    hud->coinsint = Prefs().GetInt("coins");
    StartRun();
    SetActive(false);
    buttonPanel->GetTransform().SetLocalScale(scaleIn);
    EffectControl::FadeOutCanvasNow(*tap);
    EffectControl::FadeOutCanvasNow(bestText->Owner());
    newBest->SetActive(false);
}

// Without a reload first, this starts the run loop on the ball that has died.
void LostScript::retry() {
    AgainBut->SetActive(true);
    MainState::SetState(MainState::State::Ingame);
    MainCanvas::Main()->inGameScript->SetActive(true);
    StartRun();
    SetActive(false);
}

void LostScript::StartRun() {
    MainObjControl* registry = MainObjControl::Instant();
    PlayerControl* player = registry->playerCrt;
    player->StartRoutine(player->Go());
    registry->camCrt->allow = true;
}

void LostScript::Reset() {
    ResetafterAd();
    RequestRewardedAd();
    rewardedAd = &Ads().SharedRewardedVideo();
    AttachRewardHandler();
}

void LostScript::ResetafterAd() {
    SetActive(false);
    newBest->SetActive(false);
    buttonPanel->GetTransform().SetLocalScale(scaleIn);
    EffectControl::FadeOutCanvasNow(*tap);
    EffectControl::FadeOutCanvasNow(bestText->Owner());
    RequestInterstitialAds();
}

void LostScript::RequestInterstitialAds() {
    interstitial = Ads().CreateInterstitial(interstitialAdID);
    const AdRequest request{};
    interstitial->Load(request);
    Log::Write("AD LOADED XXX");
}

void LostScript::showInterstitialAd() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        Log::Write("SHOW AD XXX");
    }
}

void LostScript::showAd() {
    PlacementAds().Show("video");
}

void LostScript::showRewardedAd() {
    PlacementAds().Show("rewardedVideo");
}

void LostScript::RateClick() {
    App::OpenURL(Build().urlStore);
}

// The game-over screen's social control opens an empty address, that is nothing.
void LostScript::FbClick() {}

void LostScript::SetActive(bool isActive) {
    Owner().SetActive(isActive);
}
