#include "scenes/PauseScreen.h"

#include "scenes/IconButtons.h"
#include "screens/PauseScript.h"

using namespace kit;

PauseScript& BuildPause(SceneObject& root) {
    SceneObject& screen = Screen("PauseScreen", root.GetTransform(), 40);
    auto& script = screen.Add<PauseScript>();
    // Catches the pointer, so the HUD's controls underneath cannot be pressed while paused.
    auto& veil = FullScreen("Veil", screen).Add<Image>();
    veil.color = Color(0.96f, 0.97f, 1.0f, 0.82f);
    // Below the HUD's score and speed, which show faintly through the veil.
    TextWidget("PausedTitle", screen, kCentre, Vec2(0.0f, 290.0f), Vec2(1000.0f, 200.0f), "PAUSED",
               150.0f, kSlate);
    Caption(IconButton("HomeButton", screen, kCentre, Vec2(-280.0f, 0.0f),
                       {170.0f, kSky, "icon_home"}, script, "GoHome"),
            "HOME", 230.0f);
    Caption(IconButton("ResumeButton", screen, kCentre, Vec2(0.0f), {230.0f, kMint, "icon_resume"},
                       script, "UnPause"),
            "RESUME", 230.0f);
    Caption(IconButton("RestartButton", screen, kCentre, Vec2(280.0f, 0.0f),
                       {170.0f, kPeach, "icon_restart"}, script, "Restart"),
            "RESTART", 230.0f);
    return script;
}
