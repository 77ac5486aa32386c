/*
 * Answers web requests from files held in memory, each in up to three codings. Load fills the map
 * once, keyed by the listed name with a leading slash, and computes the ETags there, so that
 * Answer hashes nothing. Answer picks the coding first, because the tag, the If-None-Match and
 * If-Range tests and the byte offsets all refer to the chosen bytes. It then settles the status in
 * order: 304, 416, then 206 or 200.
 */
#include "server/WebFiles.h"

#include "server/HexDigest.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace http = boost::beast::http;

namespace {

// Looked up by the last extension exactly as written; a type not listed here is sent as
// application/octet-stream.
const std::map<std::string, std::string, std::less<>> kTypes = {
    {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},   {".wasm", "application/wasm"},
    {".data", "application/octet-stream"}, {".png", "image/png"},
    {".json", "application/json"},         {".webmanifest", "application/manifest+json"},
};

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    // An empty file inserts nothing and sets the stream's failbit, yet the result is still an
    // empty string: only a file that cannot be opened gives nullopt.
    out << in.rdbuf();
    return out.str();
}

// The quotes are part of the ETag syntax. The suffix keeps the codings of one file apart, though
// they share the 24 digits taken from the uncompressed bytes.
std::string Tag(const std::string& bytes, const char* coding) {
    return "\"" + HexDigest::Sha256(bytes).substr(0, 24) + coding + "\"";
}

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    // Blank text has to leave here: substr would throw on a start of npos.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether Accept-Encoding offers `coding` with a weight above zero.
bool Accepts(std::string_view header, std::string_view coding) {
    while (!header.empty()) {
        const size_t comma = header.find(',');
        const std::string_view item = header.substr(0, comma);
        // The header is shortened before the item is tested, so that the continue below moves on
        // to the next item and the loop ends.
        header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
        const size_t semi = item.find(';');
        if (Trim(item.substr(0, semi)) != coding) {
            continue;
        }
        if (semi == std::string_view::npos) {
            return true;
        }
        const std::string_view weight = Trim(item.substr(semi + 1));
        // The first item that names the coding decides. "q=0" and "q=0.000" contain nothing but
        // the listed characters and refuse; "q=0.5" also has a 5 and accepts.
        return !(weight.starts_with("q=0") &&
                 weight.find_first_not_of("q=0.") == std::string_view::npos);
    }
    return false;
}

// Both ends are inclusive, as in the header: first 0 and last 99 are 100 bytes.
struct ByteRange {
    size_t first = 0;
    size_t last = 0;
};

// One "bytes=a-b", "bytes=a-" or "bytes=-n" range of `size` bytes. Several ranges, or a
// header that is not a byte range, are ignored (the whole file is sent), as HTTP allows;
// `unsatisfiable` is set for a range that lies past the end.
std::optional<ByteRange> RangeOf(std::string_view header, size_t size, bool& unsatisfiable) {
    unsatisfiable = false;
    if (!header.starts_with("bytes=") || header.find(',') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view bounds = Trim(header.substr(6));
    const size_t dash = bounds.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view from = bounds.substr(0, dash);
    const std::string_view to = bounds.substr(dash + 1);
    auto number = [](std::string_view text, size_t& value) {
        const auto end = text.data() + text.size();
        const auto [at, error] = std::from_chars(text.data(), end, value);
        // The whole text must be a number: "12x", empty text and a value too large for size_t all
        // fail.
        return error == std::errc{} && at == end;
    };
    size_t a = 0;
    size_t b = 0;
    if (from.empty()) {
        if (!number(to, b) || b == 0) {
            unsatisfiable = b == 0 && !to.empty();
            return std::nullopt;
        }
        // The last n bytes: "bytes=-50" of 200 gives 150 to 199, and "bytes=-500" is cut to 0 to
        // 199. For an empty file size - 1 would wrap round, so it has no range.
        return size == 0 ? std::nullopt
                         : std::optional(ByteRange{size - std::min(b, size), size - 1});
    }
    // An end before the start, as in "bytes=9-3", makes the header invalid rather than
    // unsatisfiable, so the whole file is sent.
    if (!number(from, a) || (!to.empty() && (!number(to, b) || b < a))) {
        return std::nullopt;
    }
    // This also catches every start in an empty file, so size - 1 below cannot wrap.
    if (a >= size) {
        unsatisfiable = true;
        return std::nullopt;
    }
    // An end past the file is cut back: "bytes=100-999" of 200 gives 100 to 199.
    return ByteRange{a, to.empty() ? size - 1 : std::min(b, size - 1)};
}

} // namespace

