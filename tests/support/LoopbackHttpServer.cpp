/*
 * Serves canned replies from a background thread, which takes one connection at a time through
 * reading, an optional hold, sending and closing. What the thread learns goes into the fields
 * guarded by the mutex, and each change is announced on the condition variable for the test's
 * waiting calls. Every blocking step polls in short turns or checks the stop flag, so that the
 * destructor can end the thread.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

LoopbackHttpServer::LoopbackHttpServer(std::string reply, int holdMs, int dripMs)
    : reply(std::move(reply)), holdMs(holdMs), dripMs(dripMs) {
    listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
    a.sin_port = 0;
    bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    listen(listenFd, 8);
    socklen_t len = sizeof(a);
    getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &len);
    listenPort = ntohs(a.sin_port);
    // Started last, since run() uses the listening socket at once.
    thread = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The flag must be set before the join, or run() would go on waiting for connections; the
    // socket is closed only when the thread no longer uses it.
    stopping = true;
    thread.join();
    close(listenFd);
}

std::string LoopbackHttpServer::hostPort() const { return "127.0.0.1:" + std::to_string(listenPort); }

bool LoopbackHttpServer::waitForRequest(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate is tested before waiting, so a request that came earlier is not missed.
    // gotRequest is not reset, so after the first request this returns true at once.
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return gotRequest; });
}

bool LoopbackHttpServer::waitForClientClose(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return clientClosed; });
}

std::string LoopbackHttpServer::request() {
    std::lock_guard<std::mutex> lock(mutex);
    return lastRequest;
}

std::vector<std::string> LoopbackHttpServer::requests() {
    std::lock_guard<std::mutex> lock(mutex);
    return allRequests;
}

namespace {

// Polls in short steps so that the server notices when it is stopped.
bool readable(int fd, const std::atomic<bool>& stopping) {
    while (!stopping) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
}

}  // namespace

void LoopbackHttpServer::run() {
    while (readable(listenFd, stopping)) {
        int fd = accept(listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        std::string got;
        // npos means the head is still incomplete and the full size unknown.
        size_t want = std::string::npos;
        char piece[4096];
        bool open = true;
        while (want == std::string::npos || got.size() < want) {
            if (!readable(fd, stopping)) { open = false; break; }
            ssize_t n = recv(fd, piece, sizeof(piece), 0);
            if (n <= 0) { open = false; break; }
            got.append(piece, size_t(n));
            size_t headEnd = got.find("\r\n\r\n");
            if (want == std::string::npos && headEnd != std::string::npos) {
                size_t length = 0;
                size_t at = got.find("Content-Length: ");
                // 16 is the length of "Content-Length: ". With the head's end found at 100 and a
                // length of 20, want becomes 124, the blank line's 4 bytes included.
                if (at != std::string::npos && at < headEnd) length = std::strtoul(got.c_str() + at + 16, nullptr, 10);
                want = headEnd + 4 + length;
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            lastRequest = got;
            allRequests.push_back(got);
            gotRequest = true;
            clientClosed = !open;
        }
        changed.notify_all();
        if (open && holdMs != 0) {
            auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(holdMs);
            // A negative hold has no time limit: it lasts until the client closes or the server
            // stops. Bytes arriving meanwhile are read and dropped.
            while (!stopping && (holdMs < 0 || std::chrono::steady_clock::now() < until)) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0) {
                    if (recv(fd, piece, sizeof(piece), 0) <= 0) { open = false; break; }
                }
            }
        }
        if (open) {
            size_t sent = 0;
            while (sent < reply.size() && !stopping) {
                // No wait comes before the first byte: a 3-byte reply with dripMs 50 takes about
                // 100 ms.
                if (dripMs > 0 && sent > 0) std::this_thread::sleep_for(std::chrono::milliseconds(dripMs));
                const size_t step = dripMs > 0 ? 1 : reply.size() - sent;
                // MSG_NOSIGNAL makes a send to a closed connection return an error instead of
                // raising SIGPIPE, which would end the test process.
                ssize_t n = send(fd, reply.data() + sent, step, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            // Closing only the sending half tells the client that the reply is complete, while its
            // own close can still be seen.
            shutdown(fd, SHUT_WR);
            // Wait for the client to close its end.
            while (readable(fd, stopping)) {
                if (recv(fd, piece, sizeof(piece), 0) <= 0) break;
            }
        }
        close(fd);
        {
            std::lock_guard<std::mutex> lock(mutex);
            clientClosed = true;
        }
        changed.notify_all();
    }
}

// Binds so that the system picks a free port, but never listens, and gives the port up again
// before returning its number.
int closedLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}
