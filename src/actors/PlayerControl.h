#pragma once
#include "platform/Engine.h"
#include "platform/Math.h"

#include <memory>
#include <span>

class Material;
enum class SkinShape;
struct Mesh;

// The ball: rolls corner to corner for the whole run, tests each corner against the arrow, takes
// the colour of the glass ahead, and rolls into the wrong glass and shatters when a test fails.
class PlayerControl : public Behaviour {
public:
    const char* ClassName() const override { return "PlayerControl"; }
    int ExecutionOrder() const override { return -100; }
    std::span<const NamedOperation> Operations() const override;
    void OnCreate() override;
    void OnFrame() override;

    // A new run loop for this ball, not started; the caller starts it on this ball.
    Routine Go();
    void Run();
    // Once per shattered glass; stops growing from 14 on.
    void IncreaseSpeed();

    // World units per second.
    float speed = 7.5f;
    // Spin, degrees per second.
    float speedR = 540.0f;

private:
    // (0, h, 0): added to a road point to give the ball's centre over it.
    Vec3 startPoint{0.0f};
    Vec3 currentPos{0.0f};
    Vec3 targetPos{0.0f};
    bool currentType = true;
    bool isFirst = true;

public:
    // Set by a failed corner test and never cleared: a lost ball never rolls again.
    bool isGameover = false;
    // Corners are neither tested nor scored: the ball follows the path for ever.
    bool isTest = false;

    // Shared: its "_Color" is the ball's colour.
    std::shared_ptr<Material> playerMat;
    // Colours for glass type true and false.
    Color c1{1.0f};
    Color c2{1.0f};
    // Colour fade, seconds; the death roll overwrites it with the roll time.
    float duration = 0.3f;

    // Shapes of the skins 1..7 (the value under "Skin"); SkinTable names each index's shape.
    std::shared_ptr<const Mesh> newMeshCube;
    std::shared_ptr<const Mesh> newMeshCapsule;
    std::shared_ptr<const Mesh> newMeshSphere;
    std::shared_ptr<const Mesh> newMeshSpike;
    std::shared_ptr<const Mesh> newMeshThorus;
    std::shared_ptr<const Mesh> newMeshCylinder;
    std::shared_ptr<const Mesh> newMeshBucky;
    // The field above that holds the mesh of `shape`.
    std::shared_ptr<const Mesh>& MeshFor(SkinShape shape);

private:
    void CheckGameOver(Vec3 pStart, Vec3 pEnd);
    void HardChangeColor(bool isType1);
    Routine ChangeColor(bool isType1);
    Routine GoDie();
    void CheckMesh();
};
