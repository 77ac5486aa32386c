// Creating, finding and destroying objects; scene loads.
#include "engine/EngineImpl.h"
#include "platform/Log.h"

#include <algorithm>
#include <unordered_set>

namespace {
EngineCore::Impl& Core() {
    return EngineCore::Get().Internals();
}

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

SceneObject& EngineCore::Impl::CreateObject(std::string name, Transform* parent) {
    SceneObject* raw = EngineAccess::NewObject(std::move(name));
    core.objects.emplace_back(raw);
    EngineAccess::Sequence(*raw) = ++objectSequence;
    EngineAccess::SceneIndex(*raw) = buildingScene >= 0 ? buildingScene : activeScene;
    if (parent) {
        raw->GetTransform().SetParent(parent);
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
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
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
    std::vector<SceneObject*> doomed;
    for (const auto& o : core.objects) {
        if (!SurvivesLoads(*o)) {
            doomed.push_back(o.get());
        }
    }
    DestroyObjects(doomed);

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
    std::vector<SceneObject*> doomed;
    for (const auto& o : core.objects) {
        for (const Transform* t = &o->GetTransform(); t; t = t->Parent()) {
            if (t->Owner().DestroyRequested()) {
                doomed.push_back(o.get());
                break;
            }
        }
    }
    if (!doomed.empty()) {
        DestroyObjects(doomed);
    }
}

void EngineCore::Impl::DestroyObjects(const std::vector<SceneObject*>& doomed) {
    if (doomed.empty()) {
        return;
    }
    std::unordered_set<SceneObject*> set(doomed.begin(), doomed.end());
    for (SceneObject* o : doomed) {
        StopRoutinesOf(*o);
        for (const auto& c : o->Components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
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
    if (hovered && set.count(hovered)) {
        hovered = nullptr;
    }
    behaviours.erase(std::remove_if(behaviours.begin(), behaviours.end(),
                                    [&](Behaviour* b) { return set.count(&b->Owner()) > 0; }),
                     behaviours.end());
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&](SceneObject* o) { return set.count(o) > 0; }),
                  pending.end());
    // Detach the trees from surviving parents, then let the objects go.
    for (SceneObject* o : doomed) {
        Transform* parent = o->GetTransform().Parent();
        if (parent && !set.count(&parent->Owner())) {
            o->GetTransform().SetParent(nullptr);
        }
    }
    auto& objects = core.objects;
    std::vector<std::unique_ptr<SceneObject>> dying;
    for (auto& o : objects) {
        if (set.count(o.get())) {
            dying.push_back(std::move(o));
        }
    }
    objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
    dying.clear();
    SweepRoutines();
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
    EngineAccess::DestroyRequested(object) = true;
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
