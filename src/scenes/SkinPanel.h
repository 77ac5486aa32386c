#pragma once

class SceneObject;
class StartGameScript;

// The home screen's skin shop panel.
void BuildSkinPanel(SceneObject& home, StartGameScript& script);
