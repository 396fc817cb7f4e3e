/*
 * Turns a table of picture descriptions into finished RGBA sprite sheets, one per row. Generating
 * an archive walks the table, picks the rows marked for that archive and renders each on a cairo
 * surface of its own, calling the row's recipe once per frame. The sheet's pixels are then
 * converted from cairo's format, and a rectangle per frame records where it stands. No state
 * passes from one row to the next: the random numbers restart from the row's name, so adding or
 * moving a row leaves the pixels of the others as they were.
 */
#include "PictureTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "Recipes.h"

namespace datagen {

namespace {

using namespace recipes;
// Short names that keep each table row on one line. A row is rendered for the one archive it names
// here, so a wrong letter moves the picture to the other file.
constexpr Archive M = Archive::Main;
// The flag sheet is the one row that carries this mark.
constexpr Archive L = Archive::Language;

// Widest picture row before the frames wrap to the next row.
constexpr int MAX_ROW_WIDTH = 256;

// name, file (null: "gfx/" name ".tga"), frame width, height, frames, recipe, variant, archive
const std::vector<PictureRow> ROWS = {
    // System, editor and maps.
    {"vantrelle", "gfx/system/vantrelle.tga", 256, 128, 1, logo, 0, M},
    {"languageFlags", "gfx/system/languageflags.tga", 48, 32, 15, flag, 0, L},
    {"debugCircle", nullptr, 64, 64, 1, circleOutline, 0, M},
    {"debugGroup", nullptr, 16, 16, 1, marker, 1, M},
    {"editor_icons", nullptr, 32, 32, 27, editorIcon, 0, M},
    {"editor_symbols", nullptr, 16, 16, 6, marker, 2, M},
    {"editor_circle", nullptr, 64, 64, 1, circleOutline, 1, M},
    {"editor_x", nullptr, 16, 16, 1, cross, 0, M},
    {"networkPredictor", nullptr, 32, 32, 1, crosshair, 1, M},
    {"crosshair", nullptr, 32, 32, 1, crosshair, 0, M},
    {"worldmap", nullptr, 256, 128, 1, worldmap, 0, M},
    {"pushpin", nullptr, 16, 24, 2, pushpin, 0, M},
    {"ladder", nullptr, 64, 32, 1, ladder, 0, M},
    {"mapMarker", nullptr, 16, 16, 1, marker, 0, M},
    {"dock", nullptr, 96, 64, 2, machine, 0, M},
    {"logo", nullptr, 256, 96, 1, logo, 1, M},
    {"logoTwirl", nullptr, 96, 96, 1, twirl, 0, M},
    {"galaxy", nullptr, 256, 256, 1, galaxy, 0, M},
    {"starfieldHyperspace", nullptr, 256, 256, 1, starfield, 0, M},
    {"starfieldQV1", nullptr, 256, 256, 1, starfield, 1, M},
    {"starfieldQV2", nullptr, 256, 256, 1, starfield, 2, M},
    {"starfieldQV3", nullptr, 256, 256, 1, starfield, 3, M},
    {"starfieldQV4", nullptr, 256, 256, 1, starfield, 4, M},
    {"starfieldQV5", nullptr, 256, 256, 1, starfield, 5, M},
    // Interface. Buttons and edit boxes are 50 high, as items are drawn at
    // their picture's height and menus stack them 50 apart.
    {"gui-minimal-generic", "gfx/gui/minimal/generic.tga", 64, 64, 3, guiFrame, 0, M},
    {"gui-game-editbox", "gfx/gui/game/editbox.tga", 128, 50, 2, guiFrame, 1, M},
    {"gui-game-button", "gfx/gui/game/button.tga", 128, 50, 2, guiFrame, 2, M},
    {"gui-game-panel", "gfx/gui/game/panel.tga", 128, 128, 3, guiFrame, 3, M},
    {"gui-game-speechBubble", "gfx/gui/game/speechbubble.tga", 128, 64, 4, speechBubble, 0, M},
    {"gui-game-colorSwatch", "gfx/gui/game/colorswatch.tga", 48, 32, 2, swatch, 0, M},
    {"gui-game-scoreboard", "gfx/gui/game/scoreboard.tga", 224, 128, 1, guiFrame, 4, M},
    {"hud", nullptr, 256, 64, 4, hudPanel, 0, M},
    {"hudDestruction", nullptr, 16, 128, 2, bar, 1, M},
    {"hudHeat", nullptr, 64, 16, 5, bar, 2, M},
    {"percentageBar", nullptr, 128, 16, 2, bar, 0, M},
    {"medals", nullptr, 48, 48, 15, medal, 0, M},
    {"keyIcon", nullptr, 24, 24, 1, keyIcon, 0, M},
    {"circleBlur", nullptr, 64, 64, 2, softCircle, 0, M},
    // Effects.
    {"smoke", "gfx/explosion5a.tga", 64, 64, 16, smoke, 0, M},
    {"explosion", nullptr, 64, 64, 16, explosion, 0, M},
    {"godcorona1", nullptr, 256, 256, 1, corona, 0, M},
    {"godcorona2", nullptr, 256, 256, 1, corona, 1, M},
    {"ringA", nullptr, 256, 32, 1, ringStrip, 0, M},
    {"ringB", nullptr, 256, 32, 1, ringStrip, 1, M},
    {"ringC", nullptr, 256, 32, 1, ringStrip, 2, M},
    {"ringD", nullptr, 256, 32, 1, ringStrip, 3, M},
    {"glint", nullptr, 32, 32, 1, glintStar, 0, M},
    {"warningStrip", nullptr, 256, 32, 1, warningStripes, 0, M},
    {"feather", nullptr, 32, 32, 8, feather, 0, M},
    {"airBubble", nullptr, 32, 32, 4, airBubble, 0, M},
    {"particleVent", nullptr, 32, 32, 1, puff, 0, M},
    {"sparkB", nullptr, 32, 32, 4, flare, 10, M},
    {"particleExhaust", nullptr, 32, 32, 1, puff, 1, M},
    {"energyPull5", nullptr, 64, 32, 2, beamStrip, 10, M},
    {"spark", nullptr, 32, 16, 2, spark, 0, M},
    {"warningBeam", nullptr, 256, 32, 1, warningStripes, 1, M},
    {"flareBig", nullptr, 128, 128, 1, flare, 0, M},
    {"flareSmall", nullptr, 32, 32, 3, flare, 1, M},
    {"flare4", nullptr, 64, 64, 2, flare, 2, M},
    {"flareMy", nullptr, 64, 64, 3, flare, 3, M},
    {"debrisPanel", nullptr, 24, 24, 1, debris, 0, M},
    {"debrisScrew", nullptr, 16, 16, 1, debris, 1, M},
    {"debrisNut", nullptr, 16, 16, 1, debris, 2, M},
    {"debrisGlass", nullptr, 24, 24, 1, debris, 3, M},
    {"debrisGlass2", nullptr, 24, 24, 1, debris, 4, M},
    {"debrisEggshell", nullptr, 24, 24, 1, debris, 5, M},
    {"popcorn", nullptr, 24, 24, 4, popcorn, 0, M},
    {"debrisCrystal", nullptr, 24, 24, 1, debris, 6, M},
    // Pick-ups.
    {"giftbox", nullptr, 48, 48, 8, giftbox, 0, M},
    {"giftbow", nullptr, 48, 48, 8, giftbow, 0, M},
    {"atom", nullptr, 48, 48, 12, atom, 0, M},
    {"coin", nullptr, 32, 32, 12, coin, 0, M},
    {"key", nullptr, 32, 32, 8, key, 0, M},
    // The player's ship: banking frames, level in the middle.
    {"spaceshipClassicPlain", nullptr, 64, 64, 9, shipLayer, 0, M},
    {"spaceshipClassicCockpit", nullptr, 64, 64, 9, shipLayer, 1, M},
    {"spaceshipClassicPaintjobFuselageA", nullptr, 64, 64, 9, shipLayer, 2, M},
    {"spaceshipClassicPaintjobFuselageB", nullptr, 64, 64, 9, shipLayer, 3, M},
    {"spaceshipClassicPaintjobFuselageC", nullptr, 64, 64, 9, shipLayer, 4, M},
    {"spaceshipClassicPaintjobFuselageD", nullptr, 64, 64, 9, shipLayer, 5, M},
    {"spaceshipClassicPaintjobPodsA", nullptr, 64, 64, 9, shipLayer, 6, M},
    {"spaceshipClassicPaintjobPodsB", nullptr, 64, 64, 9, shipLayer, 7, M},
    {"spaceshipClassicPaintjobPodsC", nullptr, 64, 64, 9, shipLayer, 8, M},
    {"spaceshipClassicPaintjobWingA", nullptr, 64, 64, 9, shipLayer, 9, M},
    {"spaceshipClassicPaintjobWingB", nullptr, 64, 64, 9, shipLayer, 10, M},
    {"spaceshipClassicPaintjobWingC", nullptr, 64, 64, 9, shipLayer, 11, M},
    {"spaceshipClassicPaintjobWingD", nullptr, 64, 64, 9, shipLayer, 12, M},
    {"spaceshipClassicSpecular", nullptr, 64, 64, 9, shipLayer, 13, M},
    {"exhaustSpaceship", nullptr, 32, 64, 2, exhaust, 0, M},
    // Bullets and beams.
    {"bulletIon", nullptr, 32, 32, 2, bullet, 0, M},
    {"bulletNeutron", nullptr, 32, 32, 3, bullet, 1, M},
    {"bulletGatling", nullptr, 64, 16, 1, bullet, 2, M},
    {"bulletMachineGun", nullptr, 64, 16, 3, bullet, 3, M},
    {"bulletHyperGun", nullptr, 64, 32, 2, bullet, 4, M},
    {"bulletUzi", nullptr, 16, 64, 2, bullet, 5, M},
    {"bulletCorn", nullptr, 32, 32, 2, bullet, 6, M},
    {"bulletDroppings", nullptr, 24, 24, 4, bullet, 7, M},
    {"bulletBolt1Back", nullptr, 32, 32, 1, boltHalf, 0, M},
    {"bulletBolt1Front", nullptr, 32, 32, 1, boltHalf, 1, M},
    {"bulletBolt3", nullptr, 32, 32, 4, bullet, 8, M},
    {"bulletBolt4", nullptr, 32, 32, 4, bullet, 9, M},
    {"bulletBolt5", nullptr, 32, 32, 4, bullet, 10, M},
    {"bulletPollen", nullptr, 16, 16, 1, bullet, 11, M},
    {"bulletSwarm", nullptr, 32, 32, 2, bullet, 12, M},
    {"bulletFluGlop", nullptr, 32, 32, 4, bullet, 13, M},
    {"lightning", nullptr, 256, 32, 1, beamStrip, 0, M},
    {"plasmaSmooth", nullptr, 256, 32, 1, beamStrip, 1, M},
    {"plasmaNoise", nullptr, 256, 32, 1, beamStrip, 2, M},
    {"electroBeam1", nullptr, 256, 32, 5, beamStrip, 3, M},
    {"electroBeam5", nullptr, 256, 32, 1, beamStrip, 3, M},
    {"crazyBeam", nullptr, 256, 32, 1, beamStrip, 4, M},
    {"laser", nullptr, 256, 16, 4, laser, 0, M},
    {"bulletFork", nullptr, 32, 32, 2, bullet, 14, M},
    {"satelliteMicrogun", nullptr, 32, 32, 4, machine, 15, M},
    {"satelliteMicrogunAmmo", nullptr, 32, 8, 8, ammo, 0, M},
    {"satelliteMicrogunMuzzle", nullptr, 32, 32, 1, flare, 4, M},
    {"satelliteMicrogunBullet", nullptr, 64, 16, 1, bullet, 15, M},
    {"satelliteFlamethrower", nullptr, 32, 64, 8, exhaust, 1, M},
    {"satelliteFlamethrowerAmmo", nullptr, 32, 8, 8, ammo, 1, M},
    {"satelliteFlugun", nullptr, 32, 32, 4, machine, 17, M},
    {"satelliteFlugunAmmo", nullptr, 32, 8, 8, ammo, 2, M},
    {"satelliteRocket", nullptr, 32, 16, 4, bullet, 17, M},
    {"taperBeamGold", nullptr, 256, 32, 1, beamStrip, 5, M},
    {"taperBeamBlue", nullptr, 256, 32, 1, beamStrip, 6, M},
    {"taperBeamPink", nullptr, 256, 32, 1, beamStrip, 7, M},
    {"superMissile", nullptr, 32, 64, 4, bullet, 16, M},
    // Food, eggs, chicks and hens.
    {"food", nullptr, 32, 32, 10, food, 0, M},
    {"egg", nullptr, 32, 40, 4, egg, 0, M},
    {"eggBreak", nullptr, 32, 40, 6, eggBreak, 0, M},
    {"chick", nullptr, 48, 48, 8, chick, 0, M},
    {"chickEyes", nullptr, 48, 48, 1, chickEyes, 0, M},
    {"chickScuba", nullptr, 48, 48, 8, chick, 1, M},
    {"chickFrozen", nullptr, 48, 48, 1, chickFrozen, 0, M},
    {"razizorFace", nullptr, 48, 48, 16, henFace, 0, M},
    {"razizorFacePilotHelmet", nullptr, 48, 48, 16, henFace, 1, M},
    {"razizorFaceDiveHelmet", nullptr, 48, 48, 16, henFace, 2, M},
    {"razizorFaceElmo", nullptr, 48, 48, 16, henFace, 3, M},
    {"razizorWings", nullptr, 96, 48, 8, henWings, 0, M},
    {"razizorBodyZigzag", nullptr, 36, 36, 48, henBody, 0, M},
    {"razizorBodyUnderwear", nullptr, 36, 36, 48, henBody, 1, M},
    {"razizorBodyPilot", nullptr, 36, 36, 48, henBody, 2, M},
    {"razizorBodyMetal", nullptr, 36, 36, 48, henBody, 3, M},
    {"astronaut5", nullptr, 96, 96, 9, machine, 1, M},
    {"ufoSaucer", nullptr, 96, 48, 4, saucer, 0, M},
    {"ufoPilot", nullptr, 32, 48, 7, creature, 15, M},
    {"eggShell", nullptr, 64, 80, 4, eggShell, 0, M},
    {"fenceEndpoint", nullptr, 32, 32, 1, machine, 2, M},
    // The base's centre is the turret's pivot; the flash sits 50 ahead of it.
    {"chaingunBase", nullptr, 96, 96, 3, machine, 3, M},
    // Pointing along +x from a pivot 24 left of the centre: the muzzle 70 ahead.
    {"chaingunAnim", nullptr, 96, 48, 8, machine, 4, M, 24, 0},
    {"barrier5", nullptr, 80, 40, 5, machine, 5, M},
    {"barrier5damageLeds", nullptr, 32, 16, 4, machine, 6, M},
    {"barrierSphere", nullptr, 64, 64, 3, machine, 7, M},
    {"corn", nullptr, 184, 48, 1, corn, 0, M},
    {"bubble", nullptr, 64, 64, 1, airBubble, 1, M},
    {"football", nullptr, 32, 32, 1, football, 0, M},
    {"safebox", nullptr, 96, 96, 4, machine, 8, M},
    {"bomb", nullptr, 32, 32, 1, bomb, 0, M},
    {"torpedo", nullptr, 64, 24, 4, machine, 9, M},
    {"spawner", nullptr, 128, 128, 2, portal, 1, M},
    {"bossHenterpriseFront", nullptr, 256, 128, 1, machine, 11, M},
    {"bossHenterpriseBack", nullptr, 256, 128, 1, machine, 12, M},
    {"specialForcesBody", nullptr, 64, 64, 1, creature, 0, M},
    {"specialForcesHead", nullptr, 48, 48, 4, creature, 1, M},
    {"specialForcesLimbs", nullptr, 64, 24, 5, creature, 2, M},
    {"specialNeedsBody", nullptr, 64, 64, 2, creature, 3, M},
    {"specialNeedsHead", nullptr, 48, 48, 4, creature, 4, M},
    {"specialNeedsLimbs", nullptr, 64, 24, 3, creature, 5, M},
    {"spaceBurger", nullptr, 64, 48, 4, machine, 26, M},
    {"fortuneTeller", nullptr, 64, 64, 4, machine, 27, M},
    {"portal", nullptr, 128, 128, 1, portal, 0, M},
    {"sun", nullptr, 128, 128, 1, planet, 4, M},
    {"earth", nullptr, 128, 128, 1, planet, 3, M},
    {"henterpriseCutscene", nullptr, 184, 64, 4, machine, 13, M},
    {"henterpriseCloseUp", nullptr, 256, 256, 1, machine, 14, M},
    {"henSolo", nullptr, 64, 64, 1, bird, 1, M},
    {"planets", nullptr, 64, 64, 4, planet, 0, M},
    {"hud-touchscreen", nullptr, 48, 48, 5, touchButton, 0, M},
    // Pictures the program looks up outside the loader's list.
    {"gui-game-progressBar", "gfx/gui/game/progressbar.tga", 128, 16, 2, bar, 0, M},
    {"mousePointer", "gfx/gui/game/mousepointer.tga", 32, 32, 4, pointer, 0, M},
    {"artifacts", nullptr, 48, 48, 4, artifact, 0, M},
    {"bossCave", nullptr, 128, 128, 1, machine, 29, M},
    {"bossCoop", nullptr, 256, 256, 1, machine, 28, M},
    {"bossCrab5Attachments", nullptr, 160, 64, 1, machine, 20, M},
    {"bossCrab5Body", nullptr, 64, 64, 9, machine, 19, M},
    {"bossCrab5Tentacle", nullptr, 192, 64, 2, machine, 21, M},
    {"bossIceCube", nullptr, 32, 32, 4, machine, 22, M},
    {"bossIceLUT", nullptr, 20, 20, 4, machine, 30, M},
    {"bossJellyfish", nullptr, 128, 96, 1, creature, 9, M},
    {"bossJellyfishTentacle", nullptr, 96, 24, 1, creature, 10, M},
    {"bulletBolt2Back", nullptr, 32, 32, 1, boltHalf, 2, M},
    {"bulletBolt2Front", nullptr, 32, 32, 1, boltHalf, 3, M},
    {"cavePlant", nullptr, 128, 128, 6, plant, 0, M},
    {"crystal", nullptr, 384, 128, 7, creature, 16, M, 192, 0},
    {"energyBallLaunch", nullptr, 64, 64, 1, flare, 5, M},
    {"energyPull2", nullptr, 128, 32, 1, beamStrip, 9, M},
    {"fan", nullptr, 64, 64, 5, machine, 25, M},
    {"featherSnowflake", nullptr, 32, 32, 8, feather, 1, M},
    {"fryingPan", nullptr, 48, 48, 4, fryingPan, 0, M},
    {"henperorBody", nullptr, 96, 96, 4, creature, 6, M},
    {"henperorLimbs", nullptr, 64, 24, 3, creature, 7, M},
    {"iceRocks", nullptr, 160, 160, 5, machine, 31, M},
    {"ironchefApron", nullptr, 48, 48, 4, creature, 11, M},
    {"jellyfish", nullptr, 64, 64, 2, creature, 8, M},
    {"razizorLaunch", nullptr, 64, 64, 1, creature, 13, M},
    {"razizorPuppet", nullptr, 48, 48, 4, creature, 12, M},
    {"seaweed", nullptr, 64, 64, 1, terrainStrip, 0, M},
    {"spaceshipHensolo", nullptr, 64, 64, 9, shipLayer, 14, M},
    {"sphereship5", nullptr, 64, 64, 3, machine, 23, M},
    {"stormFG", nullptr, 256, 256, 1, caustics, 1, M},
    {"submarine", nullptr, 96, 48, 2, machine, 24, M},
    {"taperBeamRings", nullptr, 256, 32, 1, beamStrip, 8, M},
    {"thickLaserRed", nullptr, 32, 64, 1, bullet, 18, M},
    {"underwaterRock", nullptr, 64, 64, 1, terrainStrip, 1, M},
    {"underwaterRockTrims", nullptr, 64, 32, 1, terrainStrip, 2, M},
    {"waterCaustics", nullptr, 256, 256, 1, caustics, 0, M},
    // Interface themes the program's own screens do not use.
    {"gui-invisible", "gfx/gui/invisible/generic.tga", 64, 64, 3, guiFrame, 5, M},
    {"gui-standard-generic", "gfx/gui/standard/generic.tga", 64, 64, 3, guiFrame, 6, M},
    {"gui-standard-thickframe", "gfx/gui/standard/thickframe.tga", 64, 64, 3, guiFrame, 7, M},
    {"gui-standard-thinframe", "gfx/gui/standard/thinframe.tga", 64, 64, 3, guiFrame, 8, M},
    {"gui-standard-groove", "gfx/gui/standard/groove.tga", 64, 64, 3, guiFrame, 9, M},
    {"gui-standard-panel-bevelinner", "gfx/gui/standard/panel-bevelinner.tga", 64, 64, 3, guiFrame, 10, M},
    {"gui-standard-editbox", "gfx/gui/standard/editbox.tga", 64, 64, 3, guiFrame, 11, M},
    {"gui-standard-button", "gfx/gui/standard/button.tga", 64, 64, 3, guiFrame, 12, M},
    {"gui-standard-button-nogroove", "gfx/gui/standard/button-nogroove.tga", 64, 64, 3, guiFrame, 13, M},
    {"gui-standard-tab", "gfx/gui/standard/tab.tga", 64, 64, 3, guiFrame, 14, M},
    {"gui-standard-tab-selected", "gfx/gui/standard/tab-selected.tga", 64, 64, 3, guiFrame, 15, M},
};

}  // namespace

// Hands out the table itself, not a copy, and it stays valid for the whole run. The table is a
// vector filled during static initialisation, so code that runs before main in another source file
// must not rely on it.
const std::vector<PictureRow>& PictureTable::rows() { return ROWS; }

// Gives the name under which the picture is stored, which can differ from the row's own name:
// "coin" has no file and becomes "gfx/coin.tga", while "smoke" is stored as "gfx/explosion5a.tga".
// The random seed uses the row's name, so changing the file alone does not change the pixels.
std::string PictureTable::fileOf(const PictureRow& row) {
    if (row.file) return row.file;
    return std::string("gfx/") + row.name + ".tga";
}

// Works in two passes: first all frames are drawn side by side on one surface, then the whole
// surface is converted into the picture's byte buffer. The row needs a frame width above zero, as
// it is a divisor below, and a recipe that is not null. The frames fill the sheet from left to
// right and then downwards, and the skins are listed in the same order, so skin i belongs to frame
// i.
GeneratedPicture PictureTable::render(const PictureRow& row) {
    // As many frames as fit into the widest row, but no more than there are. The outer maximum
    // serves frames wider than the limit: for "crystal", 256 / 384 is 0, which becomes one column,
    // so its sheet is 384 wide in spite of the limit. It also keeps the divisions below from
    // dividing by zero.
    const int columns = std::max(1, std::min(row.frames, MAX_ROW_WIDTH / row.frameWidth));
    // Rounds up so that a part-filled last line still gets its space. "languageFlags" has 15
    // frames 48 wide: 5 columns, (15 + 4) / 5 = 3 lines, a sheet of 240 by 96.
    const int lines = (row.frames + columns - 1) / columns;
    GeneratedPicture picture;
    picture.name = fileOf(row);
    picture.width = columns * row.frameWidth;
    picture.height = lines * row.frameHeight;

    // A new image surface starts out fully transparent, so whatever the recipes leave undrawn, and
    // the unused cells of a part-filled last line, come out with alpha 0.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    cairo_t* cr = cairo_create(surface);
    // Seeded once per picture, not per frame. Renaming a row therefore changes its random details,
    // and two rows with the same recipe and variant, such as "electroBeam1" and "electroBeam5",
    // start from different sequences.
    Rng rng(row.name);
    for (int i = 0; i < row.frames; ++i) {
        const int left = (i % columns) * row.frameWidth;
        const int top = (i / columns) * row.frameHeight;
        // Each frame starts from the same graphics state: the restore after the recipe takes back
        // the offset, the clip and any colour, line width or font the recipe set. A recipe has to
        // balance its own saves, or that restore would undo the wrong level.
        cairo_save(cr);
        // Moves the origin to the cell's top left corner, so a recipe draws from (0, 0) to the
        // frame's size and need not know its place in the sheet.
        cairo_translate(cr, left, top);
        // Without the clip, a glow or a wide stroke that passes the frame's edge would show up in
        // the neighbouring frame. The current path is not part of what cairo_save keeps, so a path
        // left over by the previous recipe would join this rectangle and widen the clip; recipes
        // have to end with an empty path.
        cairo_rectangle(cr, 0, 0, row.frameWidth, row.frameHeight);
        cairo_clip(cr);
        // The frame index together with the frame count lets a recipe work out its phase in an
        // animation, and the variant lets one recipe serve many rows.
        Frame frame{cr, i, row.frames, double(row.frameWidth), double(row.frameHeight), row.variant, row.name, rng};
        row.recipe(frame);
        cairo_restore(cr);
        // The rectangle is in sheet pixels. The origin adjustment comes from the row and is the
        // same for all its frames, for instance 24, 0 for "chaingunAnim", whose pivot lies left of
        // the centre.
        picture.skins.push_back(
            SkinRect{left, top, row.frameWidth, row.frameHeight, row.originAdjustX, row.originAdjustY});
    }
    cairo_destroy(cr);
    // Cairo may hold back drawing, so the flush has to come before the pixel memory is read
    // directly.
    cairo_surface_flush(surface);

    // Cairo's premultiplied native-endian words to straight RGBA bytes.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo decides the length of its rows in bytes, and it may exceed four times the width. The
    // source therefore steps by the stride, while the output rows follow each other without gaps.
    const int stride = cairo_image_surface_get_stride(surface);
    // The cast comes first so that the whole product is computed as size_t and not as int.
    picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* dst = picture.rgba.data() + static_cast<size_t>(y) * picture.width * 4;
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = src[x];
            // The format defines each pixel as a 32-bit word with alpha in the top byte, then red,
            // green and blue. Shifting the word, instead of reading single bytes, gives the same
            // channels on little-endian and big-endian machines.
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Alpha 0 would divide by zero, and at alpha 255 the stored colour already equals the
            // straight one, so both pass through unchanged.
            if (a != 0 && a != 255) {
                // Divides the alpha back out; adding a / 2 rounds to the nearest value instead of
                // down. With alpha 128 and a stored red of 64, (64 * 255 + 64) / 128 gives 128.
                // The limit keeps a channel that exceeds its alpha from passing 255 and wrapping
                // in the cast to a byte.
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            dst[x * 4 + 0] = static_cast<uint8_t>(r);
            dst[x * 4 + 1] = static_cast<uint8_t>(g);
            dst[x * 4 + 2] = static_cast<uint8_t>(b);
            dst[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    // The pixel pointer belongs to the surface, so the surface may go only after the last row is
    // copied.
    cairo_surface_destroy(surface);
    return picture;
}

// Renders anew on each call and keeps nothing, so a caller that needs the pictures twice should
// hold on to the result, as main does for the contact sheet. Pictures come out in table order,
// which makes that order part of the output. An archive that no row names gives an empty picture
// list.
ArchiveContent PictureTable::generate(Archive archive) {
    ArchiveContent content;
    for (const PictureRow& row : ROWS)
        if (row.archive == archive) content.pictures.push_back(render(row));
    return content;
}

}  // namespace datagen
