#include "screens/ProgressBar.h"

#include "platform/Prefs.h"

void ProgressBar::OnFrame() {
    GetCurrentFill();
    current = Prefs().GetInt(ShownKey());
}

// The fill amount clamps to [0, 1], so a value above `maximum` shows a full bar.
void ProgressBar::GetCurrentFill() {
    mask->SetFillAmount(static_cast<float>(current) / static_cast<float>(maximum));
}
