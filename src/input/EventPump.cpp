/*
 * Drains SDL's event queue into the frame's InputState and runs the editing of input fields. Pump
 * clears the one-frame flags and stores the window sizes, then Handle turns each event into
 * pointer, key or text changes using those sizes. A pointer press also moves the text focus: the
 * field under it becomes the one that later text and key events change. The tracked finger and the
 * edited field outlive a single Pump, so a touch or an edit can span many frames.
 */
#include "input/EventPump.h"

#include "platform/App.h"

#include <algorithm>
#include <string_view>

namespace {
bool IsBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK;
}

bool IsBackgroundEvent(const SDL_Event& event) {
    return event.type == SDL_APP_WILLENTERBACKGROUND ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MINIMIZED);
}

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte letter
// such as C3 A9 counts once.
size_t CodePoints(std::string_view text) {
    size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return count;
}

// Adds typed UTF-8 text up to the field's limit, whole code points only, without control
// characters.
void AppendTyped(InputField& field, std::string_view typed) {
    // A limit of 0 means no limit: the byte count is at least the number of code points, so room
    // cannot run out. The min keeps the unsigned subtraction from wrapping when the text is
    // already longer than its limit.
    size_t room =
        field.characterLimit == 0
            ? typed.size()
            : field.characterLimit - std::min(field.characterLimit, CodePoints(field.text));
    size_t i = 0;
    while (i < typed.size()) {
        // Extends over the continuation bytes so that a character is added or left out whole.
        size_t length = 1;
        while (i + length < typed.size() &&
               (static_cast<unsigned char>(typed[i + length]) & 0xC0u) == 0x80u) {
            ++length;
        }
        const auto lead = static_cast<unsigned char>(typed[i]);
        // A skipped control character uses up no room. Lead bytes of multi-byte characters are
        // above 0x7F and pass.
        if (lead >= 0x20u && lead != 0x7Fu) {
            if (room == 0) {
                return;
            }
            field.text.append(typed.substr(i, length));
            --room;
        }
        i += length;
    }
}

// Drops the last UTF-8 code point.
void PopCodePoint(std::string& text) {
    // Continuation bytes come off the end first; the loop stops once it has removed the byte that
    // starts the character.
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0u) != 0x80u) {
            return;
        }
    }
}
} // namespace

void EventPump::PrepareHints() {
    // Touches arrive as finger events only; SDL must not also fake mouse clicks from them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse as well: a mouse click must not also arrive as a finger press.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The Android back key comes as SDLK_AC_BACK instead of ending the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

bool EventPump::IsForeground(const SDL_Event& event) {
    if (event.type == SDL_APP_DIDENTERFOREGROUND || event.type == SDL_APP_WILLENTERFOREGROUND) {
        return true;
    }
    if (event.type != SDL_WINDOWEVENT) {
        return false;
    }
    const auto e = event.window.event;
    return e == SDL_WINDOWEVENT_RESTORED || e == SDL_WINDOWEVENT_MAXIMIZED ||
           e == SDL_WINDOWEVENT_SHOWN;
}

EventPump::Outcome EventPump::Pump(InputState& input, Vec2 drawable, Vec2 window) {
    // Only the one-frame flags are cleared. pointerHeld and pointerPosition carry over, since a
    // held pointer may send no event in a frame.
    input.pointerPressed = false;
    input.pointerReleased = false;
    input.backPressed = false;
    input.screenSize = drawable;
    drawableSize = drawable;
    // A window 800 units wide with 1600 pixels gives a scale of 2. A zero window size falls back
    // to 1 instead of dividing by zero.
    windowScale = Vec2(window.x > 0.0f ? drawable.x / window.x : 1.0f,
                       window.y > 0.0f ? drawable.y / window.y : 1.0f);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (Handle(event, input)) {
            return Outcome::Background;
        }
    }
    return Outcome::Continue;
}

