#pragma once

// Registers the boot scene (build index 0) and "MainScene" (build index 1).
void RegisterGameScenes();

// The game's process-wide state back to what a fresh process has (the screen state; the rest
// lives in the engine core). Before each run of the game in the same process.
void ResetGameProcessState();
