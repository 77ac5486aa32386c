#pragma once
// The page's way to the server: the browser's fetch on the page's own origin. The answer comes
// back through hueroll_fetch_done and reaches the game in the next Poll.
#include "online/HttpTransport.h"

#include <map>
#include <utility>
#include <vector>

class FetchTransport : public HttpTransport {
public:
    FetchTransport();
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    void Send(HttpRequest request, Done done) override;
    void Poll() override;
    // The page's answer to request `id`; dropped when its transport has gone.
    static void Answered(int id, int status, const char* body, int retryAfter);

private:
    std::map<int, Done> waiting;
    std::vector<std::pair<int, HttpResponse>> answers;
    int next = 1;
};
