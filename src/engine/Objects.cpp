// Creating, finding and destroying objects; scene loads.
#include "engine/EngineImpl.h"
#include "platform/Log.h"

#include <algorithm>

namespace {
bool SurvivesLoads(const SceneObject& o) {
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
        if (EngineAccess::KeepAcrossLoads(t->Owner())) {
            return true;
        }
    }
    return false;
}

SceneObject* FindActive(std::string_view key, bool byTag) {
    for (const auto& o : EngineCore::Get().AllObjects()) {
        const std::string& value = byTag ? o->tag : o->name;
        if (value == key && o->ActiveInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}
} // namespace

bool EngineCore::Impl::BornDoomed(const Transform* parent) const {
    switch (unloading) {
    case Unloading::All:
        return true;
    case Unloading::Scene:
        return !parent || !SurvivesLoads(parent->Owner());
    case Unloading::None:
        break;
    }
    return parent && EngineAccess::Destroying(parent->Owner());
}

SceneObject& EngineCore::Impl::CreateObject(std::string name, Transform* parent) {
    SceneObject* raw = EngineAccess::NewObject(std::move(name));
    core.objects.emplace_back(raw);
    // It goes in the same pass and runs no step: it has none to balance.
    EngineAccess::Destroying(*raw) = BornDoomed(parent);
    EngineAccess::Sequence(*raw) = ++objectSequence;
    EngineAccess::SceneIndex(*raw) = buildingScene >= 0 ? buildingScene : activeScene;
    if (parent) {
        // A new object has nothing to enable or disable yet.
        EngineAccess::Reparent(raw->GetTransform(), parent);
    }
    if (buildDepth > 0) {
        EngineAccess::Building(*raw) = true;
        pending.push_back(raw);
    }
    return *raw;
}

void EngineCore::Impl::RunCreationSteps(std::vector<SceneObject*>& batch) {
    std::vector<Behaviour*> list;
    for (SceneObject* o : batch) {
        EngineAccess::Building(*o) = false;
        for (const auto& c : o->Components()) {
            if (auto* b = EngineAccess::AsBehaviour(c.get())) {
                list.push_back(b);
            }
        }
    }
    std::stable_sort(list.begin(), list.end(), RunsBefore);
    for (Behaviour* b : list) {
        if (b->Owner().ActiveInHierarchy() && !b->Owner().DestroyRequested()) {
            CreateAndEnable(*b);
        }
    }
}

void EngineCore::Impl::PerformSceneLoad() {
    if (pendingLoad < 0) {
        return;
    }
    const int next = pendingLoad;
    pendingLoad = -1;
    ++sceneLoads;
    doomed.clear();
    for (const auto& o : core.objects) {
        if (!SurvivesLoads(*o)) {
            doomed.push_back(o.get());
        }
    }
    DestroyObjects(doomed, Unloading::Scene);

    activeScene = next;
    buildingScene = next;
    BuildThenCreate([&] {
        scenes[size_t(next)].build();
        buildingScene = -1;
    });
}

void EngineCore::Impl::BuildThenCreate(const std::function<void()>& build) {
    ++buildDepth;
    const size_t mark = pending.size();
    build();
    --buildDepth;
    // Taken out first: creation steps may spawn, and their objects run in their own batch.
    std::vector<SceneObject*> batch(pending.begin() + long(mark), pending.end());
    pending.resize(mark);
    RunCreationSteps(batch);
}

void EngineCore::Impl::DestroyRequested() {
    if (destroyQueue.empty()) {
        return;
    }
    // Each requested object with its whole tree, marked as it is taken so that none comes twice.
    doomed.clear();
    for (SceneObject* o : destroyQueue) {
        if (!EngineAccess::Destroying(*o)) {
            EngineAccess::Destroying(*o) = true;
            doomed.push_back(o);
        }
    }
    destroyQueue.clear();
    for (size_t i = 0; i < doomed.size(); ++i) {
        for (Transform* child : doomed[i]->GetTransform().Children()) {
            if (!EngineAccess::Destroying(child->Owner())) {
                EngineAccess::Destroying(child->Owner()) = true;
                doomed.push_back(&child->Owner());
            }
        }
    }
    // In creation order, as the objects stand in the object list.
    std::sort(doomed.begin(), doomed.end(), [](SceneObject* a, SceneObject* b) {
        return EngineAccess::Sequence(*a) < EngineAccess::Sequence(*b);
    });
    DestroyObjects(doomed);
}

void EngineCore::Impl::RunDestroySteps(SceneObject& o) {
    // By index: a step may attach more components to its own object.
    for (size_t i = 0; i < o.Components().size(); ++i) {
        Behaviour* b = EngineAccess::AsBehaviour(o.Components()[i].get());
        if (!b || !EngineAccess::Created(*b)) {
            continue;
        }
        if (EngineAccess::EnabledCalled(*b)) {
            EngineAccess::EnabledCalled(*b) = false;
            b->OnDisable();
        }
        b->OnDestroy();
    }
}

void EngineCore::Impl::DestroyObjects(const std::vector<SceneObject*>& gone, Unloading pass) {
    if (gone.empty()) {
        return;
    }
    // Marked first: no destroy step may start a routine on any of them.
    for (SceneObject* o : gone) {
        EngineAccess::Destroying(*o) = true;
    }
    unloading = pass;
    for (SceneObject* o : gone) {
        StopRoutinesOf(*o);
        RunDestroySteps(*o);
    }
    // Routines a step managed to leave on them (through a routine it awaited) go too.
    for (SceneObject* o : gone) {
        StopRoutinesOf(*o);
    }
    unloading = Unloading::None;
    Forget();
    // Detach the trees from surviving parents, then let the objects go (with those the steps
    // made, which may have been moved under a survivor since).
    auto& objects = core.objects;
    dying.clear();
    for (auto& o : objects) {
        if (!EngineAccess::Destroying(*o)) {
            continue;
        }
        Transform* parent = o->GetTransform().Parent();
        if (parent && !EngineAccess::Destroying(parent->Owner())) {
            EngineAccess::Reparent(o->GetTransform(), nullptr);
        }
        dying.push_back(std::move(o));
    }
    // Out of the object list first: a component's destructor may still look at it.
    objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
    dying.clear();
    SweepRoutines();
}

// Drops every engine list's entries for objects about to go.
void EngineCore::Impl::Forget() {
    auto goneObject = [](SceneObject* o) { return EngineAccess::Destroying(*o); };
    if (hovered && goneObject(hovered)) {
        hovered = nullptr;
    }
    auto goneBehaviour = [&](Behaviour* b) { return goneObject(&b->Owner()); };
    std::erase_if(frameStepped, goneBehaviour);
    std::erase_if(firstFrameDue, goneBehaviour);
    std::erase_if(pending, goneObject);
    std::erase_if(destroyQueue, goneObject);
    auto goneComponent = [&](const Component* c) { return goneObject(&c->Owner()); };
    std::erase_if(colliders, goneComponent);
    std::erase_if(meshRenderers, goneComponent);
    std::erase_if(canvases, goneComponent);
    std::erase_if(inputFields, goneComponent);
    std::erase_if(playingAnimations, [&](UiAnimation* a) { return goneObject(&a->Owner()); });
}

namespace Objects {
SceneObject& Create(std::string name, Transform* parent) {
    return Core().CreateObject(std::move(name), parent);
}

SceneObject& Spawn(const Template& from, Transform* parent) {
    SceneObject* root = nullptr;
    Core().BuildThenCreate([&] { root = &from.GetRecipe()(parent); });
    return *root;
}

SceneObject& Spawn(const Template& from, Vec3 position, Quat rotation) {
    SceneObject* root = nullptr;
    Core().BuildThenCreate([&] {
        root = &from.GetRecipe()(nullptr);
        root->GetTransform().SetPosition(position);
        root->GetTransform().SetRotation(rotation);
    });
    return *root;
}

SceneObject* FindByName(std::string_view name) {
    return FindActive(name, false);
}
SceneObject* FindWithTag(std::string_view tag) {
    return FindActive(tag, true);
}

void Destroy(SceneObject& object) {
    if (!EngineAccess::DestroyRequested(object)) {
        EngineAccess::DestroyRequested(object) = true;
        Core().destroyQueue.push_back(&object);
    }
}

void KeepAcrossLoads(SceneObject& object) {
    EngineAccess::KeepAcrossLoads(object) = true;
}

int Count() {
    return int(EngineCore::Get().AllObjects().size());
}
} // namespace Objects

namespace Scenes {
void Register(std::string name, Builder build) {
    Core().scenes.push_back({std::move(name), std::move(build)});
}

void Load(std::string_view name) {
    auto& s = Core();
    for (size_t i = 0; i < s.scenes.size(); ++i) {
        if (s.scenes[i].name == name) {
            s.pendingLoad = int(i);
            return;
        }
    }
    Log::Write("no scene named '" + std::string(name) + "'");
}

void Load(int buildIndex) {
    auto& s = Core();
    if (buildIndex < 0 || size_t(buildIndex) >= s.scenes.size()) {
        Log::Write("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    s.pendingLoad = buildIndex;
}

int ActiveIndex() {
    return Core().activeScene;
}

std::string ActiveName() {
    auto& s = Core();
    return s.activeScene >= 0 ? s.scenes[size_t(s.activeScene)].name : std::string();
}
} // namespace Scenes
