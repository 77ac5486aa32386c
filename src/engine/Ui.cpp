/*
 * Runs the canvas interface: events, layout, hit testing, clicks and key animations. LayoutOf
 * works out rectangles from the canvas downwards on every call, and TopGraphicAt uses them to find
 * what lies under the pointer. DispatchUi raises pending text edits first, then handles the press
 * and the release, which together make a click. The control queries find buttons and fields by the
 * "Class.operation" names of their bindings, so a caller can drive the interface without knowing
 * its objects.
 */
#include "platform/Ui.h"

#include "engine/EngineImpl.h"
#include "platform/Input.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
std::string BindingName(const Behaviour& b, const std::string& operation) {
    return std::string(b.ClassName()) + "." + operation;
}

// Compares piece by piece without building the joined name. The length test must come first, as it
// keeps the dot's index and the substr calls in range: for "Menu" and "Open" only a text of 4 + 1
// + 4 = 9 characters gets past it.
bool Matches(const Behaviour& b, const std::string& operation, std::string_view classDotOp) {
    const std::string_view cls = b.ClassName();
    return classDotOp.size() == cls.size() + 1 + operation.size() &&
           classDotOp.substr(0, cls.size()) == cls && classDotOp[cls.size()] == '.' &&
           classDotOp.substr(cls.size() + 1) == operation;
}
} // namespace

void UiEvent::Bind(Behaviour& target, std::string operation) {
    bindings.push_back({Ref<Behaviour>(&target), std::move(operation)});
}
void UiEvent::Listen(std::function<void()> listener) {
    listeners.push_back(std::make_shared<std::function<void()>>(std::move(listener)));
}
void UiEvent::Clear() {
    bindings.clear();
    listeners.clear();
}
// By index, over the handlers there were when the event fired: a handler may bind, listen or
// clear, and the lists move under it.
void UiEvent::Invoke() const {
    const size_t boundCount = bindings.size();
    // The second test ends the loop when a handler has cleared the list.
    for (size_t i = 0; i < boundCount && i < bindings.size(); ++i) {
        // The name is read before the call: the list may change during it.
        if (Behaviour* target = bindings[i].target.Get()) {
            target->CallByName(bindings[i].operation);
        }
    }
    const size_t listenerCount = listeners.size();
    for (size_t i = 0; i < listenerCount && i < listeners.size(); ++i) {
        // Held while it runs: the listener may clear the list it sits in.
        const std::shared_ptr<const std::function<void()>> listener = listeners[i];
        (*listener)();
    }
}
bool UiEvent::IsBoundTo(std::string_view classDotOperation) const {
    return std::any_of(bindings.begin(), bindings.end(), [&](const Binding& b) {
        const Behaviour* target = b.target.Get();
        return target && Matches(*target, b.operation, classDotOperation);
    });
}
// Skips bindings whose target is gone. Listeners carry no name, so they do not appear here.
std::vector<std::string> UiEvent::BindingNames() const {
    std::vector<std::string> names;
    for (const auto& b : bindings) {
        if (const Behaviour* target = b.target.Get()) {
            names.push_back(BindingName(*target, b.operation));
        }
    }
    return names;
}

void TextEvent::Bind(Behaviour& target, std::string operation) {
    bindings.push_back({Ref<Behaviour>(&target), std::move(operation)});
}
void TextEvent::Clear() {
    bindings.clear();
}
void TextEvent::Invoke(const std::string& text) const {
    const size_t boundCount = bindings.size();
    for (size_t i = 0; i < boundCount && i < bindings.size(); ++i) {
        if (Behaviour* target = bindings[i].target.Get()) {
            target->CallByName(bindings[i].operation, text);
        }
    }
}
bool TextEvent::IsBoundTo(std::string_view classDotOperation) const {
    return std::any_of(bindings.begin(), bindings.end(), [&](const Binding& b) {
        const Behaviour* target = b.target.Get();
        return target && Matches(*target, b.operation, classDotOperation);
    });
}

