// Any bytes as an HTTP request to the server: whatever the API and the shipped files make of
// it, the answer is never a failure of the server's own (500), and every refusal is JSON with
// an error code and a message.
#include "server/LeaderboardApi.h"
#include "server/WebFiles.h"

#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Judges runs by their first byte, so that the fuzzer reaches every branch after the check.
class ByteChecker : public RunChecker {
public:
    RunCheck Check(std::string_view link) override {
        RunCheck check;
        check.status = static_cast<RunCheck::Status>(link.empty() ? 0 : link[0] % 5);
        check.score = static_cast<int32_t>(link.size());
        check.hash = std::string(link.substr(0, 64));
        check.replay = std::string(link);
        check.message = "judged";
        return check;
    }
};

struct Server {
    std::filesystem::path folder;
    std::unique_ptr<LeaderboardStore> store;
    ByteChecker checker;
    std::unique_ptr<LeaderboardApi> api;
    std::optional<WebFiles> web;

    Server() {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        folder = base / ("hueroll-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "site");
        std::ofstream(folder / "site/ship.list") << "revalidate index.html\nimmutable a.1234.js\n";
        std::ofstream(folder / "site/index.html") << "<!doctype html>";
        std::ofstream(folder / "site/a.1234.js") << "0123456789";
        std::ofstream(folder / "site/a.1234.js.br") << "br";
        store = LeaderboardStore::Open("", folder);
        LeaderboardApi::Limits limits;
        limits.requestsPerAddress = 0;
        limits.playersPerAddress = 0;
        limits.scoresPerPlayer = 0;
        api =
            std::make_unique<LeaderboardApi>(*store, checker, limits, [] { return "2026-12-25"; });
        std::string error;
        web = WebFiles::Load(folder / "site", error);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server server;
    boost::beast::http::request_parser<boost::beast::http::string_body> parser;
    parser.eager(true);
    parser.body_limit(1 << 20);
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(data, size), error);
    if (error || !parser.is_done()) {
        return 0;
    }
    const HttpRequest& request = parser.get();
    const auto answer = server.api->Answer(request, "fuzz");
    if (answer) {
        if (answer->result_int() >= 500 && answer->result_int() != 503) {
            std::abort();
        }
        if (answer->result_int() >= 400) {
            const auto json = nlohmann::json::parse(answer->body(), nullptr, false);
            if (!json.is_object() || !json.contains("error") || !json.contains("message")) {
                std::abort();
            }
        }
        return 0;
    }
    server.web->Answer(request);
    return 0;
}
