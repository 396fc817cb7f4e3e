#pragma once
// The story's closing scenes on the program's screenshots, for the
// end-to-end tests (the career's last chapter) and the table of screen
// tests.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "support/EndToEnd.h"
#include "support/ShotPixels.h"

// The story's closing scenes, each told by what it shows from its first
// frame to its last, and shot once a subtitle is up: the Earth with the fan
// at (100, 60) and feathers under a night sky (the device); a sky lit orange
// by the sun in the middle and no Earth (the fan at work, whose feathers
// blow away); the Earth again, pushed up to 100 to the right from 18 s on,
// under a night sky without feathers (the finale); the sun in the middle of
// an orange sky and the grey battleship on its way from the upper left to
// the middle (the rematch).
inline int blueShotPixels(const EndToEnd::Picture& p, int left, int right) {
    return countShotPixels(p, left, 20, right, 100,
                           [](uint32_t c) { return shotBlue(c) > 150 && shotBlue(c) > shotRed(c) + 60; });
}
inline int earthPixels(const EndToEnd::Picture& p) { return blueShotPixels(p, 60, 140); }
inline int pushedEarthPixels(const EndToEnd::Picture& p) { return blueShotPixels(p, 60, 240); }
// The feathers' light grey anywhere above the subtitle: thousands of pixels
// wherever the device's random feathers lie (they may leave any one corner
// bare); the finale, which has none, gives up to about 900 with its ship and
// speech bubbles.
inline int featherSilverPixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, -400, -30, 400, 240, [](uint32_t c) {
        const int low = std::min({shotRed(c), shotGreen(c), shotBlue(c)});
        return low > 150 && std::max({shotRed(c), shotGreen(c), shotBlue(c)}) - low < 30;
    });
}
// The sky right of the Earth, above the subtitle (of 13,500 pixels looked at).
inline int orangeSkyPixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, 200, -30, 400, 240,
                           [](uint32_t c) { return shotRed(c) > 60 && shotRed(c) > shotBlue(c) + 40; });
}
inline bool nightSky(const EndToEnd::Picture& p) { return orangeSkyPixels(p) < 500; }
// Feathers still cover part of it while the fan starts to blow.
inline bool sunlitSky(const EndToEnd::Picture& p) { return orangeSkyPixels(p) > 4000; }
// The battleship's grey hull anywhere on its way.
inline int battleshipPixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, -320, -40, 120, 140, [](uint32_t c) {
        return shotRed(c) > 70 && shotRed(c) < 210 && std::abs(shotRed(c) - shotGreen(c)) < 20 &&
               std::abs(shotGreen(c) - shotBlue(c)) < 30;
    });
}
inline int middleSunPixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, -60, 40, 60, 90,
                           [](uint32_t c) { return shotRed(c) > 220 && shotGreen(c) > 170 && shotBlue(c) < 120; });
}

inline bool showsDevice(const EndToEnd::Picture& p) {
    return earthPixels(p) > 60 && featherSilverPixels(p) > 1500 && nightSky(p) && showsStorySubtitle(p);
}
// The battleship's hull: mid grey with a little more blue (the feathers'
// silver is lighter); a few hundred pixels wherever it flies.
inline int hullGreyPixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, -400, -240, 400, 240, [](uint32_t c) {
        const int r = shotRed(c), g = shotGreen(c), b = shotBlue(c);
        return r > 95 && r < 175 && std::abs(r - g) < 12 && b - r >= 8 && b - r <= 35;
    });
}
// The sun's warm light in the middle of the screen.
inline int warmMiddlePixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, -60, -60, 60, 60,
                           [](uint32_t c) { return shotRed(c) > 150 && shotRed(c) > shotBlue(c) + 80; });
}
// The fan at work: the sun in the middle, no Earth and no battleship (the
// intro's feathers and the rematch have it before the same sky).
inline bool showsFanAtWork(const EndToEnd::Picture& p) {
    return earthPixels(p) < 20 && sunlitSky(p) && warmMiddlePixels(p) > 500 && hullGreyPixels(p) < 300 &&
           showsStorySubtitle(p);
}
inline bool showsFinale(const EndToEnd::Picture& p) {
    return pushedEarthPixels(p) > 100 && featherSilverPixels(p) < 1500 && nightSky(p) && showsStorySubtitle(p);
}
// The rematch: the battleship's hull too, told from the feathers' silver
// by its bluer grey.
inline bool showsRematch(const EndToEnd::Picture& p) {
    return sunlitSky(p) && middleSunPixels(p) > 1000 && battleshipPixels(p) > 400 && hullGreyPixels(p) >= 300 &&
           showsStorySubtitle(p);
}
