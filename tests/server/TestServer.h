#pragma once
// A server in this process on a free loopback port, with a SQLite store in a fresh folder
// (or the PostgreSQL URL given) and the runs judged by a FakeChecker.
#include "server/FakeChecker.h"
#include "server/ServerApp.h"
#include "server/TestHttp.h"

#include <filesystem>
#include <memory>

struct TestPlayer {
    std::string id;
    std::string secret;
    std::map<std::string, std::string> Auth() const {
        return {{"Authorization", "Bearer " + id + ":" + secret}};
    }
};

class TestServer {
public:
    explicit TestServer(ServerOptions options = Options());
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Rate limits off, short deadlines, a fresh data folder.
    static ServerOptions Options();
    TestHttp Http() const { return TestHttp(app->Port()); }
    TestPlayer Register() const;

    FakeChecker checker;
    ServerOptions options;

private:
    std::unique_ptr<ServerApp> app;
};
