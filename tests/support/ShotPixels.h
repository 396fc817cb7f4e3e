#pragma once
// Pixel counts on the program's screenshots, for the end-to-end tests:
// which screen shows is told by colours in fixed logical boxes.
#include <cstdint>
#include <cstdlib>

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

// The share of the box's rows (every second) in which some pixel passes the
// test: how much of a vertical line of that colour runs through the box.
template <class Test>
double shareOfRowsWith(const EndToEnd::Picture& picture, int left, int bottom, int right, int top, Test test) {
    int rows = 0, hits = 0;
    for (int y = bottom; y < top; y += 2, ++rows)
        for (int x = left; x < right; ++x)
            if (test(picture.at(x, y))) {
                ++hits;
                break;
            }
    return rows == 0 ? 0.0 : double(hits) / rows;
}

// The same along the box's columns: a horizontal line.
template <class Test>
double shareOfColumnsWith(const EndToEnd::Picture& picture, int left, int bottom, int right, int top, Test test) {
    int columns = 0, hits = 0;
    for (int x = left; x < right; x += 2, ++columns)
        for (int y = bottom; y < top; ++y)
            if (test(picture.at(x, y))) {
                ++hits;
                break;
            }
    return columns == 0 ? 0.0 : double(hits) / columns;
}

inline bool brightShotColour(uint32_t c) { return shotRed(c) + shotGreen(c) + shotBlue(c) > 300; }
inline bool darkShotColour(uint32_t c) { return shotRed(c) + shotGreen(c) + shotBlue(c) < 60; }
// The light blue of the HUD's plates and of the menus' item frames (a
// lit item's frame paler): its green and blue both well above its red,
// which tells it from white, grey and silver (feathers, stars, text), whose
// channels are alike.
inline bool frameShotColour(uint32_t c) {
    return shotBlue(c) > 180 && shotGreen(c) > 150 && shotBlue(c) >= shotRed(c) + 25 && shotGreen(c) >= shotRed(c) + 15;
}
// The grey of the menu panels' frames (the pause panel, the mission
// overview's panels): mid grey with a little blue.
inline bool panelGreyShotColour(uint32_t c) {
    const int r = shotRed(c), g = shotGreen(c), b = shotBlue(c);
    return r > 80 && r < 175 && g > 80 && g < 180 && b > 90 && b < 190 && b >= r - 5 && b - r < 40 &&
           std::abs(r - g) < 25;
}
inline bool whiteShotColour(uint32_t c) { return shotRed(c) > 200 && shotGreen(c) > 200 && shotBlue(c) > 200; }
// Orange: much more red than blue, the title logo's colour.
inline bool orangeShotColour(uint32_t c) {
    return shotRed(c) > 180 && shotGreen(c) > 60 && shotBlue(c) < 90 && shotRed(c) > shotGreen(c);
}

inline int brightShotPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top) {
    return countShotPixels(picture, left, bottom, right, top, brightShotColour);
}
inline int darkShotPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top) {
    return countShotPixels(picture, left, bottom, right, top, darkShotColour);
}
// The menu items' light blue frames.
inline int frameShotPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top) {
    return countShotPixels(picture, left, bottom, right, top, frameShotColour);
}
inline int whiteShotPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top) {
    return countShotPixels(picture, left, bottom, right, top, whiteShotColour);
}
inline int orangeShotPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top) {
    return countShotPixels(picture, left, bottom, right, top, orangeShotColour);
}
// The chicks' yellow: red and green high, little blue.
inline int yellowShotPixels(const EndToEnd::Picture& p, int left, int bottom, int right, int top) {
    return countShotPixels(p, left, bottom, right, top,
                           [](uint32_t c) { return shotRed(c) > 170 && shotGreen(c) > 150 && shotBlue(c) < 100; });
}

// A story scene's subtitle: large and white along the bottom edge.
inline int subtitlePixels(const EndToEnd::Picture& p) { return whiteShotPixels(p, -360, -230, 360, -170); }

