#pragma once
#include "platform/Component.h"
#include "platform/Transform.h"

#include <memory>
#include <string>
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
            if (auto* t = dynamic_cast<T*>(c.get())) {
                match = t;
                break;
            }
        }
        lookups.push_back({key, match});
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

    // One address per component type: the key of the look-up memory.
    template <class T> static constexpr char kTypeKey = 0;
    struct Found {
        const void* key;
        void* component;
    };

    Transform transform{*this};
    std::vector<std::unique_ptr<Component>> components;
    mutable std::vector<Found> lookups;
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
