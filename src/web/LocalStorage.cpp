#include "web/LocalStorage.h"

#include <emscripten.h>

#include <cstdlib>

namespace {
// clang-format off
// Touching localStorage throws where the browser blocks it (storage off, some private modes).
EM_JS(int, JsStorageAvailable, (), {
    try {
        const probe = "hueroll.probe";
        localStorage.setItem(probe, "1");
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// A malloc'd copy of the item (the caller frees it), or 0 when there is none.
EM_JS(char*, JsStorageRead, (const char* name), {
    let text = null;
    try {
        text = localStorage.getItem(UTF8ToString(name));
    } catch (e) {
        return 0;
    }
    if (text === null) {
        return 0;
    }
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// 1 when stored; 0 when the browser refused (quota, blocked).
EM_JS(int, JsStorageWrite, (const char* name, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on
} // namespace

bool LocalStorage::Available() const {
    return JsStorageAvailable() != 0;
}

std::optional<std::string> LocalStorage::Read(std::string_view name) const {
    char* copy = JsStorageRead(std::string(name).c_str());
    if (copy == nullptr) {
        return std::nullopt;
    }
    std::string text(copy);
    std::free(copy);
    return text;
}

bool LocalStorage::Write(std::string_view name, std::string_view text) {
    return JsStorageWrite(std::string(name).c_str(), std::string(text).c_str()) != 0;
}
