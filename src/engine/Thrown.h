#pragma once
#include <string>

// What the exception being handled says: call it inside a catch block or a coroutine's
// unhandled_exception.
std::string ThrownText();
