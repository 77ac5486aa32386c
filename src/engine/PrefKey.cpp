#include "platform/PrefKey.h"

int32_t PrefKey::Get(int32_t fallback) const {
    const SavedPrefs& current = Prefs();
    if (&current != store || current.Shape() != shape) {
        store = &current;
        shape = current.Shape();
        slot = current.Slot(key);
    }
    return slot != nullptr ? *slot : fallback;
}
