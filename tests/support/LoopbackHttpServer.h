#pragma once
// A small HTTP server on 127.0.0.1 (a free port) for the web client tests. It
// serves one connection at a time: reads the request head and its
// Content-Length bytes, then (after an optional hold) sends the canned reply
// and closes; a dripping server sends it a byte at a time.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A local TCP port with nothing listening on it.
int closedLoopbackPort();

class LoopbackHttpServer {
public:
    // holdMs < 0: never reply; keep the connection open until the client closes it.
    // dripMs > 0: one byte of the reply every dripMs.
    explicit LoopbackHttpServer(std::string reply, int holdMs = 0, int dripMs = 0);
    ~LoopbackHttpServer();

    int port() const { return listenPort; }
    // "127.0.0.1:port".
    std::string hostPort() const;

    // Waits up to timeoutMs for a finished request; false if none came.
    bool waitForRequest(int timeoutMs = 10000);
    // Waits until the client closed the last connection.
    bool waitForClientClose(int timeoutMs = 10000);
    std::string request();
    // Every request so far, in order.
    std::vector<std::string> requests();

private:
    std::string reply;
    int holdMs;
    int dripMs;
    int listenFd = -1;
    int listenPort = 0;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::condition_variable changed;
    std::string lastRequest;
    std::vector<std::string> allRequests;
    bool gotRequest = false;
    bool clientClosed = false;
    std::thread thread;

    void run();
};
