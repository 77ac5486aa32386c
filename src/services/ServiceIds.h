#pragma once
#include "platform/BuildSettings.h"

#include <string>

// Identifiers of the games service. They are account settings of the build, so they are read
// from the build settings rather than written here.
class ServiceIds {
public:
    static const std::string& leaderboard_hueroll_highscore() { return Build().leaderboardId; }
};
