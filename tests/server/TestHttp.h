#pragma once
// A blocking HTTP client for the server's tests.
#include <cstdint>
#include <map>
#include <string>

struct TestReply {
    int status = 0;
    std::map<std::string, std::string> headers;
    std::string body;
    // Header names are looked up in lower case.
    std::string Header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? "" : found->second;
    }
};

class TestHttp {
public:
    explicit TestHttp(uint16_t port) : port(port) {}
    // status 0 when the connection failed or closed before an answer.
    TestReply Send(const std::string& method, const std::string& target,
                   const std::string& body = "",
                   const std::map<std::string, std::string>& headers = {}) const;
    // Bytes as given, then whatever the server answers until it closes the connection
    // (`closed`) or `waitMs` pass.
    std::string Raw(const std::string& bytes, int waitMs, bool& closed) const;

private:
    uint16_t port = 0;
};
