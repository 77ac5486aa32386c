#pragma once
// The UI widget model: screen-space canvases, anchored rectangles, images, texts, buttons and
// input fields. Laid out by the engine without a renderer so that headless runs hit-test too.
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/MeshImage.h"
#include "platform/RectTransform.h"
#include "platform/Sprites.h"
#include "platform/Text.h"
#include "platform/TextEvent.h"
#include "platform/UiAnimation.h"
#include "platform/UiButton.h"
#include "platform/UiEvent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Ui {
// True when the pointer is over an active, enabled raycast-target graphic.
bool PointerOverElement();
} // namespace Ui
