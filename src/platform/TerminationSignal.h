#pragma once
// SIGTERM ends the program within a few seconds whatever it is doing: the
// main loop sees the request between frames and quits the usual way; should
// a frame or the shutdown run on past GRACESECONDS (a frame that never ends,
// a long load), the process ends on its own with FORCEDEXITSTATUS.
class TerminationSignal {
public:
    // Seconds from the signal to the forced end.
    static constexpr unsigned GRACESECONDS = 4;
    // 128 + SIGTERM, as a shell reports a process the signal ended.
    static constexpr int FORCEDEXITSTATUS = 143;

    // Takes SIGTERM (and SIGALRM for the forced end). Called before SDL
    // starts, which then leaves the signal to it.
    static void install();
    // A SIGTERM arrived.
    static bool isRequested();
};
