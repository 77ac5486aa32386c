/*
 * Loads libcurl with dlopen at run time and fills a table of function pointers from it. Open runs
 * Load once per process and gives each caller the same outcome: the filled table, or null with the
 * reason.
 */
#include "online/CurlLibrary.h"

#include <dlfcn.h>

namespace {
constexpr const char* kFile = "libcurl.so.4";

template <typename Function> bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}
} // namespace

const CurlLibrary* CurlLibrary::Open(std::string& error) {
    // Both statics are set on the first call only, so a failed load is not tried again: later
    // callers get the same null and the same text. After a successful load `failure` is empty,
    // which clears the caller's `error`.
    static std::string failure;
    static const CurlLibrary* const loaded = [] {
        static CurlLibrary library;
        return library.Load(failure) ? &library : nullptr;
    }();
    error = failure;
    return loaded;
}

bool CurlLibrary::Load(std::string& error) {
    // Never closed: transports may live to the end of the process.
    void* library = dlopen(kFile, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        error = dlerror();
        return false;
    }
    const bool found = Find(library, "curl_global_init", globalInit) &&
                       Find(library, "curl_global_cleanup", globalCleanup) &&
                       Find(library, "curl_easy_init", easyInit) &&
                       Find(library, "curl_easy_setopt", easySetopt) &&
                       Find(library, "curl_easy_perform", easyPerform) &&
                       Find(library, "curl_easy_getinfo", easyGetinfo) &&
                       Find(library, "curl_easy_cleanup", easyCleanup) &&
                       Find(library, "curl_slist_append", slistAppend) &&
                       Find(library, "curl_slist_free_all", slistFreeAll);
    // The && chain stops at the first missing function, so dlerror still speaks of that lookup.
    if (!found) {
        error = std::string(kFile) + ": " + dlerror();
    }
    return found;
}
