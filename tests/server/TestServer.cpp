/*
 * Keeps a ServerApp running for as long as the object lives: the constructor starts it, and the
 * destructor stops it, waits for it and deletes its data folder.
 */
#include "server/TestServer.h"

#include "server/PlayerSecret.h"

#include <nlohmann/json.hpp>

ServerOptions TestServer::Options() {
    ServerOptions options;
    // With port 0 the system picks a free port, which Http() asks the app for.
    options.http.port = 0;
    options.http.handlerThreads = 8;
    options.http.headerTime = std::chrono::milliseconds(400);
    options.http.bodyTime = std::chrono::milliseconds(400);
    options.data =
        std::filesystem::temp_directory_path() / ("hueroll-server-" + PlayerSecret::NewId());
    options.limits.requestsPerAddress = 0;
    options.limits.playersPerAddress = 0;
    options.limits.scoresPerPlayer = 0;
    return options;
}

TestServer::TestServer(ServerOptions options) : options(std::move(options)) {
    // `this->` matters: the parameter of the same name has been moved from.
    app = std::make_unique<ServerApp>(this->options, checker);
    app->Start();
}

TestServer::~TestServer() {
    app->Stop();
    app->Wait();
    // The app is destroyed before the folder its store lives in is removed.
    app.reset();
    std::filesystem::remove_all(options.data);
}

TestPlayer TestServer::Register() const {
    const TestReply reply = Http().Send("POST", "/api/players");
    const auto json = nlohmann::json::parse(reply.body);
    return TestPlayer{json.at("id"), json.at("secret")};
}
