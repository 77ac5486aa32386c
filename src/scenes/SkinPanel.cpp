#include "scenes/SkinPanel.h"

#include "scenes/UiKit.h"
#include "screens/StartGameScript.h"

using namespace kit;

void BuildSkinPanel(SceneObject& home, StartGameScript& script) {
    SceneObject& panel =
        Panel("Skin", home, Vec2(0.0f), Vec2(940.0f, 1300.0f), "SKINS", script, "CloseSkins");
    TextWidget("SkinSoon", panel, kCentre, Vec2(0.0f), Vec2(800.0f, 80.0f),
               "New balls are on their way", 48.0f, kMuted, false);
    script.Skin = &panel;
}
