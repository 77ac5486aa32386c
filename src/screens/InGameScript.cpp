/*
 * Drives the display of a run: score, coin and speed texts, the fill and the bonus effects. Reset
 * loads the stored totals, UpScoreTxt handles one scoring step, and AnimScore stores the coins and
 * clears the stage state. A step's stage follows from the score before it and the current1 and
 * current2 flags; OnFrame turns current and maximum into the fill. Coins gained stay in coinsint
 * until AnimScore writes them, and Reset reads them back, so the write must come first.
 */
#include "screens/InGameScript.h"

#include "persistence/Settings.h"
#include "platform/Prefs.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "screens/MainCanvas.h"
#include "screens/PauseScript.h"
#include "skins/SkinTable.h"
#include "world/MainState.h"

#include <cmath>
#include <string>

namespace {
// Written from whole hundredths, never from the summed double: fifteen significant digits do not
// hide the drift of repeated 0.01 additions (a score of 459 would read x3.29999999999999).
// No trailing zeros: x1, x1.01, x1.1.
std::string SpeedText(int64_t hundredths) {
    // 330 gives x3.3 and 105 gives x1.05: the tenths digit is written even when zero, the
    // hundredths digit only when not.
    std::string text = "x" + std::to_string(hundredths / 100);
    const int64_t cents = hundredths % 100;
    if (cents != 0) {
        text += '.';
        text += char('0' + cents / 10);
        if (cents % 10 != 0) {
            text += char('0' + cents % 10);
        }
    }
    return text;
}
} // namespace

std::span<const NamedOperation> InGameScript::Operations() const {
    static const NamedOperation ops[] = {
        HUEROLL_OPERATION(InGameScript, Pause),
        HUEROLL_OPERATION(InGameScript, MoveScoreDown),
    };
    return ops;
}

void InGameScript::OnFirstFrame() {
    coinsint = Prefs().GetInt("coins");
    Setcoinstxt(coinsint);
}

void InGameScript::OnFrame() {
    GetCurrentFill();
    turnHint->SetActive(Settings::GetTurnLearned() != 1);
}

void InGameScript::GetCurrentFill() {
    // The casts keep the fraction: 3 of 5 gives 0.6, where integer division would give 0.
    mask->SetFillAmount(static_cast<float>(current) / static_cast<float>(maximum));
}

void InGameScript::Reset(bool isActive) {
    disablePlusOne();
    scoreInt = Prefs().GetInt("score", 0);
    // The coin text is left alone until the next scoring step.
    coinsint = Prefs().GetInt("coins");
    // Zero is even, so this adds no speed step.
    SetScoreTxt(0);
    PlaceScoreForRun();
    SetActive(isActive);
}

// Undoes the move and scaling that AnimScore ends with.
void InGameScript::PlaceScoreForRun() {
    recScore->anchoredPosition = from;
    recScore->GetTransform().SetLocalScale(fromScale);
}

void InGameScript::SetActive(bool isActive) {
    Owner().SetActive(isActive);
}

void InGameScript::UpScoreTxt() {
    const int32_t s = scoreInt;
    int32_t g = 1;
    Settings::SetTurnLearned(1);
    if (Camera* camera = Camera::Main()) {
        // Closes part of the gap to 13 per scoring step: a fifth of it when Time::Step() is 0.02.
        camera->orthographicSize = Lerp(camera->orthographicSize, 13.0f, Time::Step() * 10.0f);
    }
    bool paid = false;
    // With a score step of 1, scores 0 to 3 set the fill count to 1 to 4 and pay one coin each. At
    // 4 the count returns to 0 and paid stays false, so the next block takes the same step.
    if (s <= 4) {
        Flash(coinup1);
        current = s > 3 ? 0 : current + 1;
        paid = s < 4;
    }
    // Its own coin plus g makes two. Scores 4 to 13 count 1 to 10; from 14 the stage closes with
    // paid still false, so the third block can run in the same step, which then pays 1 + 3 coins.
    if (!paid && !current1) {
        Hide(coinup1);
        Flash(coinup2);
        maximum = 10;
        current += 1;
        showPlusOne();
        coinsint = SaturatingAdd(coinsint, 1);
        Flash(ScreenEdges);
        if (s < 14) {
            paid = true;
        } else {
            Hide(coinup2);
            current1 = true;
            current = 0;
            disablePlusOne();
            Hide(ScreenEdges);
        }
    }
    if (!paid && s >= 14 && !current2) {
        Flash(coinup3);
        Flash(ScreenEdges2);
        maximum = 10;
        current += 1;
        showtimes3();
        g = 3;
    }
    // Coin sums saturate at the 32-bit limits instead of wrapping.
    coinsint = SaturatingAdd(coinsint, g);
    scoreInt = SaturatingAdd(scoreInt, SkinTable::ScoreStep(SkinTable::Selected()));
    SetScoreTxt(scoreInt);
    Setcoinstxt(coinsint);
}

