/*
 * Compares the rows of SoundTable with lists written out by hand: the sound names, which of them
 * loop, the music and the numbered groups. The arrays at the top are the expected side and the
 * tests look each entry up in the table, so a change to the table needs the same change here.
 * Sizes are compared for sounds and groups as well, which catches rows that no list mentions.
 * Nothing is rendered or read from disk; the one thing asked outside the table is whether the
 * composer agrees about looping.
 */
#include "datagen/audio/SoundTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

using namespace datagen;

namespace {

// Every name of the resource list, in loading order.
const char* const SOUND_NAMES[] = {
    "silence", "mouseClick", "bling", "pop", "explosionMissile", "explosionBoss", "explosionMedium", "explosionSmall",
    "explosionFeathers", "explosionPlayer", "explosionGlass", "explosionMetalLarge", "explosionUnderwater",
    "explosionUnderwaterLarge", "explosionMetal1", "explosionMetal2", "glassShatterLight", "glassShatterHeavy",
    "ricochet1", "ricochet2", "ricochet3", "rock1", "rock2", "rock3", "rock4", "yolkCrack1", "yolkCrack2",
    "yolkCrack3", "impactFeather", "impactCrystal1", "impactCrystal2", "impactCrystal3", "impactCrystal4",
    "impactSquish1", "impactSquish2", "impactSquish3", "impactSquish4", "impactRockLarge", "impactRockMedium",
    "impactRockSmall", "impactMetal1", "impactMetal21", "impactMetal22", "impactMetal23", "impactMetal24",
    "impactIron1", "impactIron2", "impactIron3", "razizorPluck1", "razizorPluck2", "razizorPluck3", "razizorPluck4",
    "razizorPluck5", "razizorPluck6", "razizorDie1", "razizorDie2", "razizorDie3", "razizorDie4", "razizorDie5",
    "razizorDie6", "chickDie1", "chickDie2", "chickDie3", "chickDie4", "chickDie5", "chickDie6", "eatSmall1",
    "eatSmall2", "eatSmall3", "eatLarge1", "eatLarge2", "eatHuge", "eggShellCrack", "eggShellBreak", "bubblePop",
    "bubbleGlop", "chickBossDie", "specialNeedsCry", "specialNeedsDie", "henperorBreathe1", "henperorBreathe2",
    "specialForces1", "specialForces2", "specialForcesGrunt1", "specialForcesGrunt2", "specialForcesGrunt3",
    "plantDamage", "plantDie", "tentacleRoar", "tentaclePain", "engineUfo", "engineUfoDamaged", "engineSputter",
    "engineCrab", "engineHenterprise", "engineJellyfish", "henterpriseCannon", "knifeThrow", "grenadeBounce",
    "vasePolypSpawn", "spawnerSpawn", "footballKick", "vanish", "eggDrop", "eggBreakSound", "droppingsSound",
    "tubePop", "cornPop", "torpedoLaunch", "crystalThrust", "pollenSpit", "swish", "electricSpark1", "thunder1",
    "thunder2", "chargeWarning1", "chargeWarning2", "beam1", "beam2a", "beam2b", "beam3", "beam4", "zap2", "zap3",
    "zap4", "zap5", "zap6", "zap8", "zap9", "machinegunSound", "gatlingSound", "bulletHenSoloSound",
    "defaultWeaponSound", "greenWeaponSound", "laserWeaponSound", "forkWeaponSound", "swarmWeaponSound",
    "cornWeaponSound", "uziWeaponSound", "hypergunWeaponSound", "switchWeaponSound", "powerupWeaponSound",
    "lightningMiss", "lightningHit", "plasmaMiss", "plasmaHit", "crazyBeamMiss", "crazyBeamHit", "satelliteInstall",
    "satelliteMicrogunSpinUp", "satelliteMicrogunSpinDown", "satelliteMicrogunFireLoop", "satelliteRocketFire",
    "satelliteFlamethrowerFire", "satelliteFlamethrowerFireLoop", "satelliteFluGunFire", "satelliteFluGunFireLoop",
    "bulletFluGlopSound", "missileLaunch", "superMine", "extraLife", "extraMissile", "keyCollect", "plantCollect",
    "coinSound", "messageBeep", "bonusBeep", "speechBeep", "speechBeep2", "overheatBeep", "negativeBeep", "overheat",
    "hyperspaceEngine", "hyperspaceEngineStop", "fanStart", "fanStop", "fanLoop",
};

// The order does not matter, as the test puts the names into a set. A sound that is not named here
// is expected to play once, which includes engineSputter although the other engines loop.
const char* const LOOPING_SOUNDS[] = {
    "engineCrab", "engineHenterprise", "engineJellyfish", "beam1", "beam2a", "beam2b", "beam3", "beam4",
    "lightningMiss", "plasmaMiss", "crazyBeamMiss", "crazyBeamHit", "satelliteMicrogunFireLoop",
    "satelliteFlamethrowerFireLoop", "satelliteFluGunFireLoop", "fanLoop", "engineUfo", "engineUfoDamaged",
    "lightningHit", "plasmaHit",
};

// One expected music row, found by name. The loop flag is checked twice, against the table and
// against the composer.
struct MusicCase {
    const char* name;
    const char* file;
    bool bLoops;
};
// Two names may lead to one file: musicMenu and musicTheme both play QV5Theme.ogg.
const MusicCase MUSIC[] = {
    {"musicMenu", "sfx/music/QV5Theme.ogg", true},
    {"musicTheme", "sfx/music/QV5Theme.ogg", true},
    {"musicBossFight", "sfx/music/QV5Boss.ogg", true},
    {"musicVillain", "sfx/music/QV5Villain.ogg", true},
    {"musicGame1", "sfx/music/QV5Ingame1.ogg", true},
    {"musicGame2", "sfx/music/QV5Ingame2.ogg", true},
    {"musicGame3", "sfx/music/QV5Ingame3.ogg", true},
    {"soundMinorWin", "sfx/music/QV5MinorWin.ogg", false},
    {"soundGameOver", "sfx/music/QV5GameOver.ogg", false},
    {"soundSuspense", "sfx/music/QV5Suspense.ogg", false},
};

// A group's sounds are named by the base followed by a number from 1 to `members`.
struct GroupCase {
    const char* name;
    const char* base;
    int members;
};
// The base may itself end in a digit: impactMetal2 with members 1 to 4 gives impactMetal21 to
// impactMetal24. impactMetal1 belongs to no group.
const GroupCase GROUPS[] = {
    {"explosionMetals", "explosionMetal", 2}, {"ricochets", "ricochet", 3},
    {"rocks", "rock", 4},                     {"yolkCracks", "yolkCrack", 3},
    {"impactCrystals", "impactCrystal", 4},   {"impactSquishes", "impactSquish", 4},
    {"impactMetal2s", "impactMetal2", 4},     {"impactIrons", "impactIron", 3},
    {"razizorPlucks", "razizorPluck", 6},     {"razizorDies", "razizorDie", 6},
    {"chickDies", "chickDie", 6},             {"eatSmalls", "eatSmall", 3},
    {"eatLarges", "eatLarge", 2},
};

TEST(SoundTable, EverySoundOfTheListHasARow) {
    for (const char* name : SOUND_NAMES) {
        SCOPED_TRACE(name);
        const SoundRow* row = SoundTable::findSound(name);
        ASSERT_NE(row, nullptr);
        // The assertion above has to come first, as a missing row is a null pointer.
        const std::string path = row->file;
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a prefix test that yields 0 on success and npos otherwise.
        EXPECT_EQ(path.rfind("sfx/", 0), 0u);
        EXPECT_EQ(path.substr(path.size() - 4), ".ogg");
    }
    // Each listed name was found above, so as long as the list has no repeats, equal sizes mean
    // that the table holds no further rows.
    EXPECT_EQ(SoundTable::sounds().size(), std::size(SOUND_NAMES));
}

// These paths cannot be derived from the sound names, and the parentheses are part of the file
// name. EXPECT_STREQ compares the characters, where EXPECT_EQ would compare the two pointers.
TEST(SoundTable, FilesNamedByTheListKeepTheirNames) {
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"mouseClick", "sfx/click.ogg"},
        {"explosionMissile", "sfx/(missileexplosion).ogg"},
        {"razizorPluck1", "sfx/razizor1b1(pluck).ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundRow* row = SoundTable::findSound(c.name);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->file, c.file);
    }
}

