// The pointer over the UI: the topmost raycast target, button clicks, and the controls list that
// scripts and the autoplay bot reach buttons through.
#include "platform/Ui.h"

#include "engine/BindingName.h"
#include "engine/EngineImpl.h"
#include "engine/UiLayout.h"
#include "platform/Input.h"

#include <algorithm>

namespace {
// The topmost active, enabled raycast target under `p`: highest canvas, then last drawn.
const Graphic* TopGraphicAt(Vec2 p) {
    const Graphic* best = nullptr;
    int bestOrder = 0;
    const Vec2 screen = EngineCore::Get().Input().screenSize;
    // The canvas list is in the objects' creation order, as the object list is; an object's
    // first canvas is the one that counts.
    for (const Canvas* canvas : EngineCore::Get().Canvases()) {
        const SceneObject* o = &canvas->Owner();
        if (o->Get<Canvas>() != canvas || !o->ActiveInHierarchy() ||
            (best && canvas->sortOrder < bestOrder)) {
            continue;
        }
        const Graphic* inCanvas = nullptr;
        // Depth-first, in draw order: a later hit is on top.
        auto visit = [&](auto&& self, const SceneObject& node) -> void {
            if (!node.ActiveSelf()) {
                return;
            }
            const auto* g = node.Get<Graphic>();
            if (g && g->enabled && g->raycastTarget && node.Get<RectTransform>() &&
                Ui::TouchTarget(node, screen).Contains(p)) {
                inCanvas = g;
            }
            for (const Transform* child : node.GetTransform().Children()) {
                self(self, child->Owner());
            }
        };
        visit(visit, *o);
        if (inCanvas) {
            best = inCanvas;
            bestOrder = canvas->sortOrder;
        }
    }
    return best;
}

UiButton* ButtonOf(const Graphic* g) {
    for (const Transform* t = g ? &g->GetTransform() : nullptr; t; t = t->Parent()) {
        if (auto* b = t->Owner().Get<UiButton>()) {
            return b->interactable ? b : nullptr;
        }
    }
    return nullptr;
}

// The button's own bindings, and those of a click event a behaviour on its object fires.
template <class Fn> void ForEachClickEvent(const UiButton& b, Fn fn) {
    fn(b.onClick);
    for (const auto& c : b.Owner().Components()) {
        if (const Behaviour* behaviour = EngineAccess::AsBehaviour(c.get())) {
            if (const UiEvent* e = behaviour->ClickEvent()) {
                fn(*e);
            }
        }
    }
}

bool ControlShown(const UiButton& b) {
    const auto* g = b.Owner().Get<Graphic>();
    return b.interactable && b.Owner().ActiveInHierarchy() && (!g || g->enabled);
}
} // namespace

namespace Ui {
bool PointerOverElement() {
    return TopGraphicAt(Input::PointerPosition()) != nullptr;
}

float MinTarget(Vec2 screen) {
    constexpr float kPoints = 48.0f;
    constexpr float kShortSide = 360.0f;
    const bool mayBeSideways = screen.x >= 0.55f * screen.y;
    return kPoints / kShortSide * (mayBeSideways ? 1920.0f : 1080.0f);
}

RectTransform::ScreenRect TouchTarget(const SceneObject& o, Vec2 screen) {
    RectTransform::ScreenRect r = LayoutOf(o, screen).rect;
    const auto* button = o.Get<UiButton>();
    if ((!button || !button->interactable) && !o.Get<InputField>()) {
        return r;
    }
    // The canvas's own scale: a finger does not grow with a press animation.
    float unit = 1.0f;
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
        if (const auto* canvas = t->Owner().Get<Canvas>()) {
            unit = canvas->ScaleFactor(screen);
            break;
        }
    }
    const float least = MinTarget(screen) * unit;
    for (int axis = 0; axis < 2; ++axis) {
        const float side = std::min(least, screen[axis]);
        const float grow = std::max(0.0f, side - (r.max[axis] - r.min[axis])) * 0.5f;
        // Beside the window a press is no longer the control's.
        const float shift =
            std::max(0.0f, grow - r.min[axis]) - std::max(0.0f, r.max[axis] + grow - screen[axis]);
        r.min[axis] += shift - grow;
        r.max[axis] += shift + grow;
        r.pivot[axis] += shift;
    }
    return r;
}
} // namespace Ui

void EngineCore::Impl::DispatchUi() {
    // By index: a listener may create objects.
    for (size_t i = 0; InputField::PendingEdits() > 0 && i < core.objects.size(); ++i) {
        auto* field = core.objects[i]->Get<InputField>();
        if (field && field->EndEditPending()) {
            field->RaiseEndEdit();
        }
    }
    const InputState& in = core.Input();
    if (in.pointerPressed) {
        pressedButton = Ref<UiButton>(ButtonOf(TopGraphicAt(in.pointerPosition)));
    }
    if (in.pointerReleased) {
        UiButton* released = ButtonOf(TopGraphicAt(in.pointerPosition));
        UiButton* pressed = pressedButton.Get();
        pressedButton = {};
        if (released && released == pressed) {
            released->onClick.Invoke();
        }
    }
}

std::vector<std::string> EngineCore::ActiveControls() const {
    std::vector<std::string> names;
    for (const auto& o : objects) {
        const auto* b = o->Get<UiButton>();
        if (b && ControlShown(*b)) {
            ForEachClickEvent(*b, [&names](const UiEvent& e) {
                for (auto& n : e.BindingNames()) {
                    names.push_back(std::move(n));
                }
            });
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<Vec2> EngineCore::ControlPosition(std::string_view classDotOperation) const {
    for (const auto& o : objects) {
        const auto* b = o->Get<UiButton>();
        bool bound = false;
        if (b && ControlShown(*b)) {
            ForEachClickEvent(*b,
                              [&](const UiEvent& e) { bound |= e.IsBoundTo(classDotOperation); });
        }
        if (bound) {
            const auto rect = LayoutOf(*o, input.screenSize).rect;
            return (rect.min + rect.max) * 0.5f;
        }
    }
    return std::nullopt;
}

bool EngineCore::EnterText(std::string_view classDotOperation, const std::string& text) {
    for (const auto& o : objects) {
        auto* field = o->Get<InputField>();
        if (field && o->ActiveInHierarchy() && field->onEndEdit.IsBoundTo(classDotOperation)) {
            field->text = text;
            field->EndEdit();
            return true;
        }
    }
    return false;
}
