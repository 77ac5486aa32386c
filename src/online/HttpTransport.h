#pragma once
// How the online games service reaches its server: the desktop's libcurl worker, the page's
// fetch, or a test's stand-in. Nothing here blocks the caller.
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
    // `done` runs on the main thread at the start of a frame, and never once the transport
    // has gone.
    virtual void Send(HttpRequest request, Done done) = 0;
};
