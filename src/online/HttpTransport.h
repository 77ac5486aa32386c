#pragma once
// How the online games service reaches its server: the desktop's libcurl worker, the page's
// fetch, or a test's stand-in. Nothing here blocks the caller, and nothing here reaches the
// engine from another thread: answers wait in the transport until the main thread polls it, so
// an engine reset in between (a replay watched from the board) loses none.
#include <functional>
#include <string>

struct HttpRequest {
    std::string method = "GET";
    // From the server's root: "/api/players".
    std::string path;
    // JSON; empty for none.
    std::string body;
    // The whole header value ("Bearer id:secret"); empty for none. Never logged.
    std::string authorization;
    // Sent this many seconds from now (a retry's back-off).
    double delay = 0.0;
};

struct HttpResponse {
    // 0 when no answer came (no server, no network, a timeout).
    int status = 0;
    std::string body;
    // Seconds the server asked to wait (Retry-After); 0 when it did not say.
    int retryAfter = 0;
};

class HttpTransport {
public:
    using Done = std::function<void(const HttpResponse&)>;
    virtual ~HttpTransport() = default;
    // `done` runs in a later Poll, and never once the transport has gone.
    virtual void Send(HttpRequest request, Done done) = 0;
    // Main thread, once a frame: runs the `done` of every answer that has come.
    virtual void Poll() = 0;
};
