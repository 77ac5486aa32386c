/*
 * Runs the server binary as a child process with its standard output on a pipe, reads the port it
 * chose from that output, and later signals and reaps it. The constructor must see the port line
 * before it returns; Kill and Alive then share `reaped`, which keeps both away from a pid the
 * system may have given to another process.
 */
#include "server/ServerProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <stdexcept>

extern char** environ;

ServerProcess::ServerProcess(const std::vector<std::string>& arguments) {
    std::array<int, 2> out{};
    if (pipe(out.data()) != 0) {
        throw std::runtime_error("pipe");
    }
    std::vector<std::string> command = {HUEROLL_SERVER_BINARY, "--port", "0"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& part : command) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child holds its own copy; were this one open, fgets would not see the end of output from
    // a child that dies early.
    close(out[1]);
    if (failed != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + command[0]);
    }
    FILE* lines = fdopen(out[0], "r");
    std::array<char, 512> line{};
    unsigned parsed = 0;
    while (std::fgets(line.data(), line.size(), lines)) {
        if (std::sscanf(line.data(), "hueroll-server: serving http://127.0.0.1:%u/", &parsed) ==
            1) {
            break;
        }
    }
    std::fclose(lines);
    port = static_cast<uint16_t>(parsed);
    // Still 0 when the output ended without the line. A throwing constructor runs no destructor,
    // so the child is reaped here.
    if (port == 0) {
        Kill(SIGKILL);
        throw std::runtime_error("the server did not start");
    }
}

ServerProcess::~ServerProcess() {
    if (Alive()) {
        Kill(SIGTERM);
    }
}

void ServerProcess::Kill(int signal) {
    if (reaped) {
        return;
    }
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
    reaped = true;
}

bool ServerProcess::Alive() {
    if (reaped) {
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
        reaped = true;
    }
    return !reaped;
}
