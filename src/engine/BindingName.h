/*
 * Joins a class name and an operation with a dot, or tests a name against the pair without
 * building the string.
 */
#pragma once
// How controls and scripts name a binding: "Class.Operation".
#include "platform/Engine.h"

#include <string>
#include <string_view>

inline std::string BindingName(const Behaviour& b, const std::string& operation) {
    return std::string(b.ClassName()) + "." + operation;
}

inline bool BindingMatches(const Behaviour& b, const std::string& operation,
                           std::string_view classDotOp) {
    const std::string_view cls = b.ClassName();
    // The length is tested first, so the indexing below stays inside the view: "UIShaker.Reset"
    // needs 8 + 1 + 5 = 14 characters.
    return classDotOp.size() == cls.size() + 1 + operation.size() &&
           classDotOp.substr(0, cls.size()) == cls && classDotOp[cls.size()] == '.' &&
           classDotOp.substr(cls.size() + 1) == operation;
}
