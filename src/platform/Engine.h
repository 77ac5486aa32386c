#pragma once
// Scene objects, components and behaviours: the engine's object model as the game sees it.
#include "platform/Behaviour.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Objects.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Template.h"
#include "platform/Transform.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>