// The studio logo: lit letters in the middle of a black screen (black
// beside them too), no subtitle under them and no galaxy's yellow core.
inline bool showsStudioLogo(const EndToEnd::Picture& p) {
    return brightShotPixels(p, -150, -50, 150, 50) > 100 && darkShotPixels(p, -400, -60, -160, 60) > 7000 &&
           darkShotPixels(p, 160, -60, 400, 60) > 7000 && brightShotPixels(p, -400, 150, -250, 230) == 0 &&
           brightShotPixels(p, 250, -240, 400, -150) == 0 && subtitlePixels(p) < 10 &&
           countShotPixels(p, -20, -16, 20, 16, [](uint32_t c) {
               return shotRed(c) > 150 && shotGreen(c) > 120 && shotBlue(c) < shotRed(c) - 30;
           }) < 10;
}

// The title logo's orange in its box, and none in a ring round it, where
// a sun, its rays, an explosion or an orange sky spill over. Even bounds:
// the two boxes are sampled on the same pixels.
inline bool titleLogoIn(const EndToEnd::Picture& p, int halfWidth, int bottom, int top, int least) {
    constexpr int RING = 60;
    const int inside = orangeShotPixels(p, -halfWidth, bottom, halfWidth, top);
    return inside > least &&
           orangeShotPixels(p, -halfWidth - RING, bottom - RING / 2, halfWidth + RING, top + RING / 2) - inside < 10;
}
// The story intro's title logo, in the middle of the screen, none above it.
inline bool showsIntroTitle(const EndToEnd::Picture& p) {
    return titleLogoIn(p, 80, -40, 40, 200) && orangeShotPixels(p, -150, 110, 150, 160) < 20;
}
// The main menu's smaller title logo near the top, nothing orange below it.
inline bool showsMenuTitle(const EndToEnd::Picture& p) {
    return titleLogoIn(p, 70, 104, 164, 100) && orangeShotPixels(p, -150, -60, 150, 100) < 50;
}

// The name entry's panel: its light frame's left edge, 640 wide around the
// middle; over the main menu only stars are there.
inline int panelEdgePixels(const EndToEnd::Picture& picture) {
    return brightShotPixels(picture, -326, -100, -310, 100);
}
// The name entry over the main menu: both edges of its panel run the whole
// way, the title logo above it.
inline bool showsNameEntry(const EndToEnd::Picture& p) {
    return shareOfRowsWith(p, -326, -100, -310, 100, brightShotColour) > 0.9 &&
           shareOfRowsWith(p, 310, -100, 326, 100, brightShotColour) > 0.9 &&
           orangeShotPixels(p, -150, 135, 150, 200) > 100;
}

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
// The back (or quit) button at the bottom left of the menu screens.
inline bool hasBackButton(const EndToEnd::Picture& p) { return hasItemEdge(p, MENU_BACK_X - 80, MENU_BOTTOM_Y); }

// The main menu's title logo near the top, its Save the World and Options
// buttons, no name entry over it.
inline bool showsMainMenu(const EndToEnd::Picture& p) {
    return showsMenuTitle(p) && panelEdgePixels(p) < 10 && hasItemEdge(p, -127, MAIN_SAVE_THE_WORLD_Y) &&
           hasItemEdge(p, -127, MAIN_OPTIONS_Y);
}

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

// The five mode boxes of Fly Mission stand in a column left of every other
// screen's items.
inline int flyMissionColumn(const EndToEnd::Picture& p) { return frameShotPixels(p, -224, -150, -220, 150); }

// The career hub: its long title reaches further right than the other
// screens', its Fly mission and Customize buttons with the gap between
// them, and no Fly Mission mode boxes.
inline bool showsCareerHub(const EndToEnd::Picture& p) {
    return whiteShotPixels(p, 156, 180, 200, 220) > 80 && flyMissionColumn(p) < 10 &&
           hasItemEdge(p, -127, HUB_FLY_MISSION_Y) && hasItemEdge(p, -127, 0) && noItemEdge(p, -127, 50);
}

