#pragma once
// One HTTP connection: header, then body, each within its deadline and size; the handler on
// the work pool; the answer; again while the client keeps the connection alive.
#include "server/HttpServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>

#include <atomic>
#include <memory>
#include <optional>

// What every connection of one server shares.
struct HttpContext {
    HttpServer::Config config;
    HttpServer::BodyLimit limit;
    HttpServer::Handler handler;
    boost::asio::thread_pool& work;
    std::atomic<size_t>& connections;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, HttpContext& context);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // `first`: the connection is new (the header deadline), else kept alive (the idle one).
    void ReadHeader(bool first);

private:
    void OnHeader(boost::beast::error_code error);
    void OnBody(boost::beast::error_code error);
    void Answer(HttpResponse response);
    // After the last answer: reads what the client still sends until it closes or time is up.
    void Drain();

    boost::beast::tcp_stream stream;
    HttpContext& context;
    std::string address;
    boost::beast::flat_buffer buffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser;
    HttpRequest request;
    HttpResponse response;
};
