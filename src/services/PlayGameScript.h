#pragma once
#include "platform/Engine.h"

#include <cstdint>

// The games service glue: sign-in on the first frame, best-score reports and the leaderboard
// screen. Every outcome the service reports is ignored.
class PlayGameScript : public Behaviour {
public:
    const char* ClassName() const override { return "PlayGameScript"; }

    static void AddScoreToLeaderboard(int64_t score);
    static void ShowLeaderboardsUI();

    void OnFirstFrame() override;

private:
    void SignIn();
};
