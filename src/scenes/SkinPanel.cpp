#include "scenes/SkinPanel.h"

#include "effects/OnClickCanvasButton.h"
#include "scenes/IconButtons.h"
#include "scenes/SkinMeshes.h"
#include "scenes/UiPresets.h"
#include "screens/StartGameScript.h"
#include "skins/CodeField.h"
#include "skins/SkinChanger.h"
#include "skins/SkinPreview.h"
#include "skins/SkinTable.h"

#include <algorithm>
#include <string>

using namespace kit;

namespace {
// Shapes in the ball's two colours, turn about.
const Color kBallCoral{1.0f, 0.38f, 0.45f, 1.0f};
const Color kBallTeal{0.10f, 0.70f, 0.72f, 1.0f};
const Color kCardPlain{0.93f, 0.94f, 0.98f, 1.0f};
const Vec2 kCardSize{270.0f, 320.0f};

// Card i of the shop: three to a row, a lone last card in the middle.
Vec2 CardPosition(int i, int count) {
    const int row = i / 3;
    const int inRow = std::min(3, count - row * 3);
    const float x = (float(i % 3) - float(inRow - 1) * 0.5f) * 295.0f;
    return {x, -465.0f - 335.0f * float(row)};
}

// Until the shape is owned, the whole card plays the video that unlocks it, under a play mark.
SceneObject& VideoOffer(const std::string& name, SceneObject& card, SkinChanger& shop) {
    SceneObject& offer = FullScreen(name + "Video", card);
    Picture(offer, "", Color(1.0f, 1.0f, 1.0f, 0.0f)).raycastTarget = true;
    offer.Add<UiButton>();
    offer.Add<OnClickCanvasButton>().onClick.Bind(shop, "ShowRewardedAd");
    SceneObject& mark =
        Widget(name + "VideoMark", offer, kTopRight, Vec2(-55.0f, -55.0f), Vec2(96.0f));
    Picture(mark, "circle", kSlate);
    Picture(Widget(name + "VideoPlay", mark, kCentre, Vec2(5.0f, 0.0f), Vec2(48.0f)), "icon_resume",
            kCard);
    return offer;
}

void SkinCard(SceneObject& panel, SkinChanger& shop, const SkinTable::Row& row, int i, int count) {
    const std::string name = std::string("Skin") + row.name;
    SceneObject& card = Widget(name, panel, kTop, CardPosition(i, count), kCardSize);
    auto& back = card.Add<Image>();
    back.cornerRadius = 40.0f;
    card.Add<UiButton>();
    card.Add<OnClickCanvasButton>().onClick.Bind(shop, row.name);

    auto& preview = card.Add<SkinPreview>();
    preview.index = row.index;
    preview.card = &back;
    preview.plainCard = kCardPlain;
    preview.selectedCard = kMint;

    SceneObject& shape = Widget(name + "Shape", card, kCentre, Vec2(0.0f, 45.0f), Vec2(210.0f));
    auto& mesh = shape.Add<MeshImage>();
    mesh.mesh = SkinMeshes::Of(row.shape);
    mesh.color = i % 2 == 0 ? kBallCoral : kBallTeal;
    // A little from above, each card turned a different way.
    mesh.angles = Vec3(0.0f, 30.0f + 40.0f * float(i), 0.0f);
    mesh.tilt = -28.0f;
    preview.preview = &mesh;

    TextWidget(name + "Name", card, kCentre, Vec2(0.0f, -88.0f), Vec2(250.0f, 44.0f), row.name,
               34.0f, kMuted, false);
    preview.state = &TextWidget(name + "State", card, kCentre, Vec2(0.0f, -130.0f),
                                Vec2(250.0f, 50.0f), "", 42.0f, kSlate);
    // The coin sits just left of the price, the pair centred: a digit is about 30 units wide.
    const float priceHalf = 15.0f * float(std::to_string(row.price).size());
    preview.priceShift = 26.0f;
    SceneObject& coin = Widget(name + "Coin", card, kCentre,
                               Vec2(preview.priceShift - priceHalf - 30.0f, -130.0f), Vec2(44.0f));
    Picture(coin, "icon_coin", kGold);
    preview.coinIcon = &coin;
    if (row.obtain == SkinTable::Obtain::RewardVideo) {
        preview.videoOffer = &VideoOffer(name, card, shop);
    }
    if (row.doublesScore) {
        SceneObject& tag =
            Widget(name + "Points", card, kTop, Vec2(0.0f, -34.0f), Vec2(220.0f, 52.0f));
        Pill(tag, kLemon, 52.0f);
        Label(tag, "2x POINTS", 32.0f, kSlate);
    }
}

void Balance(SceneObject& panel, SkinChanger& shop) {
    SceneObject& coin = Widget("SkinCoinIcon", panel, kTop, Vec2(-70.0f, -215.0f), Vec2(70.0f));
    Picture(coin, "icon_coin", kGold);
    Text& balance = TextWidget("coinsTxt", panel, kTop, Vec2(90.0f, -215.0f), Vec2(260.0f, 80.0f),
                               ": 0", 64.0f, kSlate);
    balance.align = TextAlign::Left;
    shop.coinsTxt = &balance;
}

// A pill with a line of text, over the cards.
SceneObject& Message(const std::string& name, SceneObject& panel, const std::string& text,
                     float width, Color fill, Color ink) {
    SceneObject& o = Widget(name, panel, kTop, Vec2(0.0f, -790.0f), Vec2(width, 130.0f));
    Pill(o, fill, 130.0f);
    TextWidget(name + "Text", o, kCentre, Vec2(0.0f), Vec2(width, 110.0f), text, 64.0f, ink);
    Toast(o);
    return o;
}

void PromoField(SceneObject& panel) {
    SceneObject& o = Widget("CodeField", panel, kBottom, Vec2(0.0f, 95.0f), Vec2(700.0f, 120.0f));
    auto& back = o.Add<Image>();
    back.color = kCardPlain;
    back.cornerRadius = 60.0f;
    auto& field = o.Add<InputField>();
    field.placeholder = "Promo code";
    field.characterLimit = 24;
    auto& code = o.Add<CodeField>();
    field.onEndEdit.Bind(code, "SubmitName");
}
} // namespace

void BuildSkinPanel(SceneObject& home, StartGameScript& script) {
    // Clear of the coin video at the top right and of the banner at the bottom.
    SceneObject& panel = Panel("Skin", home, Vec2(0.0f, -10.0f), Vec2(960.0f, 1520.0f), "SKINS",
                               script, "CloseSkins");
    auto& shop = panel.Add<SkinChanger>();
    Balance(panel, shop);
    const auto rows = SkinTable::Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        SkinCard(panel, shop, rows[i], int(i), int(rows.size()));
    }
    PromoField(panel);
    // Over the cards, never catching the pointer: the shop stays usable while they play.
    shop.boughttext = &Message("boughttext", panel, "Bought!", 380.0f, kMint, kSlate);
    shop.notEnoughTokensText =
        &Message("notEnoughTokensText", panel, "Not enough coins", 700.0f, kDeepCoral, kCard);
    script.Skin = &panel;
}
