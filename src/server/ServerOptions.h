#pragma once
// hueroll-server's command line.
#include "server/HttpServer.h"
#include "server/LeaderboardApi.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct ServerOptions {
    // Address, port, threads and the request deadlines.
    HttpServer::Config http;
    // The web build's shipped files (build/web/site); none: the API only.
    std::filesystem::path web;
    std::filesystem::path data;
    // postgresql://... ; empty: SQLite in `data`.
    std::string database;
    std::filesystem::path settings;
    int verifiers = 0;
    int verifySeconds = 20;
    LeaderboardApi::Limits limits;
    // Internal: this process is one of the server's verifiers.
    bool verifyWorker = false;
    bool help = false;

    static const char* Usage();
    // The options, or nothing with `error` set to one line.
    static std::optional<ServerOptions> Parse(int argc, char** argv, std::string& error);
};
