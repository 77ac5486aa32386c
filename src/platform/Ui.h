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
// The least size, in canvas units, of a control's hit area either way on a window of `screen`
// pixels: 48 points on the smallest phone the view may be shown on (360 points across its short
// side). A view about 9:16 or wider may be a phone held sideways, whose short side is the view's
// height; a taller one is a phone held upright, whose short side is its width. It depends on the
// window's size alone, so that a replayed run hits what the played one did.
float MinTarget(Vec2 screen);
// Where a press counts for `o` on a window of `screen` pixels: a control's (a button's or an
// input field's) rectangle grown about its centre to MinTarget and kept on the window; any other
// element's own rectangle.
RectTransform::ScreenRect TouchTarget(const SceneObject& o, Vec2 screen);
} // namespace Ui