float Canvas::ScaleFactor(Vec2 screen) const {
    // The smaller ratio wins, so the whole reference area fits: a 1000 x 500 reference on a 2000 x
    // 750 screen gives min(2, 1.5) = 1.5.
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

// Points on the edges count as inside; the angle plays no part.
bool RectTransform::ScreenRect::Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

namespace {
// What a child needs from its parent to lay itself out.
struct LayoutFrame {
    RectTransform::ScreenRect rect;
    // Window pixels per canvas unit, per axis, with every parent's scale.
    Vec2 unit{1.0f};
};

// Climbs to the nearest canvas, which spans the screen and ends the recursion, then applies one
// level at a time on the way back. An object without a RectTransform hands its parent's frame on
// unchanged, so its own scale does not count.
LayoutFrame LayoutOf(const SceneObject& o, Vec2 screen) {
    if (const auto* canvas = o.Get<Canvas>()) {
        LayoutFrame root;
        root.rect.min = {0.0f, 0.0f};
        root.rect.max = screen;
        root.rect.pivot = screen * 0.5f;
        root.unit = Vec2(canvas->ScaleFactor(screen));
        return root;
    }
    const Transform* parentT = o.GetTransform().Parent();
    LayoutFrame frame = parentT ? LayoutOf(parentT->Owner(), screen) : LayoutFrame{};
    const auto* rt = o.Get<RectTransform>();
    if (!rt) {
        return frame;
    }
    const Vec2 pMin = frame.rect.min;
    const Vec2 pSize = frame.rect.max - frame.rect.min;
    // Anchors are fractions of the parent's rectangle, and sizeDelta is added to the span between
    // them. On one axis, with a parent from 0 to 200, anchors 0 and 1, sizeDelta -20, pivot 0.5,
    // no offset and unit 1, the size is 180 and the pivot lies at 100.
    const Vec2 aMin = pMin + pSize * rt->anchorMin;
    const Vec2 aMax = pMin + pSize * rt->anchorMax;
    const Vec2 size = (aMax - aMin) + rt->sizeDelta * frame.unit;
    const Vec2 pivot = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition * frame.unit;
    const Vec3 scale = o.GetTransform().LocalScale();
    const Vec2 s2{scale.x, scale.y};
    // The object's own scale works about its pivot, which stays put: the 180 wide example runs
    // from 10 to 190 at scale 1, and from 55 to 145 at scale 0.5.
    const Vec2 min = pivot - size * rt->pivot * s2;
    LayoutFrame out;
    out.rect.min = min;
    out.rect.max = min + size * s2;
    out.rect.pivot = pivot;
    // The turn is only summed and passed on; min and max describe the rectangle before turning.
    out.rect.angle = frame.rect.angle + o.GetTransform().LocalEulerAngles().z;
    // Own scale reaches the children through the unit. For this object it was applied to the
    // finished size instead, which is why the lines above use the parent's unit.
    out.unit = frame.unit * s2;
    return out;
}

// The topmost active, enabled raycast target under `p`: highest canvas, then last drawn.
const Graphic* TopGraphicAt(Vec2 p) {
    const Graphic* best = nullptr;
    int bestOrder = 0;
    const auto& objects = EngineCore::Get().AllObjects();
    const Vec2 screen = EngineCore::Get().Input().screenSize;
    for (const auto& o : objects) {
        const auto* canvas = o->Get<Canvas>();
        // A canvas of equal order is still searched, so on a tie the later one in the object list
        // wins.
        if (!canvas || !o->ActiveInHierarchy() || (best && canvas->sortOrder < bestOrder)) {
            continue;
        }
        const Graphic* inCanvas = nullptr;
        // Depth-first, in draw order: a later hit is on top.
        auto visit = [&](auto&& self, const SceneObject& node) -> void {
            // The object's own flag is enough here: the canvas is active in the hierarchy, and the
            // walk does not go below an inactive node.
            if (!node.ActiveSelf()) {
                return;
            }
            const auto* g = node.Get<Graphic>();
            // Without the RectTransform test, LayoutOf would answer with the parent's rectangle
            // and the graphic would be hit anywhere in it.
            if (g && g->enabled && g->raycastTarget && node.Get<RectTransform>() &&
                LayoutOf(node, screen).rect.Contains(p)) {
                inCanvas = g;
            }
            for (const Transform* child : node.GetTransform().Children()) {
                // Children are visited even when the point misses their parent, since they may
                // reach beyond its rectangle.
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

// Takes the nearest button at or above the graphic, so that a label inside a button presses it. A
// nearest button that is not interactable gives null; the search does not pass the click on to one
// further up.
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

// A button without a graphic of its own still counts as shown; one with a disabled graphic does
// not.
bool ControlShown(const UiButton& b) {
    const auto* g = b.Owner().Get<Graphic>();
    return b.interactable && b.Owner().ActiveInHierarchy() && (!g || g->enabled);
}
} // namespace

RectTransform::ScreenRect RectTransform::Layout(Vec2 screen) const {
    return LayoutOf(Owner(), screen).rect;
}

void Image::SetFillAmount(float amount) {
    fillAmount = Clamp01(amount);
}

void UiAnimation::Play() {
    // With no keys nothing plays, and Advance returns before it reads the front and back of an
    // empty list.
    playing = !keys.empty();
    time = 0.0f;
    auto& playingList = EngineCore::Get().Internals().playingAnimations;
    // Restarting an animation that is still listed must not add it again, or one pass would
    // advance it twice.
    if (playing && std::find(playingList.begin(), playingList.end(), this) == playingList.end()) {
        playingList.push_back(this);
    }
    // A step of zero applies the pose for time 0 now instead of at the next pass.
    Advance(0.0f);
}

void UiAnimation::Advance(float step) {
    if (!playing) {
        return;
    }
    time += step;
    // The first and last keys stand in when no neighbouring pair encloses the time. Past the end,
    // t is 1 and the last key's values are applied.
    const AnimationKey* a = &keys.front();
    const AnimationKey* b = &keys.back();
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        if (time >= keys[i].time && time <= keys[i + 1].time) {
            a = &keys[i];
            b = &keys[i + 1];
            break;
        }
    }
    const float span = b->time - a->time;
    // With keys at 0 and 0.5 and a time of 0.2, t is 0.4, so a scale going from 1 to 2 stands at
    // 1.4. Two keys at the same time have no span; t is then 1, which avoids dividing by zero.
    const float t =
        time >= keys.back().time ? 1.0f : (span > 0.0f ? (time - a->time) / span : 1.0f);
    GetTransform().SetLocalScale(Lerp(a->scale, b->scale, t));
    if (auto* g = Owner().Get<Graphic>()) {
        g->color.a = Lerp(a->alpha, b->alpha, t);
    }
    // Stops only after the last key's values are written, so a long step still ends on the exact
    // final pose.
    if (time >= keys.back().time) {
        playing = false;
    }
}

namespace Ui {
bool PointerOverElement() {
    return TopGraphicAt(Input::PointerPosition()) != nullptr;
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
        // Held as a Ref because the button may be gone by the time the pointer is released.
        pressedButton = Ref<UiButton>(ButtonOf(TopGraphicAt(in.pointerPosition)));
    }
    if (in.pointerReleased) {
        UiButton* released = ButtonOf(TopGraphicAt(in.pointerPosition));
        UiButton* pressed = pressedButton.Get();
        // Forgotten before the click is raised and whatever the release hits, so one press gives
        // at most one click.
        pressedButton = {};
        // Press and release must meet on the same button; sliding off before letting go cancels
        // the click. Testing for null first keeps two misses from counting as a match.
        if (released && released == pressed) {
            released->onClick.Invoke();
        }
    }
}

void EngineCore::Impl::AdvanceAnimations() {
    // By index: an animation's step may start another.
    for (size_t i = 0; i < playingAnimations.size(); ++i) {
        UiAnimation* a = playingAnimations[i];
        // Only the first animation of an object is the engine's to advance.
        if (a->Playing() && a->Owner().ActiveInHierarchy() && a->Owner().Get<UiAnimation>() == a) {
            a->Advance(a->unscaledTime ? unscaledStep : step);
        }
    }
    // Ended animations leave only after the loop, so the indexes hold while it runs. One on an
    // inactive object is still playing, so it stays listed and goes on from the same time later.
    std::erase_if(playingAnimations, [](const UiAnimation* a) { return !a->Playing(); });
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
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Answers with the centre, in window pixels, of the first shown button that has the binding, or
// nothing if there is none.
std::optional<Vec2> EngineCore::ControlPosition(std::string_view classDotOperation) const {
    for (const auto& o : objects) {
        const auto* b = o->Get<UiButton>();
        bool bound = false;
        if (b && ControlShown(*b)) {
            // Results are gathered with |= so that a later event without the binding cannot undo
            // an earlier match.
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

// Only the first active field with the binding is filled; false means that no field was changed.
bool EngineCore::EnterText(std::string_view classDotOperation, const std::string& text) {
    for (const auto& o : objects) {
        auto* field = o->Get<InputField>();
        if (field && o->ActiveInHierarchy() && field->onEndEdit.IsBoundTo(classDotOperation)) {
            // Set before EndEdit, so that the edit ends with the new text in place.
            field->text = text;
            field->EndEdit();
            return true;
        }
    }
    return false;
}

namespace {
std::map<std::string, SpriteImage, std::less<>>& SpriteTable() {
    // Made on first use, so sprites can be registered even while other static objects are being
    // set up.
    static std::map<std::string, SpriteImage, std::less<>> table;
    return table;
}
} // namespace

namespace Sprites {
void Register(const std::string& name, SpriteImage image) {
    // Registering a name again overwrites its image in place: a pointer got from Find stays valid
    // and shows the new image.
    SpriteTable()[name] = std::move(image);
}
const SpriteImage* Find(std::string_view name) {
    auto& table = SpriteTable();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}
} // namespace Sprites
