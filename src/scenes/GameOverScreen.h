#pragma once

class Behaviour;
class LostScript;
class SceneObject;

// The game-over screen: veil, best score, the try-again prompt and its three buttons; `host`
// runs the prompt's pulse.
LostScript& BuildGameOver(SceneObject& root, Behaviour& host);
