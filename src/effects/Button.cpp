#include "effects/Button.h"

// Only the zoom: the scene gives this button no action.
void Button::ClickedButton() {}
