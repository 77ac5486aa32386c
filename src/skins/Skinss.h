#pragma once
#include "platform/Engine.h"

#include <span>

// Replaces the ball tagged "Player" with a copy of `playerTemplate` where it stands.
class Skinss : public Behaviour {
public:
    const char* ClassName() const override { return "Skinss"; }
    std::span<const NamedOperation> Operations() const override;

    void test();

    Template playerTemplate;
};
