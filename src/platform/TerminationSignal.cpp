#include "platform/TerminationSignal.h"

#include <signal.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t requested = 0;

void onTerminate(int) {
    // The first signal starts the grace time; later ones do not extend it.
    if (requested) return;
    requested = 1;
    alarm(TerminationSignal::GRACESECONDS);
}

void onGraceOver(int) {
    static const char line[] = "SIGTERM: the program did not end in time; forced exit.\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    _exit(TerminationSignal::FORCEDEXITSTATUS);
}

void take(int signalNumber, void (*handler)(int)) {
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void TerminationSignal::install() {
    take(SIGALRM, onGraceOver);
    take(SIGTERM, onTerminate);
}

bool TerminationSignal::isRequested() { return requested != 0; }
