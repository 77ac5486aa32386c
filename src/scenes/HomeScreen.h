#pragma once

class Behaviour;
class SceneObject;
class StartGameScript;

// The home screen: title, best score, the tap prompt, the nine buttons and the two panels;
// `host` runs the prompt's pulse.
StartGameScript& BuildHome(SceneObject& root, Behaviour& host);
