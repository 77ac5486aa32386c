#pragma once
// The files of the web build that it ships, and nothing else: the build's list (ship.list)
// names each with how it is cached; brotli and gzip copies sit beside them, made at build
// time. Everything is read once at start-up and answered from memory.
#include "server/HttpServer.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

class WebFiles {
public:
    // Nothing, with `error` set, when the list or a file it names cannot be read.
    static std::optional<WebFiles> Load(const std::filesystem::path& folder, std::string& error);

    // The answer for a GET or HEAD of `path` ("/" is the page), or nothing when the build does
    // not ship it.
    std::optional<HttpResponse> Answer(const HttpRequest& request) const;

private:
    struct Encoded {
        std::string bytes;
        std::string etag;
    };
    struct File {
        std::string type;
        bool immutable = false;
        Encoded identity;
        std::optional<Encoded> brotli;
        std::optional<Encoded> gzip;
    };
    std::map<std::string, File, std::less<>> files;
};
