#pragma once
#include <cstdint>
#include <memory>

class SceneObject;
class Transform;

class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Owner() const { return *owner; }
    Transform& GetTransform() const;
    // Expires when the component is destroyed: subscriptions and delayed calls hold it.
    std::weak_ptr<void> LifeToken() const { return life; }

    // The kinds the engine keeps in lists, so that its per-frame passes need not ask every
    // component for its type, and the UI's drawn kind, which look-ups find without a cast.
    enum Kind : uint8_t {
        kBehaviour = 1,
        kBoxCollider = 2,
        kMeshRenderer = 4,
        kCanvas = 8,
        kInputField = 16,
        kGraphic = 32
    };

protected:
    Component() = default;
    explicit Component(Kind kind) : kinds(kind) {}

private:
    friend class SceneObject;
    friend struct EngineAccess;
    SceneObject* owner = nullptr;
    std::shared_ptr<char> life = std::make_shared<char>(0);
    uint8_t kinds = 0;
};
