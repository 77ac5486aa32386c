/*
 * Turns each Send into a browser fetch after its delay, holding the callback under an id until the
 * answer returns. Answered only queues the answer; Poll runs the callback, so game code is not
 * called from the fetch's own task. A fetch that fails, or whose body is still not in ten seconds
 * after it began, is answered with status 0.
 */
#include "web/FetchTransport.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, hueroll_fetch, (int id, const char* method, const char* path, const char* body,
                            const char* authorization, int delayMs), {
    const request = {
        method: UTF8ToString(method),
        headers: {"Content-Type": "application/json", "Accept": "application/json"},
        cache: "no-store",
        credentials: "same-origin",
    };
    const auth = UTF8ToString(authorization);
    if (auth) request.headers["Authorization"] = auth;
    if (request.method !== "GET") request.body = UTF8ToString(body);
    const url = UTF8ToString(path);
    setTimeout(() => {
        const abort = new AbortController();
        const timer = setTimeout(() => abort.abort(), 10000);
        request.signal = abort.signal;
        fetch(url, request)
            .then((r) => r.text().then((text) => [r.status, text,
                                                  parseInt(r.headers.get("Retry-After"), 10) || 0]))
            .catch(() => [0, "", 0])
            .then(([status, text, retryAfter]) => {
                clearTimeout(timer);
                const size = lengthBytesUTF8(text) + 1;
                const copy = _malloc(size);
                stringToUTF8(text, copy, size);
                _hueroll_fetch_done(id, status, copy, retryAfter);
                _free(copy);
            });
    }, delayMs);
});
// clang-format on

namespace {
FetchTransport* current = nullptr;
} // namespace

FetchTransport::FetchTransport() {
    current = this;
}

FetchTransport::~FetchTransport() {
    // A newer transport may have taken over `current`, and it must go on getting its answers.
    if (current == this) {
        current = nullptr;
    }
}

void FetchTransport::Send(HttpRequest request, Done done) {
    const int id = next++;
    waiting[id] = std::move(done);
    // The script copies these strings before it returns, so they need not outlive `request` even
    // when the fetch is delayed. The delay goes from seconds to milliseconds: 1.5 becomes 1500.
    hueroll_fetch(id, request.method.c_str(), request.path.c_str(), request.body.c_str(),
                  request.authorization.c_str(), int(request.delay * 1000.0));
}

void FetchTransport::Answered(int id, int status, const char* body, int retryAfter) {
    if (current != nullptr) {
        current->answers.emplace_back(id,
                                      HttpResponse{status, status == 0 ? "" : body, retryAfter});
    }
}

void FetchTransport::Poll() {
    std::vector<std::pair<int, HttpResponse>> ready;
    // Swapped out first, so an answer queued while the callbacks run waits for the next Poll
    // instead of changing the list being walked.
    ready.swap(answers);
    for (const auto& [id, response] : ready) {
        const auto it = waiting.find(id);
        if (it != waiting.end()) {
            // Taken out of the map before the call, so the callback may Send again and a second
            // answer to the same id finds nothing to run.
            Done done = std::move(it->second);
            waiting.erase(it);
            done(response);
        }
    }
}
