/*
 * Accepts connections and hands each to an HttpSession, which keeps itself alive through its
 * pending operations. The I/O threads all run one io_context, while handlers run on the separate
 * work pool. State holds what both sides share, and its members are ordered so that whatever a
 * session refers to outlives it. Start must succeed before connections are taken; Stop only
 * signals, and Wait does the joining.
 */
#include "server/HttpServer.h"

#include "server/HttpSession.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct HttpServer::State {
    // Before the I/O context: the sessions it still holds count down as it goes.
    std::atomic<size_t> connections{0};
    asio::thread_pool work;
    // Holds references to work and connections, so both are declared above it, and sessions refer
    // to it, so io comes below.
    HttpContext context;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::vector<std::thread> threads;

    State(Config config, BodyLimit limit, Handler handler)
        : work(static_cast<size_t>(config.handlerThreads)), context{std::move(config),
                                                                    std::move(limit),
                                                                    std::move(handler), work,
                                                                    connections} {}
};

namespace {

void Accept(HttpServer::State& state) {
    // Each socket gets its own strand, so one connection's handlers never overlap although several
    // threads run io.
    state.acceptor.async_accept(asio::make_strand(state.io), [&state](beast::error_code error,
                                                                      tcp::socket socket) {
        if (error == asio::error::operation_aborted) {
            return;
        }
        if (!error) {
            // The count includes the newcomer: with a limit of 10000 the 10001st is uncounted
            // again and its socket closes on leaving scope. For a connection that is kept, the
            // session's destructor does the decrement.
            if (++state.connections > state.context.config.maxConnections) {
                --state.connections;
            } else {
                std::make_shared<HttpSession>(std::move(socket), state.context)->ReadHeader(true);
            }
        }
        Accept(state);
    });
}

} // namespace

HttpServer::HttpServer(Config config, BodyLimit limit, Handler handler)
    : state(std::make_unique<State>(std::move(config), std::move(limit), std::move(handler))) {}

HttpServer::~HttpServer() {
    Stop();
    Wait();
}

void HttpServer::Start() {
    beast::error_code error;
    const auto address = asio::ip::make_address(state->context.config.host, error);
    if (error) {
        throw std::runtime_error("not an address: " + state->context.config.host);
    }
    const tcp::endpoint endpoint(address, state->context.config.port);
    state->acceptor.open(endpoint.protocol(), error);
    if (!error) {
        state->acceptor.set_option(asio::socket_base::reuse_address(true), error);
        state->acceptor.bind(endpoint, error);
    }
    if (!error) {
        state->acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        throw std::runtime_error("cannot listen on " + state->context.config.host + ":" +
                                 std::to_string(state->context.config.port) + ": " +
                                 error.message());
    }
    // Queued before the threads start, because run() returns at once when it has no work.
    Accept(*state);
    for (int i = 0; i < state->context.config.ioThreads; ++i) {
        state->threads.emplace_back([this] { state->io.run(); });
    }
}

uint16_t HttpServer::Port() const {
    beast::error_code error;
    // Asks the socket rather than the config, which may hold 0; without an open socket the result
    // is 0.
    return state->acceptor.local_endpoint(error).port();
}

void HttpServer::Wait() {
    for (std::thread& thread : state->threads) {
        // The destructor calls Wait again after an owner may have done so, and a thread can be
        // joined only once.
        if (thread.joinable()) {
            thread.join();
        }
    }
    state->work.join();
}

void HttpServer::Stop() {
    asio::post(state->io, [this] {
        beast::error_code ignored;
        state->acceptor.close(ignored);
    });
    state->io.stop();
}