bool EventPump::Handle(const SDL_Event& event, InputState& input) {
    // Window units to pixels, flipped so that y grows upward from the bottom edge.
    auto mouseAt = [this](int x, int y) {
        // With a scale of 2 and a drawable 1000 pixels high, a mouse y of 100 becomes 1000 - 200 =
        // 800.
        return Vec2(float(x) * windowScale.x, drawableSize.y - float(y) * windowScale.y);
    };
    // SDL gives finger positions as fractions of the window, so they scale by the drawable size
    // and not by windowScale.
    auto fingerAt = [this](const SDL_TouchFingerEvent& f) {
        return Vec2(f.x * drawableSize.x, (1.0f - f.y) * drawableSize.y);
    };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            PointerDown(input, mouseAt(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            PointerUp(input, mouseAt(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        // While a finger is tracked, the mouse may not pull the pointer away from it.
        if (event.motion.which != SDL_TOUCH_MOUSEID && !finger) {
            input.pointerPosition = mouseAt(event.motion.x, event.motion.y);
        }
        break;
    case SDL_FINGERDOWN:
        // Only the first finger down is the primary pointer.
        if (!finger) {
            finger = event.tfinger.fingerId;
            PointerDown(input, fingerAt(event.tfinger));
        }
        break;
    case SDL_FINGERMOTION:
        // An empty optional equals no finger id, so motion is ignored when no finger is tracked.
        if (finger == event.tfinger.fingerId) {
            input.pointerPosition = fingerAt(event.tfinger);
        }
        break;
    case SDL_FINGERUP:
        if (finger == event.tfinger.fingerId) {
            // Frees the slot for the next finger to come down. Another finger already resting on
            // the screen does not take over.
            finger.reset();
            PointerUp(input, fingerAt(event.tfinger));
        }
        break;
    case SDL_KEYDOWN:
        KeyDown(event.key, input);
        break;
    case SDL_TEXTINPUT:
        if (InputField* field = editing.Get()) {
            AppendTyped(*field, event.text.text);
        }
        break;
    case SDL_QUIT:
        App::Quit();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            App::Quit();
        }
        break;
    default:
        break;
    }
    return IsBackgroundEvent(event);
}

void EventPump::PointerDown(InputState& input, Vec2 position) {
    input.pointerPressed = true;
    input.pointerHeld = true;
    input.pointerPosition = position;
    FocusFieldAt(position);
}

void EventPump::PointerUp(InputState& input, Vec2 position) {
    input.pointerReleased = true;
    input.pointerHeld = false;
    input.pointerPosition = position;
}

void EventPump::KeyDown(const SDL_KeyboardEvent& key, InputState& input) {
    InputField* field = editing.Get();
    // Tested before the game's back key, so during an edit the key cancels and backPressed stays
    // unset. EndEdit is not called on this path, unlike in EndEditing.
    if (field != nullptr && IsBackKey(key.keysym.sym)) {
        // Leaves the edit as if it never began; the key is not also the game's back key.
        field->text = textBeforeEdit;
        editing = {};
        SDL_StopTextInput();
        return;
    }
    // Auto-repeats are left out: a key held down counts as one back press, and holding it after
    // cancelling an edit does not go on to trigger back.
    if (key.repeat == 0 && IsBackKey(key.keysym.sym)) {
        input.backPressed = true;
        return;
    }
    if (field == nullptr) {
        return;
    }
    if (key.keysym.sym == SDLK_BACKSPACE) {
        PopCodePoint(field->text);
    } else if (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) {
        EndEditing();
    }
}

void EventPump::FocusFieldAt(Vec2 position) {
    // The loop has no early exit, so where several fields lie under the point the last in the list
    // wins.
    InputField* hit = nullptr;
    for (InputField* field : EngineCore::Get().InputFields()) {
        const SceneObject& object = field->Owner();
        if (object.Get<InputField>() == field && object.Get<RectTransform>() != nullptr &&
            object.ActiveInHierarchy() &&
            Ui::TouchTarget(object, drawableSize).Contains(position)) {
            hit = field;
        }
    }
    // A press on the field already being edited keeps the edit going, and textBeforeEdit keeps the
    // text from its start.
    if (hit == editing.Get()) {
        return;
    }
    // The old edit must end first: EndEditing stops SDL text input, which would switch it off for
    // the new field if done later.
    EndEditing();
    if (hit != nullptr) {
        editing = Ref<InputField>(hit);
        textBeforeEdit = hit->text;
        SDL_StartTextInput();
    }
}

void EventPump::EndEditing() {
    InputField* field = editing.Get();
    // Cleared before EndEdit is called, so no field counts as edited while that runs. If the field
    // is gone, only text input is stopped.
    editing = {};
    SDL_StopTextInput();
    if (field != nullptr) {
        field->EndEdit();
    }
}
