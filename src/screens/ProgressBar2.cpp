/*
 * Points the inherited bar at the stored "played" count.
 */
#include "screens/ProgressBar2.h"

const char* ProgressBar2::ShownKey() const {
    return "played";
}
