/*
 * Runs the server process and, in its other role, a verifier process. Main parses the options and
 * either turns into a worker or builds the verifier pool and a ServerApp, then sleeps until a stop
 * signal. Each HTTP request goes through Answer: the API first, then the web files, then a plain
 * 404, with the security headers put on whatever comes out.
 */
#include "server/ServerApp.h"

#include "config/SettingsFile.h"
#include "platform/BuildSettings.h"
#include "platform/Log.h"
#include "server/ReplayRunChecker.h"
#include "server/VerifierPool.h"
#include "server/VerifyWorker.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/prctl.h>

namespace http = boost::beast::http;

namespace {

// The page runs only its own scripts and WebAssembly; nothing inline, nothing from elsewhere.
constexpr const char* kContentSecurity =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
    "img-src 'self' data: blob:; connect-src 'self'; worker-src 'self'; media-src 'self' blob:; "
    "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

void Secure(const HttpRequest& request, HttpResponse& response) {
    // The policy governs documents and workers: the page and the service worker.
    const std::string_view type = response[http::field::content_type];
    if (type.starts_with("text/html") || request.target().starts_with("/sw.js")) {
        response.set("Content-Security-Policy", kContentSecurity);
    }
    response.set("X-Content-Type-Options", "nosniff");
    response.set("Referrer-Policy", "no-referrer");
    response.set("Cross-Origin-Opener-Policy", "same-origin");
    response.set("X-Frame-Options", "DENY");
}

// The process side of VerifierPool. Descriptors 0 and 1 are the pipe ends that Spawn puts there,
// so anything else printed to stdout would mix with the answers; errors go to stderr.
int RunWorker(const ServerOptions& options) {
    // A verifier never outlives the server that started it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const auto settings = SettingsFile::Load(options.settings);
    if (!settings.Ok()) {
        std::fprintf(stderr, "%s\n", settings.error.c_str());
        return 2;
    }
    // The simulation must run under the settings the runs were played with, so they are in place
    // before the checker takes its first run.
    SetBuild(settings.settings);
    Log::SetSink([](std::string_view) {});
    ReplayRunChecker checker;
    return VerifyWorker::Run(checker, 0, 1);
}

} // namespace

// The store comes first because the API keeps working on it, and the HTTP server last because its
// handler reaches both the API and the web files.
ServerApp::ServerApp(const ServerOptions& options, RunChecker& checker) {
    store = LeaderboardStore::Open(options.database, options.data);
    if (!options.web.empty()) {
        std::string error;
        web = WebFiles::Load(options.web, error);
        if (!web) {
            throw std::runtime_error(error);
        }
    }
    api = std::make_unique<LeaderboardApi>(*store, checker, options.limits,
                                           &LeaderboardApi::UtcToday);
    // The handler holds `this`, so the app must stay at its address. As the last member declared,
    // the HTTP server is also destroyed first, before the things its handler uses.
    http = std::make_unique<HttpServer>(
        options.http, &LeaderboardApi::BodyLimit,
        [this](const HttpRequest& request, const std::string& address) {
            return Answer(request, address);
        });
}

HttpResponse ServerApp::Answer(const HttpRequest& request, const std::string& address) {
    std::optional<HttpResponse> response = api->Answer(request, address);
    const bool fromApi = response.has_value();
    const bool read = request.method() == http::verb::get || request.method() == http::verb::head;
    // Files answer GET and HEAD alone; a POST the API does not know ends in the 404 below.
    if (!response && web && read) {
        response = web->Answer(request);
    }
    if (!response) {
        response.emplace(http::status::not_found, request.version());
        response->set(http::field::content_type, "text/plain; charset=utf-8");
        response->body() = "Not found\n";
        response->prepare_payload();
    }
    Secure(request, *response);
    // Writes and refusals are logged; the Authorization header and bodies never are.
    if (fromApi && (!read || response->result_int() >= 400)) {
        const std::string_view target = request.target();
        // The query string is cut off: /a?b=1 is logged as /a. Without a '?' find gives npos and
        // the whole target stays.
        const std::string path(target.substr(0, target.find('?')));
        std::fprintf(stderr, "hueroll-server: %s %s %u\n",
                     std::string(request.method_string()).c_str(), path.c_str(),
                     response->result_int());
    }
    return std::move(*response);
}

// Returns 2 for a bad command line, 1 when the server fails to start or run, and 0 after help or
// an orderly stop.
int ServerApp::Main(int argc, char** argv) {
    std::string error;
    const auto options = ServerOptions::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "hueroll-server: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(ServerOptions::Usage(), stdout);
        return 0;
    }
    if (options->verifyWorker) {
        return RunWorker(*options);
    }
    // Writing to a verifier that died, or to a closed socket, must come back as an error instead
    // of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    // The signals go to the main thread alone, which waits for them below.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Threads inherit the mask of their creator, so this has to come before the pool and the app
    // start any; otherwise a signal could end the process through one of them.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    try {
        VerifierPool::Config pool;
        // The same executable again, so server and verifiers share one simulation; the settings
        // path goes along for the same reason.
        pool.command = {"/proc/self/exe", "--verify-worker", "--settings",
                        options->settings.string()};
        pool.workers = options->verifiers;
        pool.runTime = std::chrono::seconds(options->verifySeconds);
        // Declared before the app, hence destroyed after it: the app holds a reference to the
        // pool.
        VerifierPool verifiers(pool);
        ServerApp app(*options, verifiers);
        app.Start();
        std::printf("hueroll-server: serving http://%s:%u/ with %s and %d verifiers\n",
                    options->http.host.c_str(), app.Port(),
                    options->database.empty() ? "SQLite" : "PostgreSQL", options->verifiers);
        // Stdout to a file or pipe is buffered in full, and the line would otherwise stay unseen
        // while the server waits.
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stop, &signal);
        app.Stop();
        app.Wait();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "hueroll-server: %s\n", failure.what());
        return 1;
    }
    return 0;
}
