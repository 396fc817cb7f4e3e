#pragma once
// Pixel counts on the program's screenshots, for the end-to-end tests:
// which screen shows is told by colours in fixed logical boxes.
#include <algorithm>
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
// The HUD's score plate, top left: the light blue of its lower edge runs
// the whole way along (a feather, a star or a title has no such line).
inline bool showsHud(const EndToEnd::Picture& p) {
    return shareOfColumnsWith(p, -390, 200, -200, 210, frameShotColour) > 0.9;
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
// The main menu's smaller title logo near the top, nothing orange below it,
// no HUD (a game's "Game Over!" over an orange explosion is none).
inline bool showsMenuTitle(const EndToEnd::Picture& p) {
    return titleLogoIn(p, 70, 104, 164, 100) && orangeShotPixels(p, -150, -60, 150, 100) < 50 && !showsHud(p);
}

// The name entry's panel: its light frame's left edge, 640 wide around the
// middle; over the main menu only stars are there.
inline int panelEdgePixels(const EndToEnd::Picture& picture) {
    return brightShotPixels(picture, -326, -100, -310, 100);
}
// The name entry panel's fill: an even dark navy, no stars through it.
inline bool nameEntryFillColour(uint32_t c) {
    const int sum = shotRed(c) + shotGreen(c) + shotBlue(c);
    return sum >= 50 && sum <= 110 && shotBlue(c) > shotRed(c) + 10;
}
// The name entry over the main menu: both edges of its panel run the whole
// way, its fill lies even between the heading and the typed name, the title
// logo above it.
inline bool showsNameEntry(const EndToEnd::Picture& p) {
    return shareOfRowsWith(p, -326, -100, -310, 100, brightShotColour) > 0.9 &&
           shareOfRowsWith(p, 310, -100, 326, 100, brightShotColour) > 0.9 &&
           countShotPixels(p, -280, 20, 280, 80, nameEntryFillColour) > 280 * 30 * 9 / 10 &&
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

// Where the options screens' items stand (logical units).
constexpr int ADVANCED_BUTTON_X = 257;
constexpr int SHOW_FPS_X = -103;
constexpr int SHOW_FPS_Y = -125;
constexpr int MUTE_X = -39;
constexpr int MUTE_Y = -100;
// The options screens, told apart by item frames only they have there.
// Buttons are 256 wide (the help button 160), check boxes 48.
inline bool showsGraphics(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && hasItemEdge(p, -127, 0) && noItemEdge(p, -127, 100) &&
           hasItemEdge(p, ADVANCED_BUTTON_X - 127, MENU_BOTTOM_Y);
}
inline bool showsAdvanced(const EndToEnd::Picture& p) {
    return wideTitle(p) && hasItemEdge(p, -127, 125) && hasItemEdge(p, SHOW_FPS_X - 24, SHOW_FPS_Y);
}
inline bool showsSound(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && hasItemEdge(p, -63, 100) && noItemEdge(p, -127, 100) &&
           hasItemEdge(p, MUTE_X - 24, MUTE_Y);
}
inline bool showsHelp(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && hasItemEdge(p, -127, 50) && hasItemEdge(p, -127, 0) && noItemEdge(p, -127, 100) &&
           noItemEdge(p, -127, -50);
}

// Left edges of a 256-wide button and of a 192-wide key binding or choice.
constexpr int WIDE_EDGE_X = -127;
constexpr int NARROW_EDGE_X = -95;
// Controls: three buttons from 100 down to 0, nothing above or below.
inline bool showsControls(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && hasItemEdge(p, WIDE_EDGE_X, 100) && hasItemEdge(p, WIDE_EDGE_X, 50) &&
           hasItemEdge(p, WIDE_EDGE_X, 0) && noItemEdge(p, WIDE_EDGE_X, 150) && noItemEdge(p, WIDE_EDGE_X, -50) &&
           noItemEdge(p, WIDE_EDGE_X, -150);
}
// Keyboard: the 192-wide Sensitivity, the two player buttons at the bottom.
inline bool showsKeyboard(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && hasItemEdge(p, NARROW_EDGE_X, 100) && hasItemEdge(p, WIDE_EDGE_X, -150) &&
           hasItemEdge(p, WIDE_EDGE_X, -200);
}
// A key mapping: seven 192-wide rows from 150 down to -150, uncovered,
// no player button below.
inline bool showsKeyMapping(const EndToEnd::Picture& p) {
    for (int y = 150; y >= -150; y -= 50)
        if (!hasItemEdge(p, NARROW_EDGE_X, y)) return false;
    return noItemEdge(p, WIDE_EDGE_X, -200);
}

// The five mode boxes of Fly Mission stand in a column left of every other
// screen's items.
inline int flyMissionColumn(const EndToEnd::Picture& p) { return frameShotPixels(p, -224, -150, -220, 150); }

// The career hub: its long title reaches further right than the other
// screens', its Fly mission button, the gap under it, and its column of
// Customize, Unlockables, Medals and Statistics; no Fly Mission mode boxes.
inline bool showsCareerHub(const EndToEnd::Picture& p) {
    return whiteShotPixels(p, 156, 180, 200, 220) > 80 && flyMissionColumn(p) < 10 &&
           hasItemEdge(p, -127, HUB_FLY_MISSION_Y) && noItemEdge(p, -127, 50) && hasItemEdge(p, -127, 0) &&
           hasItemEdge(p, -127, -50) && hasItemEdge(p, -127, -100) && hasItemEdge(p, -127, -150);
}

// Where the career screens' items stand (logical units).
constexpr int DIFFICULTY_Y = -100;
// The first swatch of the outer exhaust's hues: red.
constexpr int FIRST_SWATCH_X = 111;
constexpr int FIRST_SWATCH_Y = 125;
// The Hall of Fame's More options... and its options.
constexpr int MORE_OPTIONS_X = 257;
constexpr int UPLOAD_SCORES_Y = 50;
constexpr int RESET_SCORES_Y = -50;

// The speed test's burst, bright or fading: a warm red well above its green
// and blue.
inline bool burstShotColour(uint32_t c) {
    return shotRed(c) >= 90 && shotRed(c) > shotGreen(c) + 30 && shotRed(c) > shotBlue(c) + 30;
}
// Its glow over the middle of the screen.
inline int burstShotPixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, -200, -150, 200, 150, burstShotColour);
}

