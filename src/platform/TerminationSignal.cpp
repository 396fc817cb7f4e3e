#include "platform/TerminationSignal.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal handlers need a lock-free state");

using TerminationState = TerminationSignal::State;

unsigned terminationGraceLimit = TerminationSignal::GRACESECONDS;
unsigned terminationStallLimit = TerminationSignal::STALLSECONDS;
// When the first SIGTERM came, on the monotonic clock: a wait for a write
// counts from it.
std::atomic<long> terminationSignalSecond{0};

long monotonicSecond() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec);
}

// Moves to the state `advance` gives for the current one; false when it
// gives the same state (nothing to do).
template <class Advance>
bool moveTerminationState(Advance advance, int* reached) {
    int now = TerminationSignal::state.load();
    for (;;) {
        const int next = advance(now);
        if (next == now) return false;
        if (TerminationSignal::state.compare_exchange_weak(now, next)) {
            *reached = next;
            return true;
        }
    }
}

// Sets the alarm to the limit of the state: the grace while the loop has not
// taken the request, the stall limit after. The signal handler and the main
// loop may both get here at once; whoever arms last sees the final state.
void armTerminationAlarm() {
    for (;;) {
        const int armedFor = TerminationSignal::state.load();
        alarm(armedFor == TerminationState::REQUESTED ? terminationGraceLimit : terminationStallLimit);
        if (TerminationSignal::state.load() == armedFor) return;
    }
}

void onTerminate(int) {
    // The first signal sets the limit; later ones do not extend or shorten it.
    int reached = TerminationState::RUNNING;
    const bool bFirst = moveTerminationState(
        [](int now) {
            if (now == TerminationState::RUNNING) return int{TerminationState::REQUESTED};
            if (now == TerminationState::SHUTTING_DOWN) return int{TerminationState::SHUTTING_DOWN_REQUESTED};
            return now;
        },
        &reached);
    if (!bFirst) return;
    if (reached == TerminationState::REQUESTED) terminationSignalSecond.store(monotonicSecond());
    armTerminationAlarm();
}

void onLimitReached(int) {
    // A file being written is finished first: the alarm comes back when the
    // stall limit from the signal is up, and the write's end starts the grace
    // again.
    if (TerminationSignal::state.load() == TerminationState::REQUESTED && TerminationSignal::fileWrites.load() > 0) {
        const long waited = monotonicSecond() - terminationSignalSecond.load();
        if (waited < static_cast<long>(terminationStallLimit)) {
            static const char waiting[] = "SIGTERM: a file is being written; the forced exit waits for it.\n";
            [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, waiting, sizeof waiting - 1);
            alarm(static_cast<unsigned>(static_cast<long>(terminationStallLimit) - waited));
            TerminationSignal::bGraceWaiting.store(true);
            // The last write may have ended meanwhile, before it could see the
            // flag: then the grace starts here.
            if (TerminationSignal::fileWrites.load() == 0 && TerminationSignal::bGraceWaiting.exchange(false))
                alarm(terminationGraceLimit);
            return;
        }
    }
    static const char notTaken[] = "SIGTERM: the program did not end in time; forced exit.\n";
    static const char stalled[] = "SIGTERM: the shutdown stalled; forced exit.\n";
    const bool bShuttingDown = TerminationSignal::state.load() == TerminationState::SHUTTING_DOWN_REQUESTED;
    const char* line = bShuttingDown ? stalled : notTaken;
    const size_t length = bShuttingDown ? sizeof stalled - 1 : sizeof notTaken - 1;
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, length);
    _exit(TerminationSignal::FORCEDEXITSTATUS);
}

void takeSignal(int signalNumber, void (*handler)(int)) {
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

std::atomic<int> TerminationSignal::state{TerminationSignal::RUNNING};
std::atomic<int> TerminationSignal::fileWrites{0};
std::atomic<bool> TerminationSignal::bGraceWaiting{false};

void TerminationSignal::install(unsigned graceSeconds, unsigned stallSeconds) {
    terminationGraceLimit = graceSeconds;
    terminationStallLimit = stallSeconds;
    takeSignal(SIGALRM, onLimitReached);
    takeSignal(SIGTERM, onTerminate);
}

bool TerminationSignal::isRequested() {
    const int now = TerminationSignal::state.load();
    return now == TerminationState::REQUESTED || now == TerminationState::SHUTTING_DOWN_REQUESTED;
}

void TerminationSignal::beginShutdown() {
    int reached = TerminationState::RUNNING;
    const bool bBegun = moveTerminationState(
        [](int now) {
            if (now == TerminationState::RUNNING) return int{TerminationState::SHUTTING_DOWN};
            if (now == TerminationState::REQUESTED) return int{TerminationState::SHUTTING_DOWN_REQUESTED};
            return now;
        },
        &reached);
    // The grace's alarm gives way to the stall limit.
    if (bBegun && reached == TerminationState::SHUTTING_DOWN_REQUESTED) armTerminationAlarm();
}

void TerminationSignal::beginFileWrite() { fileWrites.fetch_add(1); }

void TerminationSignal::endFileWrite() {
    if (fileWrites.fetch_sub(1) != 1) return;
    // The grace ran out during the writes: it starts again now, unless the
    // shutdown has begun meanwhile and set its own limit.
    if (!bGraceWaiting.exchange(false) || state.load() != REQUESTED) return;
    alarm(terminationGraceLimit);
    if (state.load() != REQUESTED) armTerminationAlarm();
}
