/*
 * Stores an image's fill amount, clamped to 0 to 1.
 */
#include "platform/Image.h"

void Image::SetFillAmount(float amount) {
    fillAmount = Clamp01(amount);
}
