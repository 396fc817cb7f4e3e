#pragma once
// SIGTERM ends the program within a few seconds whatever it is doing, and
// never cuts its saves: the main loop sees the request between frames and
// begins the orderly shutdown, which saves the user's files. Should the loop
// not take the request within GRACESECONDS (a frame that never ends, a long
// load), the process ends on its own with FORCEDEXITSTATUS. Once the shutdown
// has begun, by the signal or otherwise, no time limit of the grace's kind
// applies: a requested shutdown is ended only when it stalls for STALLSECONDS,
// and further SIGTERMs change nothing. Nor does the grace cut a user file
// being written: the forced end waits for the write (up to STALLSECONDS from
// the signal), and the grace starts afresh once no file is being written.
#include <atomic>

class TerminationSignal {
public:
    // Seconds from the signal to the forced end while the loop has not taken it.
    static constexpr unsigned GRACESECONDS = 4;
    // Seconds a requested shutdown may take before it counts as stalled: far
    // beyond a shutdown on a loaded machine (a sanitized build's took over a
    // minute with ten runnable tasks per core).
    static constexpr unsigned STALLSECONDS = 300;
    // 128 + SIGTERM, as a shell reports a process the signal ended.
    static constexpr int FORCEDEXITSTATUS = 143;

    // Takes SIGTERM (and SIGALRM for the forced end). Called before SDL
    // starts, which then leaves the signal to it.
    static void install(unsigned graceSeconds = GRACESECONDS, unsigned stallSeconds = STALLSECONDS);
    // A SIGTERM arrived.
    static bool isRequested();
    // The main loop has taken the request or ended: the orderly shutdown
    // begins, and the grace no longer runs. Called again, it does nothing.
    static void beginShutdown();
    // A user file is being written (they nest, on any thread): the forced
    // end of the grace waits until the last write ends.
    static void beginFileWrite();
    static void endFileWrite();

    // Where the program stands. The handlers run on any thread, so each
    // change is one compare-and-swap. Program-wide, so that tests put it back.
    enum State : int {
        RUNNING,
        // A SIGTERM the main loop has not taken: the grace runs.
        REQUESTED,
        // The orderly shutdown, no SIGTERM seen.
        SHUTTING_DOWN,
        // The orderly shutdown of a requested end: only the stall limit runs.
        SHUTTING_DOWN_REQUESTED,
    };
    static std::atomic<int> state;
    // Files being written now.
    static std::atomic<int> fileWrites;
    // The grace ran out during a write; it starts afresh when the writes end.
    static std::atomic<bool> bGraceWaiting;
};