std::optional<WebFiles> WebFiles::Load(const std::filesystem::path& folder, std::string& error) {
    const auto list = ReadWhole(folder / "ship.list");
    if (!list) {
        error = (folder / "ship.list").string() + " cannot be read: build the web target first";
        return std::nullopt;
    }
    WebFiles web;
    std::istringstream lines(*list);
    std::string cache;
    std::string name;
    // Each line: "immutable NAME" or "revalidate NAME".
    while (lines >> cache >> name) {
        const std::filesystem::path path = folder / name;
        auto bytes = ReadWhole(path);
        // One entry that is unreadable or contains ".." fails the whole load, not just that file.
        if (!bytes || name.find("..") != std::string::npos) {
            error = path.string() + " is on the list but cannot be read";
            return std::nullopt;
        }
        File file;
        const auto type = kTypes.find(path.extension().string());
        file.type = type == kTypes.end() ? "application/octet-stream" : type->second;
        file.immutable = cache == "immutable";
        file.identity = {std::move(*bytes), ""};
        file.identity.etag = Tag(file.identity.bytes, "");
        // The compressed copies are optional: without one the field stays empty and Answer passes
        // over that coding.
        if (auto br = ReadWhole(folder / (name + ".br"))) {
            file.brotli = Encoded{std::move(*br), Tag(file.identity.bytes, "-br")};
        }
        if (auto gz = ReadWhole(folder / (name + ".gz"))) {
            file.gzip = Encoded{std::move(*gz), Tag(file.identity.bytes, "-gz")};
        }
        web.files.emplace("/" + name, std::move(file));
    }
    // Answer maps "/" to this entry, so a build without it would have no start page.
    if (!web.files.contains("/index.html")) {
        error = (folder / "ship.list").string() + " does not name index.html";
        return std::nullopt;
    }
    return web;
}

std::optional<HttpResponse> WebFiles::Answer(const HttpRequest& request) const {
    std::string_view target = request.target();
    // The query plays no part in the lookup; without a '?' find gives npos and substr keeps the
    // whole target.
    target = target.substr(0, target.find('?'));
    if (target == "/") {
        target = "/index.html";
    }
    const auto found = files.find(target);
    if (found == files.end()) {
        return std::nullopt;
    }
    const File& file = found->second;
    const std::string_view accept = request[http::field::accept_encoding];
    // Points into the map entry, which stays put because nothing changes the map after Load.
    const Encoded* chosen = &file.identity;
    const char* coding = nullptr;
    // Brotli wins whenever both are accepted; the weights are not compared with each other.
    if (file.brotli && Accepts(accept, "br")) {
        chosen = &*file.brotli;
        coding = "br";
    } else if (file.gzip && Accepts(accept, "gzip")) {
        chosen = &*file.gzip;
        coding = "gzip";
    }
    HttpResponse response{http::status::ok, request.version()};
    response.set(http::field::content_type, file.type);
    response.set(http::field::etag, chosen->etag);
    // Sent with the uncompressed form too, so that a shared cache does not hand one client's
    // coding to another.
    response.set(http::field::vary, "Accept-Encoding");
    response.set(http::field::accept_ranges, "bytes");
    // Immutable files may be kept for a year (31536000 s) without asking. "no-cache" still allows
    // storing, but the copy must be checked by its ETag before each use.
    response.set(http::field::cache_control,
                 file.immutable ? "public, max-age=31536000, immutable" : "no-cache");
    if (coding) {
        response.set(http::field::content_encoding, coding);
    }
    const std::string_view match = request[http::field::if_none_match];
    // The substring search finds the tag within a list of several and behind a weak "W/" prefix.
    if (!match.empty() && (match == chosen->etag || match == "*" ||
                           match.find(chosen->etag) != std::string_view::npos)) {
        response.result(http::status::not_modified);
        return response;
    }
    const std::string& bytes = chosen->bytes;
    const std::string_view ifRange = request[http::field::if_range];
    bool unsatisfiable = false;
    // A client resuming a download sends the tag of the part it has. If that differs from the
    // current one, the range is dropped and the whole file sent, so that pieces of two versions
    // are not joined.
    const auto range = ifRange.empty() || ifRange == chosen->etag
                           ? RangeOf(request[http::field::range], bytes.size(), unsatisfiable)
                           : std::nullopt;
    if (unsatisfiable) {
        response.result(http::status::range_not_satisfiable);
        response.set(http::field::content_range, "bytes */" + std::to_string(bytes.size()));
        response.prepare_payload();
        return response;
    }
    if (range) {
        response.result(http::status::partial_content);
        response.set(http::field::content_range, "bytes " + std::to_string(range->first) + "-" +
                                                     std::to_string(range->last) + "/" +
                                                     std::to_string(bytes.size()));
        response.body() = bytes.substr(range->first, range->last - range->first + 1);
    } else if (request.method() != http::verb::head) {
        response.body() = bytes;
    }
    response.prepare_payload();
    if (request.method() == http::verb::head) {
        // Without a range the body of a HEAD answer was left empty and counted as zero bytes; this
        // announces the length a GET would have.
        response.content_length(bytes.size());
    }
    return response;
}
