#pragma once
#include "platform/Component.h"
#include "platform/Mesh.h"

#include <memory>

// The mesh an object draws, shared between objects that look alike.
class MeshFilter : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
};
