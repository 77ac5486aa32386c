#pragma once
#include "platform/Engine.h"
#include "platform/Ui.h"

#include <cstdint>

// The in-game HUD: owns the run's score and coin earnings, shows them with the speed text, the
// tier progress bar, pop-ups and screen-edge flashes, and stores the run at its end.
class InGameScript : public Behaviour {
public:
    const char* ClassName() const override { return "InGameScript"; }
    std::span<const NamedOperation> Operations() const override;

    void Reset(bool isActive);
    void SetActive(bool isActive);
    // One scoring step; the run loop calls it for every corner taken the right way.
    void UpScoreTxt();
    void SetScoreTxt(int32_t value);
    // A lost run goes on with `score`, whatever reset the HUD since.
    void ContinueWith(int32_t score);
    void Setcoinstxt(int32_t value);
    void showPlusOne();
    void disablePlusOne();
    void showtimes3();
    void disableshowtimes3();
    void MoveScoreDown();
    // The score back at its run place and size (the game-over tally moves it).
    void PlaceScoreForRun();
    // End-of-run tally: stores coins, "played" and "score" at once, then moves the score
    // display to its game-over place over `scoreDuration` of game time.
    Routine AnimScore();
    void Pause();

    void OnFirstFrame() override;
    void OnFrame() override;

    // Scene references and settings, in the order of the HUD's design.
    Text* plusone = nullptr;
    Text* times3 = nullptr;
    RectTransform* recScore = nullptr;
    Text* scoreTxt = nullptr;
    int32_t scoreInt = 0;
    Text* coinsTxt = nullptr;
    // The stored balance plus the coins earned so far in this run.
    int32_t coinsint = 0;
    float scoreDuration = 0.5f;
    Vec2 to{0.0f};
    Vec2 from{0.0f};
    Vec3 fromScale{1.0f};
    int32_t maximum = 5;
    int32_t current = 0;
    Image* mask = nullptr;
    SceneObject* ScreenEdges = nullptr;
    SceneObject* ScreenEdges2 = nullptr;
    SceneObject* coinup1 = nullptr;
    SceneObject* coinup2 = nullptr;
    SceneObject* coinup3 = nullptr;
    Text* SpeedTxt = nullptr;
    // "TAP TO TURN": shown during runs until the player has turned an arrow or scored a corner.
    SceneObject* turnHint = nullptr;

private:
    void GetCurrentFill();
    // Shows the object and plays its default animation.
    static void Flash(SceneObject* obj);
    static void Hide(SceneObject* obj);

    bool current1 = false;
    // Guards the third tier; nothing ever sets it.
    bool current2 = false;
    // Odd scores counted since the multiplier was last cleared: valueSpeed is this many 0.01s.
    int64_t speedSteps = 0;
    double valueSpeed = 0.0;
    double startvalue = 1.0;
    double newValue = 1.0;
};
