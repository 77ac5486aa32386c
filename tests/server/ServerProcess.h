#pragma once
// The hueroll-server binary in a process of its own, on a free loopback port.
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

class ServerProcess {
public:
    // Starts it with `arguments` (besides --port 0) and waits for its "serving" line.
    explicit ServerProcess(const std::vector<std::string>& arguments);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    uint16_t Port() const { return port; }
    void Kill(int signal);
    // True while the process has not exited.
    bool Alive();

private:
    pid_t pid = -1;
    uint16_t port = 0;
    bool reaped = false;
};
