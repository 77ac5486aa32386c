#pragma once
// libcurl, opened when the first transport is made rather than linked: it brings a TLS stack
// and a dozen libraries with it, which a game without a server should neither map nor load.
#include <curl/curl.h>

#include <string>

class CurlLibrary {
public:
    // The library, loaded once and kept to the end of the process; null, with `error` saying
    // why, when it cannot be loaded.
    static const CurlLibrary* Open(std::string& error);

    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

private:
    // False, with `error`, when the library or one of its functions is missing.
    bool Load(std::string& error);
};
