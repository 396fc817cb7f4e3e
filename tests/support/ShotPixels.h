#pragma once
// Pixel counts on the program's screenshots, for the end-to-end tests:
// which screen shows is told by colours in fixed logical boxes.
#include <cstdint>

#include "support/EndToEnd.h"

inline int shotRed(uint32_t c) { return int(c & 0xFF); }
inline int shotGreen(uint32_t c) { return int((c >> 8) & 0xFF); }
inline int shotBlue(uint32_t c) { return int((c >> 16) & 0xFF); }

// Pixels of the logical box whose test holds, every second pixel each way.
template <class Test>
int countShotPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top, Test test) {
    int n = 0;
    for (int y = bottom; y < top; y += 2)
        for (int x = left; x < right; x += 2) n += test(picture.at(x, y)) ? 1 : 0;
    return n;
}

inline int brightShotPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top) {
    return countShotPixels(picture, left, bottom, right, top,
                           [](uint32_t c) { return shotRed(c) + shotGreen(c) + shotBlue(c) > 300; });
}

// The menu items' light blue frames.
inline int frameShotPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top) {
    return countShotPixels(picture, left, bottom, right, top,
                           [](uint32_t c) { return shotBlue(c) > 180 && shotGreen(c) > 150; });
}

inline int whiteShotPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top) {
    return countShotPixels(picture, left, bottom, right, top,
                           [](uint32_t c) { return shotRed(c) > 200 && shotGreen(c) > 200 && shotBlue(c) > 200; });
}

// Orange: much more red than blue, the title's colour.
inline int orangeShotPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top) {
    return countShotPixels(picture, left, bottom, right, top, [](uint32_t c) {
        return shotRed(c) > 180 && shotGreen(c) > 60 && shotBlue(c) < 90 && shotRed(c) > shotGreen(c);
    });
}

// The story intro's title logo, in the middle of the screen.
inline bool showsIntroTitle(const EndToEnd::Picture& p) { return orangeShotPixels(p, -150, -60, 150, 100) > 200; }
// The main menu's smaller title logo near the top, nothing orange below it.
inline bool showsMenuTitle(const EndToEnd::Picture& p) {
    return orangeShotPixels(p, -150, 110, 150, 160) > 100 && orangeShotPixels(p, -150, -60, 150, 100) < 50;
}

// The name entry's panel: its light frame's left edge, 640 wide around the
// middle; over the main menu only stars are there.
inline int panelEdgePixels(const EndToEnd::Picture& picture) {
    return brightShotPixels(picture, -326, -100, -310, 100);
}

// The main menu's title logo near the top, no name entry over it.
inline bool showsMainMenu(const EndToEnd::Picture& p) { return showsMenuTitle(p) && panelEdgePixels(p) < 10; }

// Where the menus' back button and bottom row stand (logical units).
constexpr int MENU_BACK_X = -305;
constexpr int MENU_BOTTOM_Y = -200;
// Next at the bottom right of the screens that have it.
constexpr int MENU_NEXT_X = 305;
// Options and Save the World on the main menu; Language on the options menu.
constexpr int MAIN_OPTIONS_Y = -150;
constexpr int MAIN_SAVE_THE_WORLD_Y = -50;
constexpr int OPTIONS_LANGUAGE_Y = -150;
// Fly mission on the career hub.
constexpr int HUB_FLY_MISSION_Y = 100;
// The Solo Game's starting chapter: its right arrow.
constexpr int SOLO_CHAPTER_RIGHT_X = -20;
constexpr int SOLO_CHAPTER_Y = -145;

// The light blue of an item's frame on a vertical line through a point:
// its left or right edge.
inline int itemEdgeShotPixels(const EndToEnd::Picture& p, int x, int y) {
    return frameShotPixels(p, x - 4, y - 16, x + 4, y + 16);
}
inline bool hasItemEdge(const EndToEnd::Picture& p, int x, int y) { return itemEdgeShotPixels(p, x, y) > 8; }
inline bool noItemEdge(const EndToEnd::Picture& p, int x, int y) { return itemEdgeShotPixels(p, x, y) < 3; }
// A menu screen's white title on the top line.
inline bool hasScreenTitle(const EndToEnd::Picture& p) { return whiteShotPixels(p, -60, 186, 60, 216) > 40; }

// A title on the top line as wide as "Advanced Options" reaches the left
// quarter; the other titles are short.
inline bool wideTitle(const EndToEnd::Picture& p) { return whiteShotPixels(p, -250, 186, -150, 216) > 20; }

// The options menu: its column of 256-wide buttons and the 160-wide Help
// button at the bottom; in English its title is a short one.
inline bool showsOptionsItems(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && !showsMenuTitle(p) && hasItemEdge(p, -127, 100) && hasItemEdge(p, -127, -150) &&
           hasItemEdge(p, -79, MENU_BOTTOM_Y);
}
inline bool showsOptions(const EndToEnd::Picture& p) { return showsOptionsItems(p) && !wideTitle(p); }

