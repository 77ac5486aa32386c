#pragma once

class PauseScript;
class SceneObject;

// The pause screen: a veil that catches the pointer, home, resume and restart.
PauseScript& BuildPause(SceneObject& root);
