#pragma once
// HTTP/1.1 on one loopback or public port, over Boost.Beast: every connection reads its
// header and its body each within a deadline and a size limit, and the handler runs on a
// pool of threads so that a slow database call or a verification holds no connection's I/O.
#include <boost/beast/http.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

class HttpServer {
public:
    struct Config {
        std::string host = "127.0.0.1";
        // 0 picks a free port (Port() tells which).
        uint16_t port = 8080;
        int ioThreads = 4;
        int handlerThreads = 32;
        std::chrono::milliseconds headerTime{10000};
        std::chrono::milliseconds bodyTime{20000};
        std::chrono::milliseconds writeTime{60000};
        // A keep-alive connection with no new request is closed after this.
        std::chrono::milliseconds idleTime{30000};
        size_t headerBytes = size_t{16} * 1024;
        size_t maxConnections = 10000;
    };
    // The largest body a request with this header may send (0: none).
    using BodyLimit = std::function<size_t(const HttpRequest& header)>;
    // Makes the answer; `address` is the peer's IP address.
    using Handler =
        std::function<HttpResponse(const HttpRequest& request, const std::string& address)>;

    HttpServer(Config config, BodyLimit limit, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Throws std::runtime_error when the address cannot be bound.
    void Start();
    uint16_t Port() const;
    // Blocks until Stop() (from another thread or a signal handler's thread).
    void Wait();
    void Stop();

    // The acceptor, the I/O threads and the work pool (HttpServer.cpp).
    struct State;

private:
    std::unique_ptr<State> state;
};
