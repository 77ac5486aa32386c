/*
 * Reads the same stored value as the base bar, "best".
 */
#include "screens/ProgressBar3.h"

const char* ProgressBar3::ShownKey() const {
    return "best";
}
