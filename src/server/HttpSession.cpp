#include "server/HttpSession.h"

#include <boost/asio/post.hpp>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// A connection closed with unread bytes is reset, and a reset may throw away the answer before
// the client reads it (a refused body still on its way): what the client still sends is read
// and dropped, for a while, before the close.
constexpr std::chrono::seconds kLinger{2};
constexpr size_t kDrainChunk = 16384;

// A bare answer the connection gives itself, before any handler saw the request.
HttpResponse Refusal(http::status status, const char* code, const char* message) {
    HttpResponse response{status, 11};
    response.set(http::field::content_type, "application/json");
    response.body() = std::string(R"({"error":")") + code + R"(","message":")" + message + "\"}";
    response.keep_alive(false);
    response.prepare_payload();
    return response;
}

} // namespace

HttpSession::HttpSession(tcp::socket socket, HttpContext& context)
    : stream(std::move(socket)), context(context) {
    beast::error_code ignored;
    address = stream.socket().remote_endpoint(ignored).address().to_string();
}

HttpSession::~HttpSession() {
    --context.connections;
}

void HttpSession::ReadHeader(bool first) {
    parser.emplace();
    parser->header_limit(static_cast<std::uint32_t>(context.config.headerBytes));
    // The whole header within its deadline: a request sent a byte at a time is cut off.
    stream.expires_after(first ? context.config.headerTime : context.config.idleTime);
    http::async_read_header(
        stream, buffer, *parser,
        [self = shared_from_this()](beast::error_code error, size_t) { self->OnHeader(error); });
}

void HttpSession::OnHeader(beast::error_code error) {
    if (error == http::error::header_limit) {
        Answer(Refusal(http::status::request_header_fields_too_large, "too_large",
                       "The request's header is too large."));
        return;
    }
    if (error) {
        // A timeout, a closed connection or a header that is not HTTP: nothing to answer.
        if (error != beast::error::timeout && error != http::error::end_of_stream &&
            error != asio::error::eof) {
            Answer(Refusal(http::status::bad_request, "bad_request", "Malformed request."));
        }
        return;
    }
    const size_t allowed = context.limit(parser->get());
    const auto declared = parser->content_length();
    if (declared && *declared > allowed) {
        Answer(Refusal(http::status::payload_too_large, "too_large",
                       "The request's body is too large."));
        return;
    }
    parser->body_limit(allowed);
    stream.expires_after(context.config.bodyTime);
    http::async_read(
        stream, buffer, *parser,
        [self = shared_from_this()](beast::error_code error, size_t) { self->OnBody(error); });
}

void HttpSession::OnBody(beast::error_code error) {
    if (error == http::error::body_limit) {
        Answer(Refusal(http::status::payload_too_large, "too_large",
                       "The request's body is too large."));
        return;
    }
    if (error) {
        if (error != beast::error::timeout) {
            Answer(Refusal(http::status::bad_request, "bad_request", "Malformed request."));
        }
        return;
    }
    stream.expires_never();
    request = parser->release();
    // The handler may wait on the database or a verifier: off the I/O threads.
    asio::post(context.work, [self = shared_from_this()] {
        HttpResponse response;
        try {
            response = self->context.handler(self->request, self->address);
        } catch (const std::exception&) {
            response = Refusal(http::status::internal_server_error, "internal",
                               "The server failed on this request.");
        }
        response.keep_alive(response.keep_alive() && self->request.keep_alive());
        asio::post(self->stream.get_executor(), [self, response = std::move(response)]() mutable {
            self->Answer(std::move(response));
        });
    });
}

void HttpSession::Answer(HttpResponse response) {
    this->response = std::move(response);
    stream.expires_after(context.config.writeTime);
    http::async_write(stream, this->response,
                      [self = shared_from_this()](beast::error_code error, size_t) {
                          if (error) {
                              return;
                          }
                          if (!self->response.keep_alive()) {
                              beast::error_code ignored;
                              self->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
                              self->stream.expires_after(kLinger);
                              self->Drain();
                              return;
                          }
                          self->ReadHeader(false);
                      });
}

void HttpSession::Drain() {
    buffer.consume(buffer.size());
    stream.async_read_some(buffer.prepare(kDrainChunk),
                           [self = shared_from_this()](beast::error_code error, size_t) {
                               if (!error) {
                                   self->Drain();
                               }
                           });
}
