/*
 * Copies the piece's height each frame, but only while its x and z exactly equal those saved on
 * the first frame.
 */
#include "effects/SinkWith.h"

void SinkWith::OnFirstFrame() {
    piece = findPiece();
    const Vec3 p = piece->Position();
    laidAt = Vec2(p.x, p.z);
}

void SinkWith::OnFrame() {
    const Vec3 p = piece->Position();
    if (Vec2(p.x, p.z) != laidAt) {
        return;
    }
    const Vec3 own = GetTransform().Position();
    GetTransform().SetPosition(Vec3(own.x, p.y, own.z));
}
