// The web build's files as the server sends them, from a small shipped folder.
#include "server/TestServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

// Builds a small site folder for each test and serves it with a server of its own, so tests share
// neither files nor state.
class ServerWebFiles : public ::testing::Test {
protected:
    void SetUp() override {
        site = std::filesystem::temp_directory_path() / ("hueroll-site-" + PlayerSecret::NewId());
        std::filesystem::create_directories(site / "icons");
        // Each line gives a caching rule and a path. The .br and .gz copies written below are not
        // listed: they are reachable as encodings of index.html, and asking for the .br one by
        // name gives 404.
        Write("ship.list",
              "immutable game.0123abcd.js\nrevalidate index.html\nrevalidate icons/a.png\n");
        Write("index.html", "<!doctype html>page");
        // Stand-ins for the compressed copies: the server picks by name, never decodes.
        Write("index.html.br", "BROTLI");
        Write("index.html.gz", "GZIP");
        Write("game.0123abcd.js", "0123456789");
        Write("icons/a.png", "PNG");
        // In the folder, but not shipped.
        Write("CMakeCache.txt", "secret build state");
        Write("game.js", "unhashed");
        ServerOptions options = TestServer::Options();
        options.web = site;
        server = std::make_unique<TestServer>(options);
    }
    void TearDown() override {
        // The server goes first, so its folder is not removed under it.
        server.reset();
        std::filesystem::remove_all(site);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return. Binary mode keeps the sizes exact, which the range test counts on. Parent
        // folders must exist.
        std::ofstream(site / name, std::ios::binary) << text;
    }
    TestReply Get(const std::string& path, const std::map<std::string, std::string>& headers = {}) {
        return server->Http().Send("GET", path, "", headers);
    }

    std::filesystem::path site;
    std::unique_ptr<TestServer> server;
};

TEST_F(ServerWebFiles, OnlyTheShippedFiles) {
    for (const std::string path : {"/CMakeCache.txt", "/game.js", "/ship.list", "/index.html.br",
                                   "/../index.html", "/icons/../CMakeCache.txt", "/nothing"}) {
        EXPECT_EQ(Get(path).status, 404) << path;
    }
    EXPECT_EQ(Get("/").body, "<!doctype html>page");
    EXPECT_EQ(Get("/icons/a.png").Header("content-type"), "image/png");
}

TEST_F(ServerWebFiles, EncodingByAcceptEncoding) {
    struct Case {
        std::string accept;
        std::string body;
        std::string encoding;
    };
    // br wins when both are accepted, even with gzip named first; q=0 rules br out. With an empty
    // value or identity alone the plain file is sent.
    const std::vector<Case> cases = {
        {"gzip, deflate, br", "BROTLI", "br"},   {"gzip", "GZIP", "gzip"},
        {"br;q=0, gzip", "GZIP", "gzip"},        {"", "<!doctype html>page", ""},
        {"identity", "<!doctype html>page", ""},
    };
    // The five replies carry three different bodies, so the set must shrink to three: br once,
    // gzip twice, plain twice.
    std::set<std::string> tags;
    for (const Case& c : cases) {
        const TestReply reply = Get("/index.html", {{"Accept-Encoding", c.accept}});
        EXPECT_EQ(reply.body, c.body) << c.accept;
        EXPECT_EQ(reply.Header("content-encoding"), c.encoding) << c.accept;
        EXPECT_EQ(reply.Header("vary"), "Accept-Encoding");
        tags.insert(reply.Header("etag"));
    }
    // One tag per representation.
    EXPECT_EQ(tags.size(), 3u);
}

TEST_F(ServerWebFiles, CachingAndRevalidation) {
    // Listed as immutable, so it may be kept for 365 days (31536000 seconds) without asking.
    // index.html is listed as revalidate: a cache may store it but has to ask before each use.
    const TestReply hashed = Get("/game.0123abcd.js");
    EXPECT_EQ(hashed.Header("cache-control"), "public, max-age=31536000, immutable");
    EXPECT_EQ(hashed.Header("content-type"), "text/javascript; charset=utf-8");
    const TestReply page = Get("/index.html", {{"Accept-Encoding", "br"}});
    EXPECT_EQ(page.Header("cache-control"), "no-cache");
    const std::string tag = page.Header("etag");
    ASSERT_FALSE(tag.empty());
    // The tag belongs to the br copy, so the request must ask for br again to get the bodiless
    // 304.
    const TestReply same = Get("/index.html", {{"Accept-Encoding", "br"}, {"If-None-Match", tag}});
    EXPECT_EQ(same.status, 304);
    EXPECT_EQ(same.body, "");
    // Another representation's tag does not match.
    EXPECT_EQ(Get("/index.html", {{"If-None-Match", tag}}).status, 200);
}

TEST_F(ServerWebFiles, Ranges) {
    struct Case {
        std::string range;
        int status;
        std::string body;
        std::string contentRange;
    };
    // The file has ten bytes, offsets 0 to 9. An end past it is cut back (8-100 gives 8-9), a
    // start past it gives 416, and -3 means the last three. A reversed range, several ranges and
    // an unknown unit are ignored, with the whole file as answer.
    const std::vector<Case> cases = {
        {"bytes=2-5", 206, "2345", "bytes 2-5/10"}, {"bytes=7-", 206, "789", "bytes 7-9/10"},
        {"bytes=-3", 206, "789", "bytes 7-9/10"},   {"bytes=8-100", 206, "89", "bytes 8-9/10"},
        {"bytes=10-", 416, "", "bytes */10"},       {"bytes=5-2", 200, "0123456789", ""},
        {"bytes=0-1,4-5", 200, "0123456789", ""},   {"lines=1-2", 200, "0123456789", ""},
    };
    for (const Case& c : cases) {
        const TestReply reply = Get("/game.0123abcd.js", {{"Range", c.range}});
        EXPECT_EQ(reply.status, c.status) << c.range;
        EXPECT_EQ(reply.body, c.body) << c.range;
        EXPECT_EQ(reply.Header("content-range"), c.contentRange) << c.range;
    }
    EXPECT_EQ(Get("/game.0123abcd.js").Header("accept-ranges"), "bytes");
}

TEST_F(ServerWebFiles, SecurityHeaders) {
    // A page, a script, a missing path and an API route: the headers must not depend on which part
    // answers.
    for (const std::string path : {"/", "/game.0123abcd.js", "/nothing", "/api/health"}) {
        const TestReply reply = Get(path);
        EXPECT_EQ(reply.Header("x-content-type-options"), "nosniff") << path;
        EXPECT_EQ(reply.Header("referrer-policy"), "no-referrer") << path;
    }
    // The page's policy: its own scripts and WebAssembly, nothing inline (the browser tests
    // load the real page under it and see no violation).
    const std::string policy = Get("/").Header("content-security-policy");
    EXPECT_NE(policy.find("script-src 'self' 'wasm-unsafe-eval'"), std::string::npos);
    EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos);
    EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos);
}

} // namespace
