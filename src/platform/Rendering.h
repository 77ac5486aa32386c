#pragma once
// The rendering model: meshes, materials with named colour properties, renderers and the main
// camera. Backends draw it; the game only sets values.
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
