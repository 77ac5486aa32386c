#pragma once
#include "platform/Engine.h"

#include <span>

// Replaces the ball tagged "Player" with a copy of `playerclone` where it stood.
class skinner : public Behaviour {
public:
    const char* ClassName() const override { return "skinner"; }
    std::span<const NamedOperation> Operations() const override;

    void Klicken();

    Template playerclone;
    Vec3 playerPos{0.0f};
};
