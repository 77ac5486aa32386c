/*
 * Rethrows the exception being handled so that its type selects the text.
 */
#include "engine/Thrown.h"

#include <exception>

std::string ThrownText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is no std::exception";
    }
}
