/*
 * Starts one Xvfb process on the first call to Ensure and points this program's environment at it.
 * Start forks the server, reads the display number it reports through a pipe, and fills either
 * `display` or `failure`. These variables keep the outcome, so later calls repeat the first answer
 * without another attempt.
 */
#include "Tests/Testing/VirtualDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Engine::Testing {

namespace {

pid_t server = 0;
std::string display;
std::string failure;
bool tried = false;

void StopServer() {
    // kill with a pid of 0 would signal the program's whole process group.
    if (server <= 0) return;
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    server = 0;
}

bool Start() {
    int ready[2];
    if (pipe(ready) != 0) {
        failure = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        failure = std::string("fork: ") + std::strerror(errno);
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (child == 0) {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        // Xvfb writes the display number it took to the descriptor once it accepts connections.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With this copy open, read would not see the end of the pipe if the server died early.
    close(ready[1]);
    server = child;
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    // The number may arrive in pieces, so reading goes on to the newline; each wait lasts at most
    // 20 s.
    while (number.find('\n') == std::string::npos && poll(&wait, 1, 20000) > 0) {
        char buffer[16];
        const ssize_t got = read(ready[0], buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, static_cast<size_t>(got));
    }
    close(ready[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
        int status = 0;
        // Checks without blocking whether the child has ended. Code 127 is the one used above when
        // execlp fails.
        const bool gone = waitpid(server, &status, WNOHANG) == server;
        failure = gone && WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed"
                                                                          : "Xvfb did not start";
        if (!gone) StopServer();
        server = 0;
        return false;
    }
    display = ":" + number;
    std::atexit(StopServer);
    return true;
}

}  // namespace

bool VirtualDisplay::Ensure(std::string& why) {
    if (!tried) {
        tried = true;
        Start();
    }
    if (display.empty()) {
        why = failure;
        return false;
    }
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    // The same pixels on every machine: X11 and Mesa's software renderer.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    return true;
}

}  // namespace Engine::Testing
