#pragma once
// Quick screenshots while an end-to-end test waits for what the screen shows:
// at least so many pictures and for at least so long. A quick build takes its
// pictures many times faster than a sanitized one, while the game moves on
// at its own pace; a wait counted in pictures alone ends too soon there.
// Pictures start half a second apart at the closest (ShotSeries.cpp).
#include <chrono>
#include <deque>
#include <string>

#include "support/EndToEnd.h"

class ShotSeries {
public:
    // `gap`: how much older a picture must be to count as earlier().
    ShotSeries(EndToEnd& game, int attempts, double seconds, double gap = 1.0);

    // Takes the next picture; false once the series is over or when no
    // picture came (path() is then empty).
    bool next();

    const std::string& path() const { return latestPath; }
    // The latest picture; an empty one before the first.
    const EndToEnd::Picture& picture() const;
    // The newest picture taken at least `gap` seconds before the latest one,
    // for comparing two moments of a moving scene; none at first.
    const EndToEnd::Picture* earlier() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Taken {
        Clock::time_point at;
        EndToEnd::Picture picture;
    };

    EndToEnd& game;
    const int attempts;
    const double seconds;
    const double gap;
    const Clock::time_point start = Clock::now();
    int taken = 0;
    // When the latest picture was asked for.
    Clock::time_point lastStarted;
    std::string latestPath;
    // The pictures of the last `gap` seconds and the one before them, the
    // latest last.
    std::deque<Taken> recent;
};
