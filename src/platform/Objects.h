#pragma once
#include "platform/Math.h"

#include <string>
#include <string_view>

class SceneObject;
class Template;
class Transform;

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