// The medals' overview: the three difficulty buttons side by side.
inline bool showsMedalsOverview(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && hasItemEdge(p, -127, DIFFICULTY_Y) && hasItemEdge(p, 137, DIFFICULTY_Y) &&
           noItemEdge(p, -127, 0);
}
// A medals page: no buttons but Back (the speed test has Next bottom
// right), the Hard-Boiled Certificates bright at (275, 24), and no warm
// glow of the speed test's burst behind it.
inline bool showsMedalsPage(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && noItemEdge(p, -127, DIFFICULTY_Y) && noItemEdge(p, 137, DIFFICULTY_Y) &&
           hasItemEdge(p, MENU_BACK_X - 80, MENU_BOTTOM_Y) && noItemEdge(p, MENU_NEXT_X - 80, MENU_BOTTOM_Y) &&
           brightShotPixels(p, 255, 5, 295, 45) > 20 && burstShotPixels(p) < 200 * 150 / 20;
}
// The statistics: light blue labels left of the centre line, top to
// bottom, and no boxes right of it (a key mapping's bindings, the
// unlockables' panel).
inline bool showsStatistics(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && frameShotPixels(p, -200, 142, -5, 158) > 15 &&
           frameShotPixels(p, -200, -188, -5, -172) > 15 && noItemEdge(p, -127, 0) && noItemEdge(p, 95, 100) &&
           noItemEdge(p, 95, 0) && noItemEdge(p, 120, 20);
}
// The unlockables at rest: panel 1's edges at x -120 and 120.
inline bool showsUnlockables(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && hasItemEdge(p, -120, 20) && hasItemEdge(p, 120, 20) && hasItemEdge(p, 130, 20);
}
// The customisation's two columns of 160-wide buttons and Default, 160
// wide, in the middle of the bottom row.
inline bool showsCustomization(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && hasItemEdge(p, -385, 125) && hasItemEdge(p, -65, -125) &&
           hasItemEdge(p, -80, MENU_BOTTOM_Y);
}
// The first swatch red.
inline int redSwatchPixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, FIRST_SWATCH_X - 15, FIRST_SWATCH_Y - 8, FIRST_SWATCH_X + 15, FIRST_SWATCH_Y + 8,
                           [](uint32_t c) { return shotRed(c) > 180 && shotGreen(c) < 80 && shotBlue(c) < 80; });
}
// The customisation with the outer exhaust's hues open.
inline bool showsExhaustHues(const EndToEnd::Picture& p) { return showsCustomization(p) && redSwatchPixels(p) > 20; }

