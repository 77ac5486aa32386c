#pragma once

// Registers the boot scene (build index 0) and "MainScene" (build index 1).
void RegisterGameScenes();
