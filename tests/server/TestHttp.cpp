#include "server/TestHttp.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cctype>

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

TestReply TestHttp::Send(const std::string& method, const std::string& target,
                         const std::string& body,
                         const std::map<std::string, std::string>& headers) const {
    TestReply reply;
    try {
        boost::asio::io_context io;
        beast::tcp_stream stream(io);
        stream.expires_after(std::chrono::seconds(30));
        stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
        http::request<http::string_body> request{http::string_to_verb(method), target, 11};
        request.set(http::field::host, "127.0.0.1");
        for (const auto& [name, value] : headers) {
            request.set(name, value);
        }
        request.body() = body;
        // prepare_payload sets Content-Length, so an empty POST or PUT still states a length of 0,
        // while an empty GET carries none.
        if (!body.empty() || method == "POST" || method == "PUT") {
            request.prepare_payload();
        }
        http::write(stream, request);
        beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        parser.body_limit(64u << 20);
        if (method == "HEAD") {
            // A HEAD reply may state a length but sends no body; without this the parser would
            // wait for one.
            parser.skip(true);
        }
        http::read(stream, buffer, parser);
        const auto& response = parser.get();
        reply.status = static_cast<int>(response.result_int());
        for (const auto& field : response) {
            std::string name(field.name_string());
            // Names are stored in lower case, whatever the server sent. If a field comes twice,
            // the last value stays.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            reply.headers[name] = std::string(field.value());
        }
        reply.body = response.body();
    } catch (const std::exception&) {
        reply.status = 0;
    }
    return reply;
}

std::string TestHttp::Raw(const std::string& bytes, int waitMs, bool& closed) const {
    boost::asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    beast::error_code error;
    // A write error does not end the call: the server may have answered and closed before taking
    // in everything, and that answer is still read.
    boost::asio::write(stream.socket(), boost::asio::buffer(bytes), error);
    std::string answer;
    stream.expires_after(std::chrono::milliseconds(waitMs));
    char chunk[4096];
    for (;;) {
        const size_t n = stream.read_some(boost::asio::buffer(chunk), error);
        if (error) {
            closed = error != beast::error::timeout;
            break;
        }
        answer.append(chunk, n);
    }
    return answer;
}
