/*
 * Lays out the challenge panel as rows at a fixed pitch and hands its parts to StartGameScript
 * through pointers. The texts are display only: no goal is checked and no reward is paid here.
 * Three of the goals also get a fill bar, each driven by a component type of its own.
 */
#include "scenes/ChallengePanel.h"

#include "scenes/IconButtons.h"
#include "scenes/UiPresets.h"
#include "screens/ProgressBar.h"
#include "screens/ProgressBar2.h"
#include "screens/ProgressBar3.h"
#include "screens/StartGameScript.h"

#include <string>

using namespace kit;

namespace {
// The bar component sits on the track and holds the lavender fill as its mask, which starts empty;
// maximum is the count that the row's goal names.
template <class Bar>
void FillBar(SceneObject& panel, const std::string& name, float y, int32_t maximum) {
    SceneObject& track = Widget(name, panel, kTop, Vec2(-40.0f, y), Vec2(760.0f, 26.0f));
    Pill(track, kTrack, 26.0f);
    auto& bar = track.Add<Bar>();
    bar.maximum = maximum;
    bar.mask = &Pill(FullScreen(name + "Fill", track), kLavender, 26.0f);
    bar.mask->SetFillAmount(0.0f);
}

// Row i of the challenge panel: its goal, its reward below, room for a fill bar under that, and
// its check mark at the right.
float ChallengeRowY(int i) {
    // Row 0 lies at -270 and row 5 at -1320; its bar, 115 lower at -1435, still fits the panel's
    // height of 1520.
    return -270.0f - 210.0f * float(i);
}
} // namespace

void BuildChallengePanel(SceneObject& home, StartGameScript& script) {
    // Clear of the coin video at the top right, as the shop is.
    SceneObject& panel = Panel("Challenge", home, Vec2(0.0f, -10.0f), Vec2(960.0f, 1520.0f),
                               "CHALLENGES", script, "CloseChallenge");
    script.Challenge = &panel;
    struct Row {
        const char* goal;
        const char* reward;
    };
    const Row rows[] = {
        {"Reach a best score of 10", "50 coins"},
        {"Reach a best score of 50", "5000 coins"},
        {"Reach a best score of 100", "10000 coins"},
        {"Finish 10 runs", "50 coins"},
        {"Finish 100 runs", "1000 coins"},
        {"Finish 200 runs", "5000 coins"},
    };
    // In the order of rows: entry i is filled in below for goal i.
    SceneObject** marks[] = {&script.checksymbol1, &script.checksymbol2, &script.checksymbol3,
                             &script.checksymbol4, &script.checksymbol5, &script.checksymbol6};
    for (int i = 0; i < 6; ++i) {
        const float y = ChallengeRowY(i);
        const std::string n = std::to_string(i + 1);
        Label(Widget("ChallengeRow" + n, panel, kTop, Vec2(-40.0f, y), Vec2(760.0f, 64.0f)),
              rows[i].goal, 46.0f, kSlate, true, TextAlign::Left);
        Label(Widget("ChallengeReward" + n, panel, kTop, Vec2(-40.0f, y - 56.0f),
                     Vec2(760.0f, 50.0f)),
              rows[i].reward, 38.0f, kAmberInk, false, TextAlign::Left);
        SceneObject& mark =
            Widget("checksymbol" + n, panel, kTop, Vec2(390.0f, y - 28.0f), Vec2(90.0f));
        Picture(mark, "icon_check", kLeaf);
        PopIn(mark, 0.4f);
        // Hidden until its goal is shown as reached.
        mark.SetActive(false);
        *marks[i] = &mark;
    }
    // The row index counts from 0, so these are the second, third and sixth goals; each maximum
    // repeats the number in that goal's text.
    FillBar<ProgressBar3>(panel, "ProgressBar3", ChallengeRowY(1) - 115.0f, 50);
    FillBar<ProgressBar>(panel, "ProgressBar", ChallengeRowY(2) - 115.0f, 100);
    FillBar<ProgressBar2>(panel, "ProgressBar2", ChallengeRowY(5) - 115.0f, 200);
}
