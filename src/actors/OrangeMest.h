#pragma once
#include "platform/Engine.h"
#include "platform/Math.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class Material;

// One shatter effect: twelve pieces in a 4 x 3 grid fly straight out of the centre in the
// effect's own plane and shrink to nothing; the effect then returns to the pool.
class OrangeMest : public Behaviour {
public:
    const char* ClassName() const override { return "OrangeMest"; }

    // Laid over a glass pane, with the pane's colours.
    void Boom(Transform& trans);
    // Laid over the ball, with the colours of `blockMat`. `isLeft`: the last roll went toward +Z.
    void PlayerBoom(bool isLeft, const Material* blockMat);

    // The pieces; entry 4r + c is row r (bottom to top), column c (left to right).
    std::vector<Transform*> listTrans;
    // Shared by every copy of the template: recolouring it recolours pieces still flying.
    std::shared_ptr<Material> boomMat;
    // Flight time of the pieces, seconds.
    float duration = 0.5f;
    // Piece speeds, units of the effect's own frame per second.
    float speedMin = 4.0f;
    float speedMax = 8.0f;
    // Local scale of a piece at the start of its flight.
    Vec3 scale{0.25f, 0.33f, 1.0f};
    // Euler angles of an effect turned to a pane that spans Z.
    Vec3 R{0.0f, 90.0f, 0.0f};

private:
    void Reset(const Material* blockMat);
    // Copies the three glass colours of `blockMat` into `boomMat`.
    void Paint(const Material& blockMat);
    Routine Fly();
    Routine WaitReturn();
    void SetBoom();

    // Where the first painting found the three colours in `boomMat`: later ones compare no
    // names there.
    std::array<size_t, 3> places{};
    bool painted = false;
};
