#pragma once
#include "platform/Engine.h"
#include "platform/Math.h"

#include <array>
#include <cstddef>

class Material;

// One glass pane. It carries both colour sets and paints its own material copy with one of them.
class BlockUnit : public Behaviour {
public:
    const char* ClassName() const override { return "BlockUnit"; }
    void OnCreate() override;

    // Set 1 for glass type true, set 2 for false.
    void SetColor(bool isType1);

    Color top1{1.0f};
    Color left1{1.0f};
    Color front1{1.0f};
    Color top2{1.0f};
    Color left2{1.0f};
    Color front2{1.0f};

private:
    // The renderer's own copy, taken at creation, so painting never touches another pane.
    Material* mat = nullptr;
    // Where the first painting put the three colours in it: later ones look no names up.
    std::array<size_t, 3> places{};
    bool painted = false;
};
