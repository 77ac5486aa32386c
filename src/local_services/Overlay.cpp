/*
 * Takes the overlay's canvas down with it, if that still exists.
 */
#include "local_services/Overlay.h"

#include "platform/Engine.h"

Overlay::~Overlay() {
    if (Canvas* canvas = root.Get()) {
        Objects::Destroy(canvas->Owner());
    }
}
