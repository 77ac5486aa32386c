/*
 * Runs HTTP requests on a worker thread and hands the answers to whichever thread calls Poll. Send
 * puts a job with its due time on `jobs`; Work takes the earliest, runs Perform without the lock
 * and leaves the result on `answers` for Poll. `mutex` guards both lists, `wake` tells the worker
 * of a new job or of the end, and `stopping` also breaks off a transfer under way.
 */
#include "online/CurlTransport.h"

#include "online/CurlLibrary.h"
#include "platform/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {
// Answers larger than this are cut off: a board of 100 rows is a few kilobytes.
constexpr size_t kMaxBody = 1u << 20;
constexpr long kConnectTimeoutMs = 3000;
// Covers the whole transfer, connecting included. With one worker, this bounds how long a slow
// answer holds up the jobs behind it.
constexpr long kTimeoutMs = 10000;

struct Transfer {
    HttpResponse response;
    const std::atomic<bool>* stopping = nullptr;
};

// libcurl takes a return other than the bytes handed in as an error, so 0 ends the transfer, and
// Perform then gives status 0 with no body.
size_t Body(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (transfer.response.body.size() + n > kMaxBody) {
        return 0;
    }
    transfer.response.body.append(data, n);
    return n;
}

size_t Header(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    constexpr std::string_view kName = "retry-after:";
    const auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    if (n > kName.size() && std::equal(kName.begin(), kName.end(), data,
                                       [&](char a, char b) { return a == lower(b); })) {
        // libcurl's header data has no terminating zero, so atoi needs this copy. " 120" gives
        // 120, a date gives 0 and 9000 is held to 3600.
        const std::string value(data + kName.size(), n - kName.size());
        transfer.response.retryAfter = std::clamp(std::atoi(value.c_str()), 0, 3600);
    }
    return n;
}

// A transfer under way stops when the transport goes.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return *static_cast<Transfer*>(user)->stopping ? 1 : 0;
}
} // namespace

CurlTransport::CurlTransport(std::string address) : base(std::move(address)) {
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    std::string error;
    curl = CurlLibrary::Open(error);
    if (curl == nullptr) {
        Log::Write("online: cannot load " + error + "; the server is out of reach");
    } else {
        curl->globalInit(CURL_GLOBAL_DEFAULT);
    }
    // Started last, because Perform reads `base` and `curl` without the lock. It runs without
    // libcurl too, so a Send still gets its answer, with status 0.
    worker = std::thread([this] { Work(); });
}

CurlTransport::~CurlTransport() {
    {
        // Set under the lock, so the worker cannot miss the wake between testing `stopping` and
        // going to sleep.
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // The join comes before globalCleanup, as the worker may still be inside libcurl. Jobs and
    // answers left over are dropped without their `done`.
    worker.join();
    if (curl != nullptr) {
        curl->globalCleanup();
    }
}

void CurlTransport::Send(HttpRequest request, Done done) {
    const auto due = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(int64_t(request.delay * 1000.0));
    {
        const std::lock_guard lock(mutex);
        jobs.push_back({due, std::move(request), std::move(done)});
    }
    wake.notify_all();
}

void CurlTransport::Work() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (jobs.empty()) {
            wake.wait(lock);
            continue;
        }
        const auto next = std::min_element(
            jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.due < b.due; });
        if (next->due > std::chrono::steady_clock::now()) {
            // A copy: a Send while this waits may move the jobs.
            const auto due = next->due;
            // Either a new job or the due time ends the wait; the loop then picks the earliest job
            // afresh, since the new one may be due sooner.
            wake.wait_until(lock, due);
            continue;
        }
        Job job = std::move(*next);
        jobs.erase(next);
        // Released for the transfer, so Send and Poll do not wait on the network.
        lock.unlock();
        HttpResponse response = Perform(job.request);
        lock.lock();
        answers.push_back({std::move(job.done), std::move(response)});
    }
}

void CurlTransport::Poll() {
    std::vector<Answer> ready;
    {
        const std::lock_guard lock(mutex);
        // Taken out under the lock but run without it: a `done` may call Send, which locks the
        // same mutex.
        ready.swap(answers);
    }
    for (Answer& answer : ready) {
        answer.done(answer.response);
    }
}

HttpResponse CurlTransport::Perform(const HttpRequest& request) {
    Transfer transfer;
    transfer.stopping = &stopping;
    CURL* easy = curl != nullptr ? curl->easyInit() : nullptr;
    if (easy == nullptr) {
        return {};
    }
    const std::string url = base + request.path;
    curl_slist* headers = curl->slistAppend(nullptr, "Content-Type: application/json");
    headers = curl->slistAppend(headers, "Accept: application/json");
    if (!request.authorization.empty()) {
        headers = curl->slistAppend(headers, ("Authorization: " + request.authorization).c_str());
    }
    curl->easySetopt(easy, CURLOPT_URL, url.c_str());
    curl->easySetopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl->easySetopt(easy, CURLOPT_HTTPHEADER, headers);
    if (request.method != "GET") {
        // libcurl keeps only the pointer to the body, so `request` has to outlive easyPerform. The
        // header list must too, and is freed after it.
        curl->easySetopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
        curl->easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }
    curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl->easySetopt(easy, CURLOPT_TIMEOUT_MS, kTimeoutMs);
    curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, Body);
    curl->easySetopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl->easySetopt(easy, CURLOPT_HEADERFUNCTION, Header);
    curl->easySetopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl->easySetopt(easy, CURLOPT_XFERINFOFUNCTION, Progress);
    curl->easySetopt(easy, CURLOPT_XFERINFODATA, &transfer);
    // libcurl calls Progress only with this switched off.
    curl->easySetopt(easy, CURLOPT_NOPROGRESS, 0L);
    long status = 0;
    if (curl->easyPerform(easy) == CURLE_OK) {
        curl->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    }
    curl->slistFreeAll(headers);
    curl->easyCleanup(easy);
    transfer.response.status = int(status);
    // A transfer that broke off may have left part of a body; no answer means an empty one.
    if (status == 0) {
        transfer.response.body.clear();
    }
    return std::move(transfer.response);
}
