#pragma once
// Scene objects, components and behaviours: the engine's object model as the game sees it.
#include "platform/Math.h"
#include "platform/Routine.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class SceneObject;
class Behaviour;

// Position, rotation and scale of a scene object in the transform hierarchy.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return owner; }

    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) { localPosition = p; }
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat q);
    // Euler angles in degrees; the angles last set are read back as set.
    Vec3 LocalEulerAngles() const { return localEuler; }
    void SetLocalEulerAngles(Vec3 degrees);
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) { localScale = s; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    // Turns about `axis` given in the object's own frame.
    void Rotate(Vec3 axis, float degrees);

    glm::mat4 LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 TransformDirection(Vec3 local) const;

    Transform* Parent() const { return parent; }
    // Keeps the local values (the world placement follows the new parent).
    void SetParent(Transform* newParent);
    const std::vector<Transform*>& Children() const { return children; }

private:
    SceneObject& owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localEuler{0.0f};
    Vec3 localScale{1.0f};
};

class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Owner() const { return *owner; }
    Transform& GetTransform() const;
    // Expires when the component is destroyed: subscriptions and delayed calls hold it.
    std::weak_ptr<void> LifeToken() const { return life; }

protected:
    Component() = default;

private:
    friend class SceneObject;
    SceneObject* owner = nullptr;
    std::shared_ptr<char> life = std::make_shared<char>(0);
};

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

#define HUEROLL_OPERATION(Class, Op)                                                               \
    NamedOperation {                                                                               \
#Op, [](Behaviour & b) { static_cast<Class&>(b).Op(); }                                    \
    }
#define HUEROLL_TEXT_OPERATION(Class, Op)                                                          \
    TextOperation {                                                                                \
#Op, [](Behaviour & b, const std::string& text) { static_cast<Class&>(b).Op(text); }       \
    }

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
    // inactive; the returned handle then reports not running.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();
    // Calls the named operation after `seconds` of game time; an unknown name is a log line.
    void CallLater(std::string_view operation, float seconds);
    // Runs the named operation now; false (and a log line) when this class has none such.
    bool CallByName(std::string_view operation);
    bool CallByName(std::string_view operation, const std::string& text);

private:
    friend class SceneObject;
    friend struct EngineAccess;
    bool enabled = true;
    bool created = false;
    bool enabledCalled = false;
    bool firstFrameDone = false;
    int64_t sequence = 0;
};

// A recipe that builds an object tree with every value the scene set on it.
class Template {
public:
    using Recipe = std::function<SceneObject&(Transform* parent)>;
    Template() = default;
    explicit Template(Recipe recipe) : recipe(std::move(recipe)) {}
    explicit operator bool() const { return static_cast<bool>(recipe); }
    const Recipe& GetRecipe() const { return recipe; }

private:
    Recipe recipe;
};

class SceneObject {
public:
    std::string name;
    std::string tag;

    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool DestroyRequested() const { return destroyRequested; }

    template <class T, class... Args> T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T> T* Get() const {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> T* GetInChildren() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend struct EngineAccess;
    explicit SceneObject(std::string name);
    void Attach(std::unique_ptr<Component> component);

    Transform transform{*this};
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool destroyRequested = false;
    bool keepAcrossLoads = false;
    // Made inside a recipe or scene build whose creation steps have not run yet.
    bool building = false;
    int sceneIndex = -1;
    int64_t sequence = 0;
};

template <class T> T* SceneObject::GetInChildren() const {
    if (T* own = Get<T>()) {
        return own;
    }
    for (Transform* child : transform.Children()) {
        if (T* found = child->Owner().template GetInChildren<T>()) {
            return found;
        }
    }
    return nullptr;
}

// Creating, finding and destroying scene objects.
namespace Objects {
// A new empty object in the active scene, under `parent` when given. Inside a template recipe
// or a scene build, creation steps run when the whole tree is built.
SceneObject& Create(std::string name, Transform* parent = nullptr);
// Runs the recipe, then the creation steps of every behaviour it made, in execution order.
SceneObject& Spawn(const Template& from, Transform* parent = nullptr);
SceneObject& Spawn(const Template& from, Vec3 position, Quat rotation);
// Active objects only; the first made wins.
SceneObject* FindByName(std::string_view name);
SceneObject* FindWithTag(std::string_view tag);
// Destruction happens at the end of the frame.
void Destroy(SceneObject& object);
// The object (and its tree) survives scene loads.
void KeepAcrossLoads(SceneObject& object);
// Live scene objects, including inactive ones.
int Count();
} // namespace Objects

// Scenes registered by name and build index; loads happen at the start of the next frame.
namespace Scenes {
using Builder = std::function<void()>;
void Register(std::string name, Builder build);
void Load(std::string_view name);
void Load(int buildIndex);
int ActiveIndex();
std::string ActiveName();
} // namespace Scenes

// A reference to a component that reads empty once the component is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* target) : target(target), token(target ? target->LifeToken() : std::weak_ptr<void>()) {}
    T* Get() const { return token.expired() ? nullptr : target; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* target = nullptr;
    std::weak_ptr<void> token;
};
