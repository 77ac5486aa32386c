#pragma once

class InGameScript;
class SceneObject;

// The in-game HUD: score, speed bar, coins, pause button and the tier pop-ups.
InGameScript& BuildHud(SceneObject& root);