// The screens told apart by what only they have there (the hub's above):
// the column of Fly Mission's mode boxes; the Solo Game's two choice boxes
// stand left of its title.
inline bool showsFlyMission(const EndToEnd::Picture& p) { return flyMissionColumn(p) > 50; }
inline bool showsSoloGame(const EndToEnd::Picture& p) {
    return frameShotPixels(p, -152, 20, -148, 155) > 25 && flyMissionColumn(p) < 10 &&
           whiteShotPixels(p, 156, 180, 200, 220) < 10;
}

// The Solo Game's Continue choice (its box at (-128, 125), the Start new
// mission box 75 below): the check mark in its box, its caption lit and
// its description under it; a game without a saved one greys the caption
// and checks Start new mission.
inline int checkMarkPixels(const EndToEnd::Picture& p, int x, int y) {
    // Every pixel: the mark's strokes are thin.
    int n = 0;
    for (int my = y - 14; my < y + 14; ++my)
        for (int mx = x - 12; mx < x + 12; ++mx) n += frameShotColour(p.at(mx, my)) ? 1 : 0;
    return n;
}
inline int continueCaptionPixels(const EndToEnd::Picture& p) { return frameShotPixels(p, -98, 113, 32, 135); }
// The description under it: the dim blue small text.
inline int continueDescriptionPixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, -98, 98, 190, 110,
                           [](uint32_t c) { return shotBlue(c) > 90 && shotBlue(c) > shotRed(c) + 40; });
}
inline bool showsSavedGameOffered(const EndToEnd::Picture& p) {
    return showsSoloGame(p) && checkMarkPixels(p, -128, 125) > 16 && checkMarkPixels(p, -128, 50) < 8 &&
           continueCaptionPixels(p) > 40 && continueDescriptionPixels(p) > 30;
}

// The HUD's score plate, top left: the light blue of its lower edge runs
// the whole way along (a feather, a star or a title has no such line).
inline bool showsHud(const EndToEnd::Picture& p) {
    return shareOfColumnsWith(p, -390, 200, -200, 210, frameShotColour) > 0.9;
}
// The wave: the HUD and chicks in the upper half.
inline int chickShotPixels(const EndToEnd::Picture& p) { return yellowShotPixels(p, -400, 0, 400, 240); }
inline bool showsWaveFlying(const EndToEnd::Picture& p) { return showsHud(p) && chickShotPixels(p) > 100; }

// A title large and white above the ship, over the game.
inline bool showsGameTitle(const EndToEnd::Picture& p) {
    return showsHud(p) && whiteShotPixels(p, -250, 30, 250, 80) > 500;
}
// The small line above a title: "Chapter 1" over the planet's name reaches
// past 33 units either side of the middle, "Wave 1" over the wave's does not.
inline int smallTitleLinePixels(const EndToEnd::Picture& p) { return whiteShotPixels(p, -60, 92, 60, 120); }
inline int smallTitleLineEndPixels(const EndToEnd::Picture& p) {
    return whiteShotPixels(p, -60, 92, -33, 120) + whiteShotPixels(p, 34, 92, 60, 120);
}
// The chapter's banner: its "Chapter 1" line above the planet's name.
inline bool showsChapterBanner(const EndToEnd::Picture& p) {
    return showsGameTitle(p) && smallTitleLinePixels(p) > 40 && smallTitleLineEndPixels(p) > 10;
}
// The wave's title after it: its shorter "Wave 1" line above the wave's name.
inline bool showsWaveTitle(const EndToEnd::Picture& p) {
    return showsGameTitle(p) && smallTitleLinePixels(p) > 40 && smallTitleLineEndPixels(p) < 3;
}