// The career hub: its long title reaches further right than the other
// screens' and no Fly Mission mode boxes stand in a column on the left.
inline bool showsCareerHub(const EndToEnd::Picture& p) {
    return whiteShotPixels(p, 156, 180, 200, 220) > 80 && frameShotPixels(p, -224, -150, -220, 150) < 10;
}

// The screens told apart by what only they have there (the hub's above):
// the five mode boxes of Fly Mission stand in a column left of every other
// screen's items; the Solo Game's two choice boxes stand left of its title.
inline bool showsFlyMission(const EndToEnd::Picture& p) { return frameShotPixels(p, -224, -150, -220, 150) > 50; }
inline bool showsSoloGame(const EndToEnd::Picture& p) {
    return frameShotPixels(p, -152, 20, -148, 155) > 25 && frameShotPixels(p, -224, -150, -220, 150) < 10 &&
           whiteShotPixels(p, 156, 180, 200, 220) < 10;
}

// The HUD's score panel, top left.
inline bool showsHud(const EndToEnd::Picture& p) { return frameShotPixels(p, -400, 204, -170, 240) > 60; }

// The mission overview after the story: its large white title across the
// top, where the HUD has no white text that large (the title's left end
// passes the HUD's frame test).
inline bool showsMissionOverview(const EndToEnd::Picture& p) { return whiteShotPixels(p, -250, 180, 250, 225) > 400; }
// Its footer, small and white along the bottom edge, from 3 s on.
inline bool showsOverviewFooter(const EndToEnd::Picture& p) {
    return showsMissionOverview(p) && whiteShotPixels(p, -80, -240, 80, -226) > 30;
}

// The pause panel's grey frame at its full size: its left edge.
inline bool showsPausePanel(const EndToEnd::Picture& p) {
    return countShotPixels(p, -192, -150, -188, 150, [](uint32_t c) {
               return shotRed(c) > 90 && shotRed(c) < 170 && shotGreen(c) > 90 && shotGreen(c) < 170 &&
                      shotBlue(c) > 100 && shotBlue(c) < 180;
           }) > 60;
}

// The flag screen's dark blue (red 0, green 16, blue 48) between the flags.
inline int flagBackgroundPixels(const EndToEnd::Picture& p, int left, int bottom, int right, int top) {
    return countShotPixels(p, left, bottom, right, top, [](uint32_t c) {
        return shotRed(c) < 16 && shotGreen(c) > 4 && shotGreen(c) < 30 && shotBlue(c) > 34 && shotBlue(c) < 62;
    });
}
// Anything but that blue in the 32 x 32 box around a point (256 pixels
// looked at); a flag is 44 x 28.
inline int flagPixels(const EndToEnd::Picture& p, int x, int y) {
    return 256 - flagBackgroundPixels(p, x - 16, y - 16, x + 16, y + 16);
}
// Ten flags, three a row from the top left: the last row holds one.
inline bool showsFlags(const EndToEnd::Picture& p) {
    if (flagBackgroundPixels(p, -400, -240, -300, -200) < 900) return false;
    if (flagBackgroundPixels(p, 300, 200, 400, 220) < 450) return false;
    for (int y : {150, 50, -50})
        for (int x : {-100, 0, 100})
            if (flagPixels(p, x, y) < 150) return false;
    return flagPixels(p, -100, -150) > 150 && flagPixels(p, 0, -150) < 10 && flagPixels(p, 100, -150) < 10;
}

// The width of a centred line of text in the logical band [bottom, top):
// the columns with at least four bright pixels (a star has fewer), outward
// from the middle until a gap of more than `gap` such columns (a word
// space is narrower).
inline int brightSpanAroundMiddle(const EndToEnd::Picture& p, int bottom, int top, int gap = 12) {
    const auto lit = [&](int x) {
        int n = 0;
        for (int y = bottom; y < top; ++y) {
            const uint32_t c = p.at(x, y);
            if (shotRed(c) + shotGreen(c) + shotBlue(c) > 300) ++n;
        }
        return n >= 4;
    };
    int left = 0;
    int right = 0;
    bool found = false;
    for (int dark = 0, x = 0; x >= -399 && dark <= gap; --x) {
        if (!lit(x)) {
            ++dark;
            continue;
        }
        dark = 0;
        left = x;
        found = true;
    }
    for (int dark = 0, x = 0; x <= 399 && dark <= gap; ++x) {
        if (!lit(x)) {
            ++dark;
            continue;
        }
        dark = 0;
        right = x;
        found = true;
    }
    return found ? right - left + 1 : 0;
}
