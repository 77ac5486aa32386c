#include "engine/EngineImpl.h"

SceneObject::SceneObject(std::string name) : name(std::move(name)) {}

SceneObject::~SceneObject() {
    // Components go before the transform so that their destructors still see the object.
    components.clear();
}

void SceneObject::RefreshActivity() {
    const Transform* parent = transform.Parent();
    const bool now = activeSelf && (!parent || parent->Owner().activeInHierarchy);
    // The children's flags follow this one alone: unchanged, so are they.
    if (now == activeInHierarchy) {
        return;
    }
    activeInHierarchy = now;
    for (Transform* child : transform.Children()) {
        child->Owner().RefreshActivity();
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf == active) {
        return;
    }
    const bool wasActive = activeInHierarchy;
    activeSelf = active;
    RefreshActivity();
    if (wasActive != activeInHierarchy && !building) {
        EngineCore::Get().Internals().ActivationChanged(*this);
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    Component* raw = component.get();
    components.push_back(std::move(component));
    // A type asked for before may have an answer now.
    lookups.clear();
    auto& impl = EngineCore::Get().Internals();
    impl.ListByKind(*raw);
    Behaviour* behaviour = EngineAccess::AsBehaviour(raw);
    if (!behaviour) {
        return;
    }
    behaviour->sequence = ++impl.behaviourSequence;
    impl.ListSteps(*behaviour);
    if (!building && ActiveInHierarchy()) {
        impl.CreateAndEnable(*behaviour);
    }
}

namespace {
// Components mostly come to the newest objects, so the place is nearly always the end.
template <class T> void InCreationOrder(std::vector<T*>& list, Component& component) {
    const int64_t sequence = EngineAccess::Sequence(component.Owner());
    auto place = list.end();
    while (place != list.begin() && EngineAccess::Sequence((*(place - 1))->Owner()) > sequence) {
        --place;
    }
    list.insert(place, static_cast<T*>(&component));
}
} // namespace

void EngineCore::Impl::ListByKind(Component& component) {
    if (EngineAccess::IsKind(&component, Component::kBoxCollider)) {
        colliders.push_back(static_cast<BoxCollider*>(&component));
    }
    if (EngineAccess::IsKind(&component, Component::kMeshRenderer)) {
        InCreationOrder(meshRenderers, component);
    }
    if (EngineAccess::IsKind(&component, Component::kCanvas)) {
        InCreationOrder(canvases, component);
    }
    if (EngineAccess::IsKind(&component, Component::kInputField)) {
        InCreationOrder(inputFields, component);
    }
}

void EngineCore::Impl::CreateAndEnable(Behaviour& b) {
    if (EngineAccess::Destroying(b.Owner())) {
        return;
    }
    if (!EngineAccess::Created(b)) {
        EngineAccess::Created(b) = true;
        b.OnCreate();
    }
    if (EngineAccess::EnabledFlag(b) && !EngineAccess::EnabledCalled(b) &&
        b.Owner().ActiveInHierarchy()) {
        EngineAccess::EnabledCalled(b) = true;
        b.OnEnable();
    }
}

// Walks the part of the tree whose hierarchy activity follows `object`. Each step goes by the
// activity as it stands, not as it stood when the walk began: a step may turn it back, and the
// rest of the walk must then leave alone what the nested walk did.
void EngineCore::Impl::ActivationChanged(SceneObject& object) {
    if (!object.ActiveInHierarchy()) {
        StopRoutinesOf(object);
    }
    // By index: a creation step may attach more components to its own object.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Behaviour* b = EngineAccess::AsBehaviour(object.Components()[i].get());
        if (!b) {
            continue;
        }
        if (object.ActiveInHierarchy()) {
            CreateAndEnable(*b);
        } else if (EngineAccess::EnabledCalled(*b)) {
            EngineAccess::EnabledCalled(*b) = false;
            b->OnDisable();
        }
    }
    // The children as they stand now: a step may add children to this object or move them.
    const Transform& self = object.GetTransform();
    const size_t from = childWalk.size();
    childWalk.insert(childWalk.end(), self.Children().begin(), self.Children().end());
    const size_t to = childWalk.size();
    for (size_t i = from; i < to; ++i) {
        Transform* child = childWalk[i];
        if (child->Parent() == &self && child->Owner().ActiveSelf()) {
            ActivationChanged(child->Owner());
        }
    }
    childWalk.resize(from);
}
