/*
 * Derives a shop card's look each frame from the store and the table row, so a purchase or a new
 * selection appears without any message from the shop. The turning needs only the preview mesh and
 * goes on when the row or label is missing. Everything after that follows from three flags:
 * selected, owned and priced.
 */
#include "skins/SkinPreview.h"

#include "platform/Time.h"
#include "skins/SkinTable.h"

#include <cmath>
#include <string>

void SkinPreview::OnFrame() {
    if (preview != nullptr) {
        preview->angles.y = std::fmod(preview->angles.y + turnSpeed * Time::UnscaledStep(), 360.0f);
    }
    const SkinTable::Row* row = SkinTable::Find(index);
    if (row == nullptr || state == nullptr) {
        return;
    }
    // Compares with the worn row, so a stored index of 0 marks the Sphere card as selected.
    const bool selected = SkinTable::Worn() == index;
    const bool owned = SkinTable::Owned(*row);
    const bool priced = !owned && row->obtain == SkinTable::Obtain::Coins;
    // Only rewritten on a change: the card is redrawn every frame.
    const std::string label = selected ? "selected"
                              : owned  ? "owned"
                              : priced ? std::to_string(row->price)
                                       : "video";
    if (state->text != label) {
        state->text = label;
    }
    if (auto* rect = state->Owner().Get<RectTransform>()) {
        rect->anchoredPosition.x = priced ? priceShift : 0.0f;
    }
    if (card != nullptr) {
        card->color = selected ? selectedCard : plainCard;
    }
    if (coinIcon != nullptr && coinIcon->ActiveSelf() != priced) {
        coinIcon->SetActive(priced);
    }
    if (videoOffer != nullptr && videoOffer->ActiveSelf() == owned) {
        videoOffer->SetActive(!owned);
    }
}