// The mission overview after the story: its large white title across the
// top, and the grey frames of its weapons and bonuses panels along both
// sides (the feathers' scene may whiten the title's band).
inline bool showsMissionOverview(const EndToEnd::Picture& p) {
    return whiteShotPixels(p, -250, 180, 250, 225) > 400 &&
           shareOfRowsWith(p, -394, -80, -382, 160, panelGreyShotColour) > 0.9 &&
           shareOfRowsWith(p, 382, -80, 394, 160, panelGreyShotColour) > 0.9;
}
// Its footer, small and white along the bottom edge, from 3 s on.
inline bool showsOverviewFooter(const EndToEnd::Picture& p) {
    return showsMissionOverview(p) && whiteShotPixels(p, -80, -240, 80, -226) > 30;
}

// The pause panel's grey frame at its full size: its four edges. The frame
// is translucent, so an explosion's smoke behind it tints a stretch of an
// edge: each edge runs at least half its length and all four together
// nearly the whole way. No other screen has more than half an edge there.
inline bool showsPausePanel(const EndToEnd::Picture& p) {
    const double edges[] = {shareOfRowsWith(p, -196, -150, -184, 150, panelGreyShotColour),
                            shareOfRowsWith(p, 184, -150, 196, 150, panelGreyShotColour),
                            shareOfColumnsWith(p, -180, 158, 180, 172, panelGreyShotColour),
                            shareOfColumnsWith(p, -180, -172, 180, -158, panelGreyShotColour)};
    double sum = 0.0;
    for (const double edge : edges) {
        if (edge < 0.5) return false;
        sum += edge;
    }
    return sum / 4.0 > 0.85;
}

// The galaxy in the middle of a black screen: a wide glow round a yellow
// core, black beside it (a sun in the middle has its sky or stars there).
inline bool showsGalaxy(const EndToEnd::Picture& p) {
    return countShotPixels(p, -100, -60, 100, 60,
                           [](uint32_t c) { return shotRed(c) + shotGreen(c) + shotBlue(c) > 150; }) > 500 &&
           countShotPixels(p, -20, -16, 20, 16,
                           [](uint32_t c) {
                               return shotRed(c) > 150 && shotGreen(c) > 120 && shotBlue(c) < shotRed(c) - 30;
                           }) > 100 &&
           darkShotPixels(p, -400, 0, -200, 200) > 9700 && darkShotPixels(p, 200, 0, 400, 200) > 9700;
}
// The galaxy zoom's pointers: a bubble left of the galaxy, above the
// subtitle.
inline int pointerPixels(const EndToEnd::Picture& p) { return brightShotPixels(p, -400, -150, -120, -20); }
// The galaxy zoom from its first pointer on: the galaxy, the pointer and a
// one-line subtitle (the first subtitle's three lines reach the right of
// the pointer's box too).
inline bool showsFirstPointer(const EndToEnd::Picture& p) {
    return showsGalaxy(p) && subtitlePixels(p) > 300 && pointerPixels(p) > 100 &&
           whiteShotPixels(p, 120, -150, 360, -20) < 20;
}

// A story scene: lit, and none of the screens that come before, between
// or after the scenes (the logos, the menus with their back button, the
// mission overview, the HUD, the pause panel). The scenes have no look in
// common: a subtitle comes and goes, the battleship's is brown.
inline bool showsStoryScene(const EndToEnd::Picture& p) {
    return brightShotPixels(p, -400, -240, 400, 240) > 100 && !showsHud(p) && !showsMissionOverview(p) &&
           !showsPausePanel(p) && !showsMenuTitle(p) && !showsIntroTitle(p) && !showsStudioLogo(p) &&
           !hasBackButton(p) && !showsSoloGame(p) && !showsFlyMission(p);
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

// The network wizard's speed test in its first half second: its burst's
// orange about the middle of the screen, on a menu page with its Cancel
// button (a story scene's explosion has none).
inline bool showsSpeedTestExplosion(const EndToEnd::Picture& p) {
    return orangeShotPixels(p, -200, -150, 200, 150) > 2000 && hasBackButton(p);
}
