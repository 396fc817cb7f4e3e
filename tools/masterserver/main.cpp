// masterserver [--port N] [--bind a.b.c.d] [--interval seconds]
//
// Runs the stand-in master server until SIGINT or SIGTERM, logging to the
// standard output. The game finds it through the user-configuration key
// masterServerOverride=127.0.0.1:27900.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Oqa.h"
#include "masterserver/MasterServerStandIn.h"

namespace {

volatile sig_atomic_t gStopRequested = 0;

void onStopSignal(int) { gStopRequested = 1; }

int usage() {
    std::fprintf(stderr, "usage: masterserver [--port N] [--bind a.b.c.d] [--interval seconds]\n");
    return 2;
}

// A whole number in [low, high], or false.
bool parseNumber(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    // strtol reports overflow only through errno, so an old value must be cleared first. "80x"
    // stops at the x and is refused, as is text without digits, where end stays at text.
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long port = 27900;
    std::string bindAddress = "127.0.0.1";
    double interval = 30.0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Each option takes a value, so one standing last, such as a lone "--port", ends in the
        // usage text.
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (option == "--port") {
            if (!parseNumber(value, 0, 65535, &port)) return usage();
        } else if (option == "--bind") {
            bindAddress = value;
        } else if (option == "--interval") {
            char* end = nullptr;
            // Negative numbers, "inf" and "nan" parse as well and are passed on; with those,
            // entries are never forgotten for age.
            interval = std::strtod(value, &end);
            if (end == value || *end != '\0') return usage();
        } else {
            return usage();
        }
    }

    // Packets need an engine; a bare one has no services.
    Oqa engine{Oqa::BareTag{}};
    MasterServerStandIn server(bindAddress, static_cast<uint16_t>(port));
    if (!server.isOpen()) {
        std::fprintf(stderr, "masterserver: cannot bind %s:%ld: %s\n", bindAddress.c_str(), port, std::strerror(errno));
        return 1;
    }
    server.setInterval(interval);
    const auto start = std::chrono::steady_clock::now();
    const auto clock = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    server.setLogger([&](const std::string& line) {
        std::printf("[%9.3f] %s\n", clock(), line.c_str());
        std::fflush(stdout);
    });

    struct sigaction action{};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    // Prints getPort() rather than the option, since port 0 lets the system pick one.
    std::printf("masterserver listening on %s:%u, interval %g s\n", bindAddress.c_str(), server.getPort(), interval);
    std::fflush(stdout);
    while (!gStopRequested) {
        server.poll(clock());
        // Each poll empties the socket, so this pause bounds the wait of a new datagram to roughly
        // 5 ms.
        usleep(5000);
    }
    std::printf("masterserver stopped\n");
    return 0;
}
