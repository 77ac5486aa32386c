#pragma once
// The UI widget model: screen-space canvases, anchored rectangles, images, texts, buttons and
// input fields. Laid out by the engine without a renderer so that headless runs hit-test too.
#include "platform/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// An event whose handlers are bound in the scene: behaviour operations by name, or code.
class UiEvent {
public:
    void Bind(Behaviour& target, std::string operation);
    void Listen(std::function<void()> listener);
    void Clear();
    void Invoke() const;
    // True when bound to "Class.Operation" of a live behaviour.
    bool IsBoundTo(std::string_view classDotOperation) const;
    // "Class.Operation" of each live binding.
    std::vector<std::string> BindingNames() const;

private:
    struct Binding {
        Ref<Behaviour> target;
        std::string operation;
    };
    std::vector<Binding> bindings;
    // Shared so that a listener running can outlive a Clear of the list.
    std::vector<std::shared_ptr<const std::function<void()>>> listeners;
};

class TextEvent {
public:
    void Bind(Behaviour& target, std::string operation);
    void Clear();
    void Invoke(const std::string& text) const;
    bool IsBoundTo(std::string_view classDotOperation) const;

private:
    struct Binding {
        Ref<Behaviour> target;
        std::string operation;
    };
    std::vector<Binding> bindings;
};

// Root of a screen-space UI tree: a 1080 x 1920 reference resolution scaled to the window.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    // Higher draws on top.
    int sortOrder = 0;
    // Window pixels per canvas unit for a window of `screen` pixels.
    float ScaleFactor(Vec2 screen) const;
};

// Rectangle of a UI element, relative to its parent's rectangle (the canvas at the root).
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};

    struct ScreenRect {
        Vec2 min{0.0f};
        Vec2 max{0.0f};
        // Rotation about the rectangle's pivot, degrees (from the object's z angle).
        float angle = 0.0f;
        Vec2 pivot{0.0f};
        bool Contains(Vec2 p) const;
    };
    // Window-pixel rectangle for a window of `screen` pixels, scale of every parent included.
    ScreenRect Layout(Vec2 screen) const;
};

// Something the UI draws. Only active, enabled raycast targets catch the pointer.
class Graphic : public Component {
public:
    Color color{1.0f};
    bool enabled = true;
    bool raycastTarget = true;
    void SetAlpha(float alpha) { color.a = alpha; }
};

class Image : public Graphic {
public:
    // Sprite name, drawn by the backend; empty draws a plain rectangle.
    std::string sprite;
    // Horizontal fill from the left.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);
    // Rounded corners, in canvas units (a flat-style panel).
    float cornerRadius = 0.0f;

private:
    float fillAmount = 1.0f;
};

struct Mesh;
// A lit mesh drawn into its object's rectangle, fitted to the smaller side: a preview of a 3D
// shape inside a button. Never catches the pointer.
class MeshImage : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    Color color{1.0f};
    // The shape's own orientation: Euler angles in degrees, as for scene objects.
    Vec3 angles{0.0f};
    // Then a turn about the screen's horizontal axis, degrees; negative shows the top.
    float tilt = 0.0f;
    bool enabled = true;
};

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    // Canvas units.
    float fontSize = 60.0f;
    bool bold = false;
    TextAlign align = TextAlign::Center;
};

// Click = press and release over the same button. Its graphic is the Image on its object.
class UiButton : public Component {
public:
    bool interactable = true;
    UiEvent onClick;
};

class InputField : public Component {
public:
    std::string text;
    std::string placeholder;
    TextEvent onEndEdit;
    // Typing stops adding text at this many code points; 0 for no limit.
    size_t characterLimit = 0;
    ~InputField() override { SetPending(false); }
    // The end-of-edit event is raised in the frame's UI-event phase.
    void EndEdit() { SetPending(true); }
    bool EndEditPending() const { return endEditPending; }
    // Fields anywhere waiting for that phase: the engine looks for them only when there are any.
    static int PendingEdits() { return pendingEdits; }
    // Called by the engine in that phase.
    void RaiseEndEdit() {
        SetPending(false);
        onEndEdit.Invoke(text);
    }

private:
    void SetPending(bool pending) {
        pendingEdits += int(pending) - int(endEditPending);
        endEditPending = pending;
    }
    bool endEditPending = false;
    static inline int pendingEdits = 0;
};

// A widget's default animation, played on request: scale and opacity keyframes over time.
struct AnimationKey {
    float time = 0.0f;
    Vec3 scale{1.0f};
    float alpha = 1.0f;
};
class UiAnimation : public Component {
public:
    std::vector<AnimationKey> keys;
    bool unscaledTime = false;
    void Play();
    bool Playing() const { return playing; }
    // Advances by one step; called by the engine every frame.
    void Advance(float step);

private:
    bool playing = false;
    float time = 0.0f;
};

namespace Ui {
// True when the pointer is over an active, enabled raycast-target graphic.
bool PointerOverElement();
} // namespace Ui

// Sprite pictures by name: straight-alpha RGBA8 rows from the top. Images name them; the
// renderer uploads each once. Made in code at start-up.
struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
namespace Sprites {
void Register(const std::string& name, SpriteImage image);
// Null when no sprite has the name.
const SpriteImage* Find(std::string_view name);
} // namespace Sprites
