#pragma once
// The rendering model: meshes, materials with named colour properties, renderers and the main
// camera. Backends draw it; the game only sets values.
#include "platform/Engine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mesh {
    std::string name;
    std::vector<Vec3> vertices;
    // Optional; flat meshes leave it empty and backends light them as facing the camera.
    std::vector<Vec3> normals;
    // Optional, one per vertex.
    std::vector<Color> colors;
    // Three indices a triangle.
    std::vector<uint32_t> triangles;
};

class Material {
public:
    Material() = default;
    explicit Material(std::string shader) : shader(std::move(shader)) {}

    const std::string& Shader() const { return shader; }
    void SetColor(std::string_view property, Color value);
    // Opaque white when the property was never set.
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;

private:
    struct Property {
        std::string name;
        Color value;
    };
    std::string shader;
    std::vector<Property> properties;
};

// Shader names of the four materials the game draws with.
namespace Shaders {
inline constexpr const char* Glass = "glass";   // "_TopColor", "_LeftColor", "_FrontColor"
inline constexpr const char* Ball = "ball";     // "_Color", lit
inline constexpr const char* Plain = "plain";   // "_Color", lit: roads and arrows
inline constexpr const char* Vertex = "vertex"; // unlit vertex colours: the backdrop
} // namespace Shaders

class MeshFilter : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
};

class MeshRenderer : public Component {
public:
    bool enabled = true;
    std::shared_ptr<Material> sharedMaterial;
    // Draw order bucket: lower first; the backdrop's bucket and below draw without depth.
    int queue = 0;
    static constexpr int backdropQueue = -100;

    // The renderer's own copy of its material, made on first request.
    Material& GetMaterial();
    // The material this renderer draws with (its own copy when it has one).
    const Material* DrawMaterial() const;

private:
    bool ownCopy = false;
};

// The main camera: orthographic, size = half the visible height, aspect = width / height.
class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    float aspect = 9.0f / 16.0f;
    float nearClip = -200.0f;
    float farClip = 400.0f;
    Color background{0.9f, 0.9f, 0.95f, 1.0f};
    // Height fog, in world y: below fogTop things fade into the backdrop behind them, and are
    // gone at fogBottom. Off while fogTop <= fogBottom.
    float fogTop = 0.0f;
    float fogBottom = 0.0f;

    ~Camera() override;
    static Camera* Main();
    // The main camera where the caller cannot go on without one: its absence fails loudly.
    static Camera& RequireMain();
    static void SetMain(Camera* camera);
    // Ray from the camera through a window pixel (origin bottom left).
    void ScreenRay(Vec2 pixel, Vec2 screen, Vec3& origin, Vec3& direction) const;
};

// Box collider in the object's own frame, for pointer rays.
class BoxCollider : public Component {
public:
    BoxCollider() : Component(kBoxCollider) {}
    Vec3 center{0.0f};
    Vec3 size{1.0f};
};
