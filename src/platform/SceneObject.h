#pragma once
#include "platform/Behaviour.h"
#include "platform/Component.h"
#include "platform/Transform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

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
    // Its own switch and every parent's.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);
    bool DestroyRequested() const { return destroyRequested; }
    // Expires when the object is destroyed: routines that animate it watch it.
    std::weak_ptr<void> LifeToken() const { return life; }

    template <class T, class... Args> T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            static_cast<Behaviour&>(ref).steps = Behaviour::StepsOf<T>();
        }
        Attach(std::move(component));
        return ref;
    }
    // The first component of type T. Each object remembers the answer per type, so that only
    // the first look-up after a component is added asks the components for their types.
    template <class T> T* Get() const {
        const void* key = &kTypeKey<T>;
        for (const Found& f : lookups) {
            if (f.key == key) {
                return static_cast<T*>(f.component);
            }
        }
        T* match = nullptr;
        for (const auto& c : components) {
            if (T* t = Match<T>(*c)) {
                match = t;
                break;
            }
        }
        lookups.Keep({key, match});
        return match;
    }
    template <class T> T* GetInChildren() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend struct EngineAccess;
    explicit SceneObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    // Brings the hierarchy flag of this object and its tree in line after a switch or a move.
    void RefreshActivity();

    // Final types and the kinds components carry are told without a cast: a UI object shown
    // for the first time mid-run is looked up in the frame that shows it.
    template <class T> static T* Match(Component& c) {
        if constexpr (std::is_final_v<T>) {
            return typeid(c) == typeid(T) ? static_cast<T*>(&c) : nullptr;
        } else if constexpr (requires { T::kKind; }) {
            return (c.kinds & T::kKind) != 0 ? static_cast<T*>(&c) : nullptr;
        } else {
            return dynamic_cast<T*>(&c);
        }
    }
    // One address per component type: the key of the look-up memory.
    template <class T> static constexpr char kTypeKey = 0;
    struct Found {
        const void* key;
        void* component;
    };
    // Kept in place, so that remembering allocates nothing; an object is asked for a handful of
    // types, and when all places are taken the oldest answer makes room.
    struct Lookups {
        std::array<Found, 8> found{};
        uint8_t count = 0;
        uint8_t next = 0;
        void clear() { count = next = 0; }
        void Keep(Found f) {
            if (count < found.size()) {
                found[count++] = f;
                return;
            }
            found[next] = f;
            next = uint8_t((next + 1) % found.size());
        }
        const Found* begin() const { return found.data(); }
        const Found* end() const { return found.data() + count; }
    };

    Transform transform{*this};
    std::vector<std::unique_ptr<Component>> components;
    mutable Lookups lookups;
    std::shared_ptr<char> life = std::make_shared<char>(0);
    bool activeSelf = true;
    // Kept as switches and parents change: the engine asks it for every behaviour every frame.
    bool activeInHierarchy = true;
    bool destroyRequested = false;
    // Its destroy steps are running: routines may no longer start on it.
    bool destroying = false;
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
