/*
 * Assembles one object tree under UIRoot and wires it by plain pointers. The root gets its
 * MainCanvas first; each builder then hangs its objects on the root and returns the script it
 * made, whose address goes into a field of that canvas. The home and game-over builders also take
 * the canvas as the host of their pulse animations, so it has to exist before they run.
 */
#include "scenes/BootScene.h"

#include "audio/MainAudio.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "scenes/Clips.h"
#include "scenes/GameOverScreen.h"
#include "scenes/HomeScreen.h"
#include "scenes/HudScreen.h"
#include "scenes/PauseScreen.h"
#include "screens/BackGroundScript.h"
#include "screens/BackKey.h"
#include "screens/DontDestroy.h"
#include "screens/FaderControl.h"
#include "screens/InGameScript.h"
#include "screens/ListenBackButton.h"
#include "screens/LostScript.h"
#include "screens/MainCanvas.h"
#include "services/AdScript.h"
#include "services/Notification.h"
#include "services/PlayGameScript.h"
#include "ui/UiKit.h"

using namespace kit;

namespace {
void BuildAudio(SceneObject& root) {
    auto& audio = Objects::Create("Audio", &root.GetTransform()).Add<MainAudio>();
    audio.listInputAudio = {
        {TypeAudio::SoundScore, Clips::Score()},   {TypeAudio::SoundClick, Clips::Click()},
        {TypeAudio::SoundStop, Clips::Crash()},    {TypeAudio::SoundDown, Clips::Swoosh()},
        {TypeAudio::SoundBG, Clips::Background()},
    };
}

BackGroundScript& BuildBackground(SceneObject& root) {
    return Objects::Create("BackGround", &root.GetTransform()).Add<BackGroundScript>();
}

FaderControl& BuildFader(SceneObject& root) {
    SceneObject& screen = Screen("Fader", root.GetTransform(), 100);
    auto& fader = screen.Add<FaderControl>();
    fader.durationFade = 0.2f;
    // Order 100 lies above the home screen's 20 and the game-over screen's 5, so the fade covers
    // both.
    fader.image = &Picture(FullScreen("FadeImage", screen), "", kFade);
    fader.image->enabled = false;
    return fader;
}
} // namespace

void BuildBootScene() {
    SceneObject& root = Objects::Create("UIRoot");
    auto& canvas = root.Add<MainCanvas>();
    root.Add<DontDestroy>();
    root.Add<ListenBackButton>();
    root.Add<BackKey>();
    root.Add<PlayGameScript>();
    root.Add<AdScript>();
    root.Add<Notification>();
    BuildAudio(root);
    canvas.backGroundScript = &BuildBackground(root);
    canvas.inGameScript = &BuildHud(root);
    canvas.startGameScript = &BuildHome(root, canvas);
    canvas.lostScript = &BuildGameOver(root, canvas);
    // Copies the pointer that BuildGameOver left in the script, so it has to follow the line that
    // sets lostScript.
    canvas.AgainBut = canvas.lostScript->AgainBut;
    canvas.pauseScript = &BuildPause(root);
    canvas.faderScript = &BuildFader(root);
}
