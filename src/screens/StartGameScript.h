#pragma once
#include "platform/Engine.h"
#include "platform/Ui.h"

#include <array>
#include <cstdint>
#include <string>

// The home screen: best score, the tap that starts a run, the sound switch, help, external
// pages, the leaderboard, and the skin and challenge panels. Pays reached challenges every
// frame while shown.
class StartGameScript : public Behaviour {
public:
    const char* ClassName() const override { return "StartGameScript"; }
    std::span<const NamedOperation> Operations() const override;

    // With `isActive` false a run starts at once and the screen stays hidden.
    void Reset(bool isActive);
    void SetActive(bool isActive);

    // Bound to the screen's controls.
    void Sound();
    void ChangeSound();
    void UpdateSound(bool isSoundOn);
    void Help();
    void FbClick();
    void RateClick();
    void PrivacyPolicy();
    void MoreClick();
    void DisplayText();
    void CloseSkins();
    void CloseSkinselse();
    void showChallenges();
    void CloseChallenge();
    void CloseChallengeelse();
    // Colour-blind play on or off; the run scene is rebuilt in its colours behind a fade.
    void ColorAssist();

    void SetBestScore(int32_t best);
    // Pays each reached challenge once and shows the marks of paid ones.
    void checkChallenges();
    // Fade callback of the panel close: finishes on the rebuilt run scene.
    void MidleHome();

    void OnFirstFrame() override;
    void OnFrame() override;

    // Scene references and settings.
    std::string soundOnTexture;
    std::string SoundOffTexture;
    Image* soundImage = nullptr;
    Text* bestTxt = nullptr;
    Text* helpText = nullptr;
    SceneObject* ButtonPanel = nullptr;
    SceneObject* Tap = nullptr;
    SceneObject* Helps = nullptr;
    SceneObject* Bestt = nullptr;
    SceneObject* Name1 = nullptr;
    SceneObject* Name2 = nullptr;
    SceneObject* Pfeil = nullptr;
    SceneObject* ChallengeText = nullptr;
    SceneObject* Skin = nullptr;
    SceneObject* Challenge = nullptr;
    SceneObject* checksymbol1 = nullptr;
    SceneObject* checksymbol2 = nullptr;
    SceneObject* checksymbol3 = nullptr;
    SceneObject* checksymbol4 = nullptr;
    SceneObject* checksymbol5 = nullptr;
    SceneObject* checksymbol6 = nullptr;
    // The coin balance, and a "+N" flashed beside it when challenges pay.
    Text* coinsTxt = nullptr;
    Text* coinsPaid = nullptr;
    // The colour-assist button's picture, by state.
    Image* colorAssistImage = nullptr;
    // "ON" or "OFF" on the switch.
    Text* colorAssistState = nullptr;
    std::string colorAssistOnTexture;
    std::string colorAssistOffTexture;

private:
    void StartPlayGame();
    void Middle();
    void ChangeSoundTexture();
    void ShowColorAssist();
    // The nine home widgets, in the order they are hidden and shown.
    std::array<SceneObject*, 9> HomeWidgets() const;
    void SetHomeWidgets(bool shown);
    void OpenPanel(SceneObject* panel);
    void ClosePanel(SceneObject* panel);
    // Finishing step once the rebuilt run scene exists.
    void WaitGoBack();

    bool soundOn = false;
    bool helpon = false;
};
