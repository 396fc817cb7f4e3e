#include "support/ShotSeries.h"

#include <thread>

namespace {

// Pictures are started no closer together than this. Each costs the
// program a frame's read-back and a JPEG, and the test a decode; a wait of
// minutes in back-to-back pictures keeps a core busy with them. A screen
// that shows for a few seconds still gets several, and on a loaded machine,
// where a picture takes longer than this, nothing waits.
constexpr std::chrono::milliseconds kPictureSpacing(500);

}  // namespace

ShotSeries::ShotSeries(EndToEnd& game_, int attempts_, double seconds_, double gap_)
    : game(game_), attempts(attempts_), seconds(seconds_), gap(gap_) {}

bool ShotSeries::next() {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (taken >= attempts && elapsed >= seconds) return false;
    if (taken > 0) std::this_thread::sleep_until(lastStarted + kPictureSpacing);
    lastStarted = Clock::now();
    latestPath = game.quickScreenshot();
    if (latestPath.empty()) return false;
    ++taken;
    const Clock::time_point now = Clock::now();
    recent.push_back({now, EndToEnd::readPicture(latestPath)});
    // Only the newest of the pictures at least `gap` old is still needed.
    const auto old = [&](const Taken& t) { return std::chrono::duration<double>(now - t.at).count() >= gap; };
    while (recent.size() > 2 && old(recent[1])) recent.pop_front();
    return true;
}

const EndToEnd::Picture& ShotSeries::picture() const {
    static const EndToEnd::Picture none;
    return recent.empty() ? none : recent.back().picture;
}

const EndToEnd::Picture* ShotSeries::earlier() const {
    if (recent.size() < 2) return nullptr;
    const Clock::time_point newest = recent.back().at;
    if (std::chrono::duration<double>(newest - recent.front().at).count() < gap) return nullptr;
    return &recent.front().picture;
}