// Goes through the table and not the list, so it finds a row that loops without being listed as
// well as a listed one that does not loop.
TEST(SoundTable, LoopingFollowsTheList) {
    const std::set<std::string> looping(std::begin(LOOPING_SOUNDS), std::end(LOOPING_SOUNDS));
    for (const SoundRow& row : SoundTable::sounds()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.bLoops, looping.count(row.name) == 1);
    }
}

TEST(SoundTable, EveryMusicNameHasItsRow) {
    for (const MusicCase& c : MUSIC) {
        SCOPED_TRACE(c.name);
        // The name is made a std::string so that the text is compared and not the addresses.
        // begin() and end() come from separate calls, so music() must return the same container
        // each time.
        const auto it = std::find_if(SoundTable::music().begin(), SoundTable::music().end(),
                                     [&](const MusicRow& r) { return std::string(r.name) == c.name; });
        ASSERT_NE(it, SoundTable::music().end());
        EXPECT_STREQ(it->file, c.file);
        EXPECT_EQ(it->bLoops, c.bLoops);
        // Looping is recorded in the table and also known to the composer. If they differed, a
        // piece could be composed with an ending and then be played as a loop, or the other way
        // round.
        EXPECT_EQ(MusicComposer::loops(it->piece), c.bLoops);
    }
    // Asked for by the campaign although no loading step registers them.
    for (const char* name : {"musicWin", "musicWindHowl"}) {
        SCOPED_TRACE(name);
        const auto it = std::find_if(SoundTable::music().begin(), SoundTable::music().end(),
                                     [&](const MusicRow& r) { return std::string(r.name) == name; });
        ASSERT_NE(it, SoundTable::music().end());
        // For these two the exact file is left open: they must loop and lie under sfx/music/.
        EXPECT_TRUE(it->bLoops);
        EXPECT_EQ(std::string(it->file).rfind("sfx/music/", 0), 0u);
    }
}

TEST(SoundTable, GroupsHaveNumberedMembersWithoutGaps) {
    // With the sizes equal and each expected group found below, an unlisted group in the table
    // would show up here.
    ASSERT_EQ(SoundTable::groups().size(), std::size(GROUPS));
    for (const GroupCase& c : GROUPS) {
        SCOPED_TRACE(c.name);
        const auto it = std::find_if(SoundTable::groups().begin(), SoundTable::groups().end(),
                                     [&](const SoundGroupRow& r) { return std::string(r.name) == c.name; });
        ASSERT_NE(it, SoundTable::groups().end());
        EXPECT_STREQ(it->memberBase, c.base);
        EXPECT_EQ(it->members, c.members);
        for (int i = 1; i <= c.members; ++i)
            EXPECT_NE(SoundTable::findSound(c.base + std::to_string(i)), nullptr) << i;
        // The number after the last must be free, or the group would leave out a sound. For
        // ricochets with 3 members, ricochet1 to ricochet3 exist and ricochet4 must not.
        EXPECT_EQ(SoundTable::findSound(c.base + std::to_string(c.members + 1)), nullptr);
    }
}

}  // namespace
