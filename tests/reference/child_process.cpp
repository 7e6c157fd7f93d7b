/*
 * Forks a child that runs the work and writes each message as one line of JSON into a pipe, while
 * the parent polls, reassembles the lines and passes them on. The child closes with a "done" or
 * "error" line of its own, which the parent keeps from `onMessage`. If neither arrives, the reason
 * comes from the timeout or from the child's wait status, so the parent reaps the child before it
 * settles the answer.
 */
#include "child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace solimbra::reference {
namespace {

using Json = nlohmann::json;

void writeLine(int fd, const Json& message) {
    const std::string line = message.dump() + "\n";
    std::size_t written = 0;
    // A pipe may take only part of a long line, so the rest is sent from where the last write
    // stopped.
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(4);  // the parent is gone
        written += static_cast<std::size_t>(n);
    }
}

// Why a child ended without finishing.
std::string endOf(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return "ended its process by signal " + std::to_string(signal) + " (" + strsignal(signal) +
               ")";
    }
    if (WIFEXITED(status)) {
        return "ended its process with status " + std::to_string(WEXITSTATUS(status));
    }
    return "ended its process";
}

}  // namespace

std::optional<std::string> runInChild(const std::function<void(const Emit&)>& work,
                                      const std::function<void(const Json&)>& onMessage,
                                      double timeoutSeconds) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
        ::close(fds[0]);
        try {
            work([&](const Json& message) { writeLine(fds[1], message); });
            writeLine(fds[1], Json{{"done", true}});
            ::_exit(0);
        } catch (const std::exception& error) {
            writeLine(fds[1], Json{{"error", error.what()}});
            ::_exit(3);
        }
    }
    ::close(fds[1]);

    // Each message restarts the clock.
    const int timeoutMilliseconds = static_cast<int>(timeoutSeconds * 1000.0);
    std::string pending;
    // A placeholder that stands until "done" clears it or "error" replaces it.
    std::optional<std::string> failure = "ended without a word";
    bool timedOut = false;
    char buffer[65536];
    while (true) {
        pollfd watch{fds[0], POLLIN, 0};
        const int ready = ::poll(&watch, 1, timeoutMilliseconds);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero means end of file: the child's write end is closed and everything it sent has been
        // read.
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        // One read can bring several lines or part of one; an unfinished tail waits in `pending`
        // for the next read.
        for (std::size_t end = pending.find('\n'); end != std::string::npos;
             end = pending.find('\n')) {
            const Json message = Json::parse(pending.substr(0, end));
            pending.erase(0, end + 1);
            if (message.contains("done")) {
                failure.reset();
            } else if (message.contains("error")) {
                failure = "failed: " + message["error"].get<std::string>();
            } else {
                onMessage(message);
            }
        }
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        return "did not finish within " + std::to_string(static_cast<int>(timeoutSeconds)) + " s";
    }
    // Only a reported exception keeps its own text. A child that calls _exit(7) sends no closing
    // line, so the placeholder becomes "ended its process with status 7".
    if (failure && failure->rfind("failed: ", 0) != 0) failure = endOf(status);
    return failure;
}

}  // namespace solimbra::reference
