/*
 * Caches the slot found for a key, a missing one included, and looks again only when the store or
 * its shape changes.
 */
#include "platform/PrefKey.h"

PrefKey::PrefKey(std::string_view key) : key(key) {}

int32_t PrefKey::Get(int32_t fallback) {
    const int32_t* found = Find();
    return found != nullptr ? *found : fallback;
}

const int32_t* PrefKey::Find() {
    const SavedPrefs& current = Prefs();
    if (&current != store || current.Shape() != shape) {
        store = &current;
        shape = current.Shape();
        slot = current.Slot(key);
    }
    return slot;
}
