#pragma once
// The game's latest recorded run as the online games service sends it.
#include "online/RemoteGames.h"

class ReplayRecorder;

// Reads `recorder` when called: its session up to the latest game over, in link text.
RemoteGames::LatestRun RecordedRun(const ReplayRecorder& recorder);
