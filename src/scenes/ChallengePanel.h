#pragma once

class SceneObject;
class StartGameScript;

// The home screen's challenge panel: six goals, their rewards, check marks and fill bars.
void BuildChallengePanel(SceneObject& home, StartGameScript& script);