// An upload page: its nine console lines about the middle, Cancel and Next
// (each 160 wide) at the bottom corners, nothing where the Hall of Fame's
// wider More options... has its left edge (its caption's light blue
// letters stand where Next has its edge), and no button over the console
// (the career hub's column stands there).
inline bool showsUploadPage(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && whiteShotPixels(p, -300, -110, 300, 110) > 300 &&
           hasItemEdge(p, MENU_BACK_X - 80, MENU_BOTTOM_Y) && hasItemEdge(p, MENU_NEXT_X - 80, MENU_BOTTOM_Y) &&
           noItemEdge(p, MORE_OPTIONS_X - 127, MENU_BOTTOM_Y) && noItemEdge(p, -127, 100) && noItemEdge(p, -127, 0) &&
           noItemEdge(p, -127, -100);
}
// The Hall of Fame: the ten rows' white text, OK bottom left, More
// options... (256 wide, where an upload page has its narrower Next) bottom
// right, no column of buttons.
inline bool showsHallOfFame(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && whiteShotPixels(p, -260, -150, 260, 150) > 1000 &&
           hasItemEdge(p, MENU_BACK_X - 80, MENU_BOTTOM_Y) && hasItemEdge(p, MORE_OPTIONS_X - 127, MENU_BOTTOM_Y) &&
           noItemEdge(p, -127, 0);
}
// Its options: World-wide scores and Upload scores at the top of a column,
// Reset scores after a gap, OK in the middle of the bottom row; nothing in
// the gap or below (where Options has its column of six).
inline bool showsHallOfFameOptions(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && hasItemEdge(p, -127, UPLOAD_SCORES_Y + 50) && hasItemEdge(p, -127, UPLOAD_SCORES_Y) &&
           hasItemEdge(p, -127, RESET_SCORES_Y) && noItemEdge(p, -127, 0) && noItemEdge(p, -127, RESET_SCORES_Y - 50) &&
           hasItemEdge(p, -79, MENU_BOTTOM_Y);
}

// Fly Mission: its five mode boxes, 48 wide (x -224 to -176), from y 125
// down every 62 units, nothing between them (the customisation's column of
// buttons ends at the same x, but a button every 50 units).
inline bool showsFlyMission(const EndToEnd::Picture& p) {
    for (int row = 0; row < 5; ++row) {
        const int y = 125 - 62 * row;
        if (!hasItemEdge(p, -224, y) || !hasItemEdge(p, -177, y)) return false;
    }
    for (const int gap : {94, 32, -31, -93})
        if (frameShotPixels(p, -228, gap - 6, -220, gap + 6) > 2) return false;
    return true;
}
// The Solo Game's two choice boxes stand left of its title.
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

// The game's settings before a LAN game: the difficulty on top, Unlockables
// in the middle with nothing below it (where the career hub has its own),
// Next at the bottom right, and not Fly mission's mode boxes.
inline bool showsNetGameSettings(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && hasItemEdge(p, -127, 150) && hasItemEdge(p, -127, 0) && noItemEdge(p, -127, -50) &&
           hasItemEdge(p, MENU_NEXT_X - 80, MENU_BOTTOM_Y) && !showsFlyMission(p);
}

