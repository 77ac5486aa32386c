/*
 * Forwards GetTransform to the owning object, so owner must be set before the call.
 */
#include "platform/Component.h"

#include "platform/SceneObject.h"

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}
