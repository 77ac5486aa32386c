/*
 * Turns the shop's named operations into changes of the stored preferences. Each shape operation
 * goes through Choose, which finds the shape's row and lets its way of being obtained decide
 * whether to charge coins, select at once or check an unlock flag. The reward path ends in the
 * same place: the video's callback sets Spike's flag and then selects it like a press would.
 * Ownership, balance and selection are not cached between calls, so the order of store writes
 * within a method matters.
 */
#include "skins/SkinChanger.h"

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace {
const SkinTable::Row& RowOf(SkinShape shape) {
    for (const SkinTable::Row& row : SkinTable::Rows()) {
        if (row.shape == shape) {
            return row;
        }
    }
    // A shape without a row is treated as the first one, Cube, so a new SkinShape needs its own
    // row in the table.
    return SkinTable::Rows().front();
}
} // namespace

std::span<const NamedOperation> SkinChanger::Operations() const {
    static const NamedOperation ops[] = {
        HUEROLL_OPERATION(SkinChanger, Cube),
        HUEROLL_OPERATION(SkinChanger, Capsule),
        HUEROLL_OPERATION(SkinChanger, Sphere),
        HUEROLL_OPERATION(SkinChanger, Spike),
        HUEROLL_OPERATION(SkinChanger, Torus),
        HUEROLL_OPERATION(SkinChanger, Cylinder),
        HUEROLL_OPERATION(SkinChanger, Bucky),
        HUEROLL_OPERATION(SkinChanger, ShowRewardedAd),
        HUEROLL_OPERATION(SkinChanger, RequestRewardedAd),
    };
    return ops;
}

void SkinChanger::OnFirstFrame() {
    rewardedAd = &Ads().SharedRewardedVideo();
    RequestRewardedAd();
    // Never unsubscribed: the subscription ends with this component.
    rewardedAd->SubscribeRewarded(
        *this, [this](const Reward& args) { HandleRewardBasedVideoRewardeds(args); });
}

void SkinChanger::OnFrame() {
    // Polled each frame, so a purchase shows up without BuyAndSelect having to update the text.
    coinsint = Prefs().GetInt("coins");
    Setcoinstxt(coinsint);
}

void SkinChanger::Cube() {
    Choose(SkinShape::Cube);
}
void SkinChanger::Capsule() {
    Choose(SkinShape::Capsule);
}
void SkinChanger::Sphere() {
    Choose(SkinShape::Sphere);
}
void SkinChanger::Spike() {
    Choose(SkinShape::Spike);
}
void SkinChanger::Torus() {
    Choose(SkinShape::Torus);
}
void SkinChanger::Cylinder() {
    Choose(SkinShape::Cylinder);
}
void SkinChanger::Bucky() {
    Choose(SkinShape::Bucky);
}

void SkinChanger::Choose(SkinShape shape) {
    const SkinTable::Row& row = RowOf(shape);
    switch (row.obtain) {
    case SkinTable::Obtain::Coins:
        BuyAndSelect(row);
        break;
    case SkinTable::Obtain::Free:
        // A free row's flag is null, so this case selects without looking the flag up.
        Prefs().SetInt("Skin", row.index);
        break;
    case SkinTable::Obtain::RewardVideo:
        if (Prefs().GetInt(row.flag) == 1) {
            Prefs().SetInt("Skin", row.index);
        }
        break;
    }
}

void SkinChanger::BuyAndSelect(const SkinTable::Row& row) {
    if (Prefs().GetInt(row.flag) == 0) {
        const int32_t coins = Prefs().GetInt("coins");
        // With 600 coins, Capsule at 500 leaves 100 and is then owned; with 499 the balance stays
        // and the refusal animation plays.
        if (coins >= row.price) {
            Prefs().SetInt("coins", coins - row.price);
            Prefs().SetInt(row.flag, 1);
            PlayAnimation(boughttext);
        } else {
            PlayAnimation(notEnoughTokensText);
        }
    }
    // Read again so that one path selects both a shape bought just now and one owned before; after
    // a refusal the flag is still 0 and the old selection stays.
    if (Prefs().GetInt(row.flag) == 1) {
        Prefs().SetInt("Skin", row.index);
    }
}

void SkinChanger::PlayAnimation(SceneObject* host) {
    if (host == nullptr) {
        return;
    }
    if (auto* animation = host->Get<UiAnimation>()) {
        animation->Play();
    }
}

void SkinChanger::ShowRewardedAd() {
    const char* flag = RowOf(SkinShape::Spike).flag;
    if (rewardedAd != nullptr && rewardedAd->IsLoaded() && Prefs().GetInt(flag) == 0) {
        // Passing this component marks the showing as the shop's, which the reward handler checks
        // through ShownBy.
        rewardedAd->Show(*this);
    } else if (Prefs().GetInt(flag) == 1) {
        Spike();
    }
}

void SkinChanger::RequestRewardedAd() {
    rewardedAd = &Ads().SharedRewardedVideo();
    const AdRequest request{};
    rewardedAd->Load(request, rewardedAdID);
}

// Acts only on a video this shop showed: the shared video rewards every subscriber. The
// reward's type and amount do not matter.
void SkinChanger::HandleRewardBasedVideoRewardeds(const Reward& args) {
    if (!args.ShownBy(*this)) {
        return;
    }
    Log::Write("You have been rewarded");
    // Set before Spike(), because Choose selects the shape only when it reads this flag as 1.
    Prefs().SetInt(RowOf(SkinShape::Spike).flag, 1);
    Spike();
}

void SkinChanger::Setcoinstxt(int32_t value) {
    if (coinsTxt != nullptr) {
        coinsTxt->text = ": " + std::to_string(value);
    }
}
