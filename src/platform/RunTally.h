#pragma once
// Told when the game over has tallied a run (the best score set if it is one), just before the
// tally is committed: the session's replay recorder keeps the run's replay in that commit.
class RunTally {
public:
    virtual ~RunTally() = default;
    virtual void Tallied(bool newBest) = 0;
};
// The installed one, or null.
RunTally* InstalledRunTally();
void SetRunTally(RunTally* tally);
