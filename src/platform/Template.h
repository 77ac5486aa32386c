#pragma once
#include <functional>
#include <utility>

class SceneObject;
class Transform;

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