void InGameScript::SetScoreTxt(int32_t value) {
    scoreTxt->text = std::to_string(value);
    // Only odd scores count: in steps of 1, a score of 5 has passed 1, 3 and 5, so with startvalue
    // 1 the text reads x1.03.
    if (value % 2 != 0) {
        ++speedSteps;
        valueSpeed = double(speedSteps) / 100.0;
        newValue = valueSpeed + startvalue;
        SpeedTxt->text = SpeedText(std::llround(startvalue * 100.0) + speedSteps);
    }
}

// Not through SetScoreTxt: the speed text counts scoring steps, and this is none.
void InGameScript::ContinueWith(int32_t score) {
    scoreInt = score;
    scoreTxt->text = std::to_string(score);
}

void InGameScript::Setcoinstxt(int32_t value) {
    coinsTxt->text = std::to_string(value);
}

void InGameScript::showPlusOne() {
    plusone->Owner().SetActive(true);
}

void InGameScript::disablePlusOne() {
    plusone->Owner().SetActive(false);
}

void InGameScript::showtimes3() {
    times3->Owner().SetActive(true);
}

void InGameScript::disableshowtimes3() {
    times3->Owner().SetActive(false);
}

void InGameScript::Flash(SceneObject* obj) {
    obj->SetActive(true);
    // An object without a UiAnimation is simply shown.
    if (auto* animation = obj->Get<UiAnimation>()) {
        animation->Play();
    }
}

void InGameScript::Hide(SceneObject* obj) {
    obj->SetActive(false);
}

void InGameScript::MoveScoreDown() {
    StartRoutine(AnimScore());
}

Routine InGameScript::AnimScore() {
    SpeedTxt->text = "x1";
    Prefs().SetInt("played", SaturatingAdd(Prefs().GetInt("played"), 1));
    Prefs().SetInt("coins", coinsint);
    // Reset loads scoreInt from this key.
    Prefs().SetInt("score", 0);
    current = 0;
    maximum = 5;
    current1 = false;
    current2 = false;
    disableshowtimes3();
    disablePlusOne();
    Hide(ScreenEdges2);
    Hide(ScreenEdges);
    Hide(coinup1);
    Hide(coinup2);
    Hide(coinup3);
    startvalue = 1.0;
    newValue = 1.0;
    valueSpeed = 0.0;
    speedSteps = 0;

    float elapsed = 0.0f;
    while (elapsed <= scoreDuration) {
        elapsed += Time::Step();
        const float t = elapsed / scoreDuration;
        recScore->anchoredPosition = Lerp(from, to, t);
        recScore->GetTransform().SetLocalScale(Lerp(fromScale, Vec3(1.0f), t));
        co_await NextFrame{};
    }
    // The last frame can overshoot scoreDuration, so the end pose is set exactly.
    recScore->anchoredPosition = to;
    recScore->GetTransform().SetLocalScale(Vec3(1.0f));
}

// Only during a run, as the back key: a press on the game-over screen would freeze its intro.
void InGameScript::Pause() {
    if (MainState::GetState() == MainState::State::Ingame) {
        MainCanvas::Main()->pauseScript->PauseGame();
    }
}
