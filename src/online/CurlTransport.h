#pragma once
// The desktop's way to the server: libcurl on one worker thread, one request at a time in the
// order they are due. Answers wait for the main thread's Poll.
#include "online/HttpTransport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CurlLibrary;

class CurlTransport : public HttpTransport {
public:
    // `base`: the server's address, "http://host:port" (no trailing slash needed).
    explicit CurlTransport(std::string base);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void Send(HttpRequest request, Done done) override;
    void Poll() override;

private:
    struct Job {
        std::chrono::steady_clock::time_point due;
        HttpRequest request;
        Done done;
    };
    struct Answer {
        Done done;
        HttpResponse response;
    };

    void Work();
    HttpResponse Perform(const HttpRequest& request);

    const CurlLibrary* curl = nullptr;
    std::string base;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Job> jobs;
    std::vector<Answer> answers;
    std::atomic<bool> stopping{false};
    std::thread worker;
};
