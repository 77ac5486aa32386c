#pragma once
#include "platform/Component.h"
#include "platform/Routine.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class Behaviour;

// An operation of a behaviour that scenes, controls and delayed calls reach by its name.
struct NamedOperation {
    const char* name;
    void (*call)(Behaviour&);
};
// An operation that takes the text of an input field.
struct TextOperation {
    const char* name;
    void (*call)(Behaviour&, const std::string&);
};

// The class is a type name here, which cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define HUEROLL_OPERATION(Class, Op)                                                               \
    NamedOperation {                                                                               \
#Op, [](Behaviour & b) { static_cast<Class&>(b).Op(); }                                    \
    }
#define HUEROLL_TEXT_OPERATION(Class, Op)                                                          \
    TextOperation {                                                                                \
#Op, [](Behaviour & b, const std::string& text) { static_cast<Class&>(b).Op(text); }       \
    }
// NOLINTEND(bugprone-macro-parentheses)

// Game code attached to a scene object. The engine calls the steps below; see the frame
// driver for the order within a frame.
class Behaviour : public Component {
public:
    // The class name as controls and scripts spell it ("StartGameScript").
    virtual const char* ClassName() const = 0;
    // Lower runs first, in creation, enable, first-frame and per-frame steps.
    virtual int ExecutionOrder() const { return 0; }
    virtual std::span<const NamedOperation> Operations() const { return {}; }
    virtual std::span<const TextOperation> TextOperations() const { return {}; }
    // A behaviour that fires a click of its own for the button on its object (a press
    // animation that acts when it ends) names that event here, so that scripts and the
    // controls list find the button by the operation the click reaches.
    virtual const class UiEvent* ClickEvent() const { return nullptr; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Pointer over this object's collider, through a ray from the main camera.
    virtual void OnPointerEnter() {}
    virtual void OnPointerDown() {}
    virtual void OnPointerExit() {}

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Runs the routine's first step at once. Refused with a log line when the object is
    // inactive or being destroyed; the returned handle then reports not running.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();
    // Calls the named operation after `seconds` of game time; an unknown name is a log line.
    void CallLater(std::string_view operation, float seconds);
    // Runs the named operation now; false (and a log line) when this class has none such.
    bool CallByName(std::string_view operation);
    bool CallByName(std::string_view operation, const std::string& text);

    // The frame steps a class overrides: the engine's frame passes visit only the behaviours
    // that have something to do in them.
    enum Steps : uint8_t { kFirstFrameStep = 1, kFrameStep = 2 };
    template <class T> static constexpr uint8_t StepsOf() {
        using Empty = void (Behaviour::*)();
        return (std::is_same_v<decltype(&T::OnFirstFrame), Empty> ? 0 : kFirstFrameStep) |
               (std::is_same_v<decltype(&T::OnFrame), Empty> ? 0 : kFrameStep);
    }

protected:
    Behaviour() : Component(kBehaviour) {}

private:
    friend class SceneObject;
    friend struct EngineAccess;
    uint8_t steps = 0;
    bool enabled = true;
    bool created = false;
    bool enabledCalled = false;
    bool firstFrameDone = false;
    int64_t sequence = 0;
};