// The wave: the HUD and chicks in the upper half.
inline int chickShotPixels(const EndToEnd::Picture& p) { return yellowShotPixels(p, -400, 0, 400, 240); }
inline bool showsWaveFlying(const EndToEnd::Picture& p) { return showsHud(p) && chickShotPixels(p) > 100; }

// A title large and white above the ship, over the game, with no item
// frames round it (the pause panel's lit buttons).
inline bool showsGameTitle(const EndToEnd::Picture& p) {
    return showsHud(p) && whiteShotPixels(p, -250, 30, 250, 80) > 500 && frameShotPixels(p, -250, 30, 250, 80) < 10;
}
// The small line above a title: "Chapter 1" over the planet's name reaches
// past 33 units either side of the middle, "Wave 1" over the wave's does not.
inline int smallTitleLinePixels(const EndToEnd::Picture& p) { return whiteShotPixels(p, -60, 92, 60, 120); }
inline int smallTitleLineEndPixels(const EndToEnd::Picture& p) {
    return whiteShotPixels(p, -60, 92, -33, 120) + whiteShotPixels(p, 34, 92, 60, 120);
}
// The longest horizontal run of white in the box, every second row.
inline int longestWhiteRun(const EndToEnd::Picture& p, int left, int bottom, int right, int top) {
    int longest = 0;
    for (int y = bottom; y < top; y += 2)
        for (int x = left, run = 0; x < right; ++x) {
            run = whiteShotColour(p.at(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    return longest;
}
// The small line's glyphs, thin strokes no wider than 7 pixels: the white
// birds over "Game Over!" are wider blobs (13 pixels and more).
inline bool hasSmallTitleLine(const EndToEnd::Picture& p) {
    return smallTitleLinePixels(p) > 40 && longestWhiteRun(p, -120, 92, 120, 120) <= 10;
}
// The chapter's banner: its "Chapter 1" line above the planet's name.
inline bool showsChapterBanner(const EndToEnd::Picture& p) {
    return showsGameTitle(p) && hasSmallTitleLine(p) && smallTitleLineEndPixels(p) > 10;
}
// The wave's title after it: its shorter "Wave 1" line above the wave's name.
inline bool showsWaveTitle(const EndToEnd::Picture& p) {
    return showsGameTitle(p) && hasSmallTitleLine(p) && smallTitleLineEndPixels(p) < 3;
}
// "Game Over!": the big line alone, no small line above it.
inline bool showsGameOver(const EndToEnd::Picture& p) { return showsGameTitle(p) && !hasSmallTitleLine(p); }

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

// The game, its HUD up, the mission overview gone.
inline bool showsGame(const EndToEnd::Picture& p) { return showsHud(p) && !showsMissionOverview(p); }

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
// core, black beside it (a sun in the middle has its sky or stars there),
// and no gold away from it (a route map's place names).
inline bool goldShotColour(uint32_t c) { return shotRed(c) > 190 && shotGreen(c) > 140 && shotBlue(c) < 110; }
inline bool showsGalaxy(const EndToEnd::Picture& p) {
    if (countShotPixels(p, -400, -240, 400, 240, goldShotColour) - countShotPixels(p, -100, -60, 100, 60, goldShotColour) >
        20)
        return false;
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

// A chapter's route map: gold place names, nothing lit along the bottom.
inline bool showsRouteMap(const EndToEnd::Picture& p) {
    return countShotPixels(p, -400, -240, 400, 240, goldShotColour) > 100 &&
           brightShotPixels(p, -400, -240, 400, -150) < 10;
}
// The sun's dim orange rays round the middle of the screen (the dinner, the
// charge, the feathers, the fan at work, the rematch).
inline bool sunRayShotColour(uint32_t c) {
    return shotRed(c) > 55 && shotGreen(c) >= 15 && shotRed(c) >= 2 * shotGreen(c) && shotBlue(c) < 25;
}
inline int sunRayPixels(const EndToEnd::Picture& p) { return countShotPixels(p, -200, -120, 200, 120, sunRayShotColour); }

// The intro's title logo as it fades in, a dim brown, or lit: red well
// above blue, green above blue (the stars are white, the sky's clouds
// purple and teal).
inline bool titleWarmColour(uint32_t c) {
    return shotRed(c) >= 80 && shotRed(c) > shotBlue(c) + 40 && shotGreen(c) > shotBlue(c);
}
// The arrival over the cave planet: a dark, starry sky reaching all four
// corners (the route map's are black) and nothing over it, no light blue of a
// menu's items or the HUD's plates, no white of a title or text, none of
// the intro's title logo in the middle, even as it fades in, and no sun's
// glow (the dinner's first seconds, the rings after a story). The menus and
// the intro before its title have the same sky: the log names the scene.
inline int starrySkyPixels(const EndToEnd::Picture& p, int left, int bottom) {
    return countShotPixels(p, left, bottom, left + 150, bottom + 90,
                           [](uint32_t c) { return shotRed(c) + shotGreen(c) + shotBlue(c) > 40; });
}
inline bool showsCaveArrival(const EndToEnd::Picture& p) {
    for (const int left : {-400, 250})
        for (const int bottom : {-240, 150})
            if (starrySkyPixels(p, left, bottom) < 600) return false;
    return darkShotPixels(p, -400, -240, 400, 240) > 48000 && frameShotPixels(p, -400, -240, 400, 240) < 20 &&
           whiteShotPixels(p, -400, -240, 400, 240) < 100 && countShotPixels(p, -150, -60, 150, 60, titleWarmColour) < 20 &&
           countShotPixels(p, -400, -240, 400, 240, sunRayShotColour) < 300;
}

// The subtitle's glyphs are drawn in full white (a name in full yellow) once
// they have flown in; the feathers' silver stays below that but for a few
// specks, and a count of merely white pixels is as much feathers as text.
// So a subtitle line is told by the stems of its glyphs: columns of the
// band holding a vertical run of full-colour pixels as tall as a stem of
// the large font, on both sides of the middle, since the lines are centred.
// The screenshot is a JPEG, which keeps brightness at full resolution but
// halves colour, so white strokes on the orange sky come out tinted: white
// is told by its brightness.
constexpr int SUBTITLE_BOTTOM = -235;
constexpr int SUBTITLE_TOP = -25;
constexpr int GLYPH_STEM_RUN = 8;
constexpr int SUBTITLE_STEMS_EACH_SIDE = 25;
constexpr int FULL_WHITE_LUMA = 245;
inline bool fullGlyphColour(uint32_t c) {
    const int luma = (299 * shotRed(c) + 587 * shotGreen(c) + 114 * shotBlue(c)) / 1000;
    return luma >= FULL_WHITE_LUMA || (shotRed(c) >= 250 && shotGreen(c) >= 250 && shotBlue(c) < 90);
}
inline int glyphStemColumns(const EndToEnd::Picture& p, int left, int right) {
    int columns = 0;
    for (int x = left; x < right; ++x) {
        int run = 0;
        for (int y = SUBTITLE_BOTTOM; y < SUBTITLE_TOP && run < GLYPH_STEM_RUN; ++y)
            run = fullGlyphColour(p.at(x, y)) ? run + 1 : 0;
        if (run >= GLYPH_STEM_RUN) ++columns;
    }
    return columns;
}
inline bool showsStorySubtitle(const EndToEnd::Picture& p) {
    return glyphStemColumns(p, -360, 0) >= SUBTITLE_STEMS_EACH_SIDE &&
           glyphStemColumns(p, 0, 360) >= SUBTITLE_STEMS_EACH_SIDE;
}

// The hen's battleship alone on black: the cyan lights of its saucer, the
// right half of the screen dark.
inline bool showsHenBattleshipOnBlack(const EndToEnd::Picture& p) {
    return countShotPixels(p, -400, -240, 400, 240,
                           [](uint32_t c) { return shotBlue(c) > 180 && shotGreen(c) > 180 && shotRed(c) < 120; }) >
               100 &&
           darkShotPixels(p, 0, -240, 400, 240) > 45000;
}
// A story scene, by what the scenes show: a subtitle in the story's large
// font, the sun's rays, the galaxy, the battleship on black, a route map or
// the arrival's sky; never the HUD (an explosion's orange smoke in the game
// is no sun). Which scene is up, the log says ("Story scene
// StoryIntroDinner begins.").
inline bool showsStoryScene(const EndToEnd::Picture& p) {
    return !showsHud(p) && (showsStorySubtitle(p) || sunRayPixels(p) > 5000 || showsGalaxy(p) ||
                            showsHenBattleshipOnBlack(p) || showsRouteMap(p) || showsCaveArrival(p));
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

// The cave's crystals' pale lavender, bluer than it is red or green,
// between the HUD's panels (the score panel's gradient has some).
inline int caveCrystalPixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, -400, -200, 400, 200, [](uint32_t c) {
        return shotRed(c) > 150 && shotGreen(c) > 120 && shotBlue(c) > 180 && shotBlue(c) >= shotRed(c) &&
               shotBlue(c) > shotGreen(c) + 15;
    });
}
// The cave plant's purple petals, between the HUD's panels.
inline int cavePetalPixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, -400, -200, 400, 200, [](uint32_t c) {
        return shotRed(c) > 100 && shotRed(c) < 210 && shotGreen(c) < 120 && shotBlue(c) > 180 &&
               shotBlue(c) > shotRed(c) + 40;
    });
}
// The cave's first trigger in the game: crystals and a plant.
inline bool showsCaveFirstTrigger(const EndToEnd::Picture& p) {
    return showsHud(p) && caveCrystalPixels(p) > 40 && cavePetalPixels(p) > 20;
}

// The level editor over the water level: the level's dark red backdrop
// over most of the upper part of the screen, crossed from top to bottom by a line
// of the editor's grid, a little lighter.
inline bool editorBackdropColour(uint32_t c) {
    return shotRed(c) > 60 && shotRed(c) < 100 && shotGreen(c) < 20 && shotBlue(c) < 20;
}
inline bool editorGridColour(uint32_t c) {
    return shotRed(c) > 95 && shotRed(c) < 160 && shotGreen(c) > 15 && shotGreen(c) < 60 && shotBlue(c) > 15 &&
           shotBlue(c) < 60;
}
inline bool showsEditorLevel(const EndToEnd::Picture& p) {
    if (countShotPixels(p, -400, 60, 400, 240, editorBackdropColour) < 24000) return false;
    for (int x = -400; x < 400; ++x)
        if (shareOfRowsWith(p, x, 60, x + 1, 240, editorGridColour) > 0.9) return true;
    return false;
}

// The dark blue fill of a menu button, the light of whatever is behind it
// let through a little.
inline bool buttonFillShotColour(uint32_t c) {
    const int r = shotRed(c), g = shotGreen(c), b = shotBlue(c);
    return std::max({r, g, b}) < 110 && b > r + 20 && b > g + 15;
}
// The Cancel (or Back) button's fill left of its text, nearly all of it:
// seen over the burst too, where the button's light edge blends into the
// glow.
inline bool hasCancelButtonFill(const EndToEnd::Picture& p) {
    return countShotPixels(p, MENU_BACK_X - 73, MENU_BOTTOM_Y - 12, MENU_BACK_X - 47, MENU_BOTTOM_Y + 12,
                           buttonFillShotColour) > 13 * 12 * 3 / 4;
}

// The network wizard's speed test in its first half second: its burst's
// glow over a fifth of the middle of the screen at least, bright or already
// fading, on a menu page with its Cancel button (a story scene's sky and
// explosions have none; a menu page has a few warm pixels).
inline bool showsSpeedTestExplosion(const EndToEnd::Picture& p) {
    return countShotPixels(p, -200, -150, 200, 150, burstShotColour) > 200 * 150 / 5 && hasCancelButtonFill(p);
}
