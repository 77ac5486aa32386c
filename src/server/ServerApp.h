#pragma once
// hueroll-server put together: the store, the web build's files and the API behind one port.
#include "server/HttpServer.h"
#include "server/LeaderboardApi.h"
#include "server/LeaderboardStore.h"
#include "server/RunChecker.h"
#include "server/ServerOptions.h"
#include "server/WebFiles.h"

#include <memory>
#include <optional>

class ServerApp {
public:
    // Throws std::runtime_error with one line when the store or the web files cannot be had.
    ServerApp(const ServerOptions& options, RunChecker& checker);

    void Start() { http->Start(); }
    uint16_t Port() const { return http->Port(); }
    void Stop() { http->Stop(); }
    void Wait() { http->Wait(); }

    // main() of the server and of its verifier processes.
    static int Main(int argc, char** argv);

private:
    HttpResponse Answer(const HttpRequest& request, const std::string& address);

    std::unique_ptr<LeaderboardStore> store;
    std::optional<WebFiles> web;
    std::unique_ptr<LeaderboardApi> api;
    std::unique_ptr<HttpServer> http;
};
