// Every wave class of the campaign played through the wave harness at its
// first campaign index: the peers agree on what it built, it ends, and it
// pays the clean-sweep bonus exactly when it offers it. A wave of stand-in
// blockers checks the harness itself: kills from the server, a client that
// joins mid-wave.
#include <gtest/gtest.h>

#include "engine/net/NetRootObject.h"
#include "engine/net/Server.h"
#include "game/controller/GameController.h"
#include "game/session/GameClient.h"
#include "game/waves/Wave.h"
#include "support/StubWave.h"
#include "support/WaveHarness.h"

namespace {

struct ScriptCase {
    int32_t index;
    uint32_t classID;
    // Objects the build leaves in the enemy and wave-helper layers, by class.
    WaveHarness::Counts built;
    bool bCleanSweep;
    // A wave whose build draws shared numbers starts from this seed (0: as
    // the session left the generator).
    uint32_t seed = 0;
    // Barriers must be shot too (they hold a queue's place while columns wait).
    bool bShootBarriers = false;
    // Kills wait until the enemy is on the visible field (a saucer shot
    // beyond the edge leaves its wreck to be deleted there unshot).
    bool bOnScreenKills = false;
};

void PrintTo(const ScriptCase& c, std::ostream* out) { *out << "wave " << c.index; }

class EveryWaveClass : public testing::TestWithParam<ScriptCase> {};

}  // namespace

TEST_P(EveryWaveClass, BuildsAlikeOnEveryPeerEndsAndPaysItsOffer) {
    const ScriptCase& c = GetParam();
    WaveHarness wave(c.index);
    if (c.seed) wave.onServer([&] { wave.server->getRoot()->seedRandom(c.seed); });
    wave.bShootLeavers = c.bShootBarriers;
    wave.bOnScreenKills = c.bOnScreenKills;
    ASSERT_TRUE(wave.build());
    ASSERT_NE(wave.serverWave(), nullptr);
    EXPECT_EQ(wave.serverWave()->getRuntimeClass()->classID, c.classID);
    EXPECT_EQ(wave.countsAfterBuild, c.built);
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_EQ(wave.bCleanSweepPaid, c.bCleanSweep);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_GE(wave.treeChecks, 2);
}

// Each class at its first index, a suite per planet or two. The first wave
// shows its stage queue with the first lattice out (stage and bird groups,
// the lattice, two row groups, the first chick already released); the
// surfing and curtain waves their paths and queue with the first row out. Until
// their formations are built the other scripts, prefab waves and the boss
// waves whose bosses are not built yet make nothing and end in their first
// frame of play; the figure bosses' waves build their bosses.
INSTANTIATE_TEST_SUITE_P(Planet0, EveryWaveClass,
                         testing::Values(ScriptCase{0,
                                                    0x875b545b,
                                                    {{"_9de66903", 1},
                                                     {"_405bf20b", 2},
                                                     {"_65229cc6", 1},
                                                     {"_a78b27bc", 2},
                                                     {"_04f73d02", 1}},
                                                    false},
                                         // Index 1: its 8 cells, 16 chickens and 16 chicks.
                                         ScriptCase{1, 0x47545675, {{"_1fba92f5", 16}, {"_04f73d02", 16}}, false},
                                          // Index 2: two conveyor paths, six release groups with the first
                                          // barrier of each row out, and the lattice.
                                          ScriptCase{2,
                                                     0xb14ca1d1,
                                                     {{"_65229cc6", 1},
                                                      {"_65285ca8", 2},
                                                      {"_a6f0d82e", 2},
                                                      {"_a78b27bc", 6}},
                                                     false},
                                          // Index 3: its path and arch queue with arches 0 to 3 on stage (3 + 6
                                          // chicks, 5 + 7 chickens).
                                          ScriptCase{3,
                                                     0xb402402f,
                                                     {{"_65285ca8", 1},
                                                      {"_9de66903", 1},
                                                      {"_405bf20b", 4},
                                                      {"_04f73d02", 9},
                                                      {"_1fba92f5", 12}},
                                                     false},
                                          // Index 4: the formation, the safe and the twelve
                                          // barriers in their groups (the empty groups have ended).
                                          ScriptCase{4,
                                                     0x8b5effa1,
                                                     {{"_65229cc6", 1},
                                                      {"_9de66903", 12},
                                                      {"_a6f0d84f", 12},
                                                      {"_ded4ece8", 1}},
                                                     false},
                                          ScriptCase{5,
                                                     0xd02d9351,
                                                     {{"_65285ca8", 5},
                                                      {"_9de66903", 1},
                                                      {"_a78b27bc", 1},
                                                      {"_405bf20b", 1},
                                                      {"_1fba92f5", 3}},
                                                     true},
                                          // Index 6: the cage queue with two cages out (cage, wall and
                                          // animal groups, lattice, 8 walls, 4 chicks, 1 chicken each).
                                          ScriptCase{6,
                                                     0xa3a0d674,
                                                     {{"_9de66903", 1},
                                                      {"_405bf20b", 6},
                                                      {"_65229cc6", 2},
                                                      {"_a6f0d82e", 16},
                                                      {"_04f73d02", 8},
                                                      {"_1fba92f5", 2}},
                                                     false},
                                          // Index 7: the row queue, three portals, the first row
                                          // out with its first chick.
                                          ScriptCase{7,
                                                     0xdb74924b,
                                                     {{"_9de66903", 1},
                                                      {"_cd544c45", 3},
                                                      {"_a78b27bc", 1},
                                                      {"_04f73d02", 1}},
                                                     false},
                                          // Index 8: the oval, the queue with its two groups, two lattices and
                                          // their 14 barriers, 20 chickens and 22 chicks.
                                          ScriptCase{8,
                                                     0x20973f65,
                                                     {{"_65285ca8", 1},
                                                      {"_9de66903", 1},
                                                      {"_405bf20b", 2},
                                                      {"_65229cc6", 2},
                                                      {"_a6f0d82e", 14},
                                                      {"_1fba92f5", 20},
                                                      {"_04f73d02", 22}},
                                                     false},
                                          // Index 9: the first Henterprise fight.
                                          ScriptCase{9, 0xbb5a8594, {{"_a91f1e61", 1}}, false}));

INSTANTIATE_TEST_SUITE_P(Planet1, EveryWaveClass,
                         testing::Values(// Index 10: two lattices and their 22 chickens, 58 chicks,
                                          // 2 saucers and 8 barriers.
                                          ScriptCase{10,
                                                     0xd30b4e51,
                                                     {{"_65229cc6", 2},
                                                      {"_1fba92f5", 22},
                                                      {"_04f73d02", 58},
                                                      {"_52b86fcf", 2},
                                                      {"_a6f0d82f", 8}},
                                                     false},
                                          // Index 11: its two lattices and the portal, every bird waiting.
                                          ScriptCase{11, 0xa9f48875, {{"_65229cc6", 2}, {"_528b366d", 1}}, false},
                                          ScriptCase{12,
                                                     0x1b7f4908,
                                                     {{"_65285ca8", 12},
                                                      {"_9de66903", 1},
                                                      {"_a78b27bc", 1},
                                                      {"_405bf20b", 1},
                                                      {"_04f73d02", 6}},
                                                     true},
                                          // Index 13: the loop and four lattices, 40 chickens and 8 shells on their knots.
                                          ScriptCase{13,
                                                     0x318b2e3e,
                                                     {{"_1fba92f5", 40},
                                                      {"_65229cc6", 4},
                                                      {"_65285ca8", 1},
                                                      {"_c7186ff0", 8}},
                                                     false},
                                          // Index 15: six paths, the flight queue with its
                                          // first flight out and that flight's first row of three chicks.
                                          ScriptCase{15,
                                                     0xa5dc5877,
                                                     {{"_65285ca8", 6},
                                                      {"_9de66903", 1},
                                                      {"_a78b27bc", 1},
                                                      {"_405bf20b", 1},
                                                      {"_04f73d02", 3}},
                                                     true},
                                          // Index 16: the lattice, the row queue with the bottom row
                                          // out: its posts, holders, chickens, barriers and fences.
                                          ScriptCase{16,
                                                     0xa830a8bf,
                                                     {{"_65229cc6", 1},
                                                      {"_a78b27bc", 1},
                                                      {"_405bf20b", 5},
                                                      {"_051088cc", 2},
                                                      {"_1fba92f5", 4},
                                                      {"_a6f0d830", 4},
                                                      {"_052bf6a1", 5}},
                                                     true},
                                          // Index 17: the queue with its first group of three cobs out.
                                          ScriptCase{17,
                                                     0xf28ed9db,
                                                     {{"_9de66903", 1}, {"_405bf20b", 1}, {"_0026a4b2", 3}},
                                                     false},
                                          // Index 18: the lattice, 68 knot queues with their first
                                          // members out (64 chicks, 4 bombs).
                                          ScriptCase{18,
                                                     0x0e24135e,
                                                     {{"_65229cc6", 1},
                                                      {"_9de66903", 68},
                                                      {"_04f73d02", 64},
                                                      {"_002617a0", 4}},
                                                     false},
                                          ScriptCase{19, 0x3cb256ed, {{"_444b34db", 1}}, false}));

INSTANTIATE_TEST_SUITE_P(Planet2, EveryWaveClass,
                         testing::Values(// Index 20: the flag and its five rows, the first shell out.
                                         ScriptCase{20,
                                                    0x8fbcfd8d,
                                                    {{"_65229cc6", 1}, {"_a78b27bc", 5}, {"_c7186ff0", 1}},
                                                    false},
                                         // Index 21: the carrier, the turret, three tracks, three row
                                         // groups with the first bird of each row out.
                                         ScriptCase{21,
                                                    0x6d980882,
                                                    {{"_051088cc", 1},
                                                     {"_04d1ee8d", 1},
                                                     {"_65285ca8", 3},
                                                     {"_a78b27bc", 3},
                                                     {"_04f73d02", 2},
                                                     {"_1fba92f5", 1}},
                                                    false},
                                          // Index 22 from seed 5: the release group with school 0
                                          // out, its fish group, lattice, chicks and chickens.
                                          ScriptCase{22,
                                                     0xc6311e53,
                                                     {{"_a78b27bc", 1},
                                                      {"_405bf20b", 2},
                                                      {"_65229cc6", 1},
                                                      {"_04f73d02", 4},
                                                      {"_1fba92f5", 4}},
                                                     true,
                                                     5},
                                          // Index 23: the portal, its visitors waiting inside.
                                          ScriptCase{23, 0x0c067eb4, {{"_528b366d", 1}}, false},
                                          // Index 25: the stage queue with stage 0 out, its bird
                                          // group, snake, 24 chicks and 24 chickens.
                                          ScriptCase{25,
                                                     0xfad313f5,
                                                     {{"_9de66903", 1},
                                                      {"_405bf20b", 2},
                                                      {"_65229cc6", 1},
                                                      {"_04f73d02", 24},
                                                      {"_1fba92f5", 24}},
                                                     false},
                                          // Index 26: the convoy sequencer with convoy 0 out and its
                                          // first column of four chicks.
                                          ScriptCase{26,
                                                     0x34bc03af,
                                                     {{"_9de66903", 1}, {"_a78b27bc", 1}, {"_405bf20b", 1}, {"_04f73d02", 4}},
                                                     true,
                                                     0,
                                                     false,
                                                     true},
                                          // Index 27: the squad keeper with its first squad out: four chickens,
                                          // each with its ball.
                                          ScriptCase{27,
                                                     0x02aef108,
                                                     {{"_9de66903", 1},
                                                      {"_405bf20b", 1},
                                                      {"_1fba92f5", 4},
                                                      {"_5e7293f5", 4}},
                                                     true},
                                          // Index 28: the path, the column queue and columns 0 to 4.
                                          ScriptCase{28,
                                                     0xca863d1d,
                                                     {{"_65285ca8", 1},
                                                      {"_9de66903", 1},
                                                      {"_405bf20b", 5},
                                                      {"_1fba92f5", 18},
                                                      {"_04f73d02", 6},
                                                      {"_a6f0d82e", 8}},
                                                     false,
                                                     0,
                                                     true},
                                          ScriptCase{29, 0x38af805a, {{"_f4f73e48", 1}}, false}));

INSTANTIATE_TEST_SUITE_P(Planets3And4, EveryWaveClass,
                         testing::Values(ScriptCase{30, 0x8ab4f843, {}, false},
                                          // Index 40: nine anchors and the 32 pilots.
                                          ScriptCase{40, 0x5b7e259d, {{"_051088cc", 9}, {"_d688ca5d", 32}}, false},
                                          // Index 41: the loop and two arches, four astronauts, two row
                                          // groups with their first chick out.
                                          ScriptCase{41,
                                                     0xa806a45b,
                                                     {{"_65285ca8", 3},
                                                      {"_a8918f41", 4},
                                                      {"_a78b27bc", 2},
                                                      {"_04f73d02", 2}},
                                                     false},
                                          // Index 42: the track and the centipede queue with the
                                          // first centipede out and its first chick.
                                          ScriptCase{42,
                                                     0x72bbb0c4,
                                                     {{"_65285ca8", 1},
                                                      {"_9de66903", 1},
                                                      {"_a78b27bc", 1},
                                                      {"_04f73d02", 1}},
                                                     true},
                                          // Index 43: five saucers; per queue its path, keeper and first
                                          // three groups of chicks.
                                          ScriptCase{43,
                                                     0xbc7df853,
                                                     {{"_52967096", 5},
                                                      {"_65285ca8", 4},
                                                      {"_9de66903", 4},
                                                      {"_405bf20b", 12},
                                                      {"_04f73d02", 36}},
                                                     false},
                                          // Index 45: stage 1's two groups, lattice and four row
                                          // groups, every bird still waiting in its row.
                                          ScriptCase{45,
                                                     0x11fb9999,
                                                     {{"_405bf20b", 2}, {"_65229cc6", 1}, {"_a78b27bc", 4}},
                                                     false},
                                          // Index 46: the carrier and six ring centres, two turrets, six
                                          // ring groups with the first segment of each out.
                                          ScriptCase{46,
                                                     0xccb6d605,
                                                     {{"_051088cc", 7},
                                                      {"_04d1ee8d", 2},
                                                      {"_a78b27bc", 6},
                                                      {"_a6f0d82e", 2},
                                                      {"_a6f0d82f", 2},
                                                      {"_a6f0d830", 2}},
                                                     false},
                                          // Index 47: the release group with its first firework out.
                                          ScriptCase{47, 0x47620a41, {{"_a78b27bc", 1}, {"_bb07425b", 1}}, false},
                                          // Index 48: the release group with the first spawner out.
                                          ScriptCase{48, 0xfeb430eb, {{"_a78b27bc", 1}, {"_528b366d", 1}}, true},
                                          ScriptCase{49, 0x14c9c02d, {{"_828f49fb", 1}}, false}));

INSTANTIATE_TEST_SUITE_P(Planets6And7, EveryWaveClass,
                         testing::Values(// Index 60: the two arms and queues, six columns out on
                                          // each (12 barriers, 20 chicks, 22 chickens), the bomb.
                                          // Columns left with their barrier keep their places while
                                          // two wait on each arm: the barriers must be shot.
                                          ScriptCase{60,
                                                    0x5abc3f11,
                                                    {{"_65285ca8", 2},
                                                     {"_9de66903", 2},
                                                     {"_405bf20b", 12},
                                                     {"_a6f0d82e", 12},
                                                     {"_04f73d02", 20},
                                                     {"_1fba92f5", 22},
                                                     {"_002617a0", 1}},
                                                    false,
                                                    0,
                                                    true},
                                          // Index 61: the release group with the first chick out.
                                          ScriptCase{61, 0x416e85d4, {{"_a78b27bc", 1}, {"_04f73d02", 1}}, true, 0, false, true},
                                          // Index 62: three turrets, four paths, the flight queue with
                                          // flight 0 out: its four streams and the first chick.
                                          ScriptCase{62,
                                                     0x920aea8b,
                                                     {{"_04d1ee8d", 3},
                                                      {"_04f73d02", 1},
                                                      {"_405bf20b", 1},
                                                      {"_65285ca8", 4},
                                                      {"_9de66903", 1},
                                                      {"_a78b27bc", 4}},
                                                     true},
                                          // Index 63: the flight queue with flight 0 out: its
                                          // flock, two ribbons, 36 chicks and 12 chickens.
                                          ScriptCase{63,
                                                     0x942f5d99,
                                                     {{"_9de66903", 1},
                                                      {"_405bf20b", 2},
                                                      {"_65229cc6", 2},
                                                      {"_04f73d02", 36},
                                                      {"_1fba92f5", 12}},
                                                     true},
                                          // Index 65: the road anchor and four lanes, each with its first
                                          // vehicle out. Shot where they wait off screen, the shells' saucers
                                          // leave wrecks that fall away unshot: no clean sweep.
                                          ScriptCase{65,
                                                     0x9b72c038,
                                                     {{"_051088cc", 1},
                                                      {"_a78b27bc", 4},
                                                      {"_c7186ff0", 1},
                                                      {"_d688ca5d", 1},
                                                      {"_1fba92f5", 1},
                                                      {"_04f73d02", 1}},
                                                     false},
                                          // Index 66: the release group with the first portal out.
                                          ScriptCase{66, 0x6fca529b, {{"_a78b27bc", 1}, {"_528b366d", 1}}, false},
                                          // Index 67: twelve wanderers, eleven bubbles.
                                          ScriptCase{67,
                                                     0x8421ef62,
                                                     {{"_e293ad02", 3},
                                                      {"_d688ca5d", 3},
                                                      {"_1fba92f5", 3},
                                                      {"_04f73d02", 3},
                                                      {"_897cf225", 11}},
                                                     false},
                                          // Index 68: the centre, the ring and 79 holders, each with its
                                          // barrier, chick or chicken out.
                                          ScriptCase{68,
                                                     0xb98808e0,
                                                     {{"_051088cc", 1},
                                                      {"_65229cc6", 1},
                                                      {"_9de66903", 79},
                                                      {"_a6f0d830", 16},
                                                      {"_04f73d02", 31},
                                                      {"_1fba92f5", 32}},
                                                     false},
                                          ScriptCase{69, 0xbb5a8595, {{"_a91f1e62", 1}}, false}, ScriptCase{71, 0x1482f967, {}, false}));

INSTANTIATE_TEST_SUITE_P(Planet8, EveryWaveClass,
                         testing::Values(// Index 80: the lattice and four queues, each with its first
                                         // squad out (its sphere).
                                         ScriptCase{80,
                                                    0xf87f7457,
                                                    {{"_65229cc6", 1},
                                                     {"_9de66903", 4},
                                                     {"_a78b27bc", 4},
                                                     {"_40e8398e", 4}},
                                                    false},
                                         // Index 81: the release group with its first sphere ship out.
                                         ScriptCase{81, 0x9c076f61, {{"_a78b27bc", 1}, {"_c35603b0", 1}}, true},
                                          // Index 82: twelve paths, the flight queue with
                                          // its first flight out and that flight's first row: three chicks
                                          // on one side, three pilot chickens on the other.
                                          ScriptCase{82,
                                                     0xe2cbc192,
                                                     {{"_65285ca8", 12},
                                                      {"_9de66903", 1},
                                                      {"_a78b27bc", 1},
                                                      {"_405bf20b", 1},
                                                      {"_04f73d02", 3},
                                                      {"_d688ca5d", 3}},
                                                     true},
                                          // Index 83: the set queue with the first set out: its
                                          // three units, their saucers and spheres and three fences.
                                          ScriptCase{83,
                                                     0x69d920e1,
                                                     {{"_9de66903", 1},
                                                      {"_405bf20b", 4},
                                                      {"_40e8398e", 3},
                                                      {"_52b86fcf", 3},
                                                      {"_052bf6a1", 3}},
                                                     false},
                                          // Index 86: the petal loop, three anchors and frames,
                                          // two queues per flower with its first squad and chicken out.
                                          ScriptCase{86,
                                                     0xd24d0855,
                                                     {{"_051088cc", 6},
                                                      {"_1fba92f5", 3},
                                                      {"_65285ca8", 1},
                                                      {"_9de66903", 6},
                                                      {"_a78b27bc", 3}},
                                                     false},
                                          // Index 87: six paths, 48 segments, the queue with its 16 chicks out.
                                          ScriptCase{87,
                                                     0x8f12d228,
                                                     {{"_65285ca8", 6},
                                                      {"_a6f0d830", 12},
                                                      {"_a6f0d82f", 16},
                                                      {"_a6f0d82e", 20},
                                                      {"_9de66903", 1},
                                                      {"_04f73d02", 16}},
                                                     false},
                                          ScriptCase{89, 0x113536f8, {{"_2fd6d961", 1}, {"_0113d14e", 1}}, false}));

INSTANTIATE_TEST_SUITE_P(Planets9To11, EveryWaveClass,
                         testing::Values(// Index 90: the carrier, three lattices of 20 birds, 8 barriers.
                                         ScriptCase{90,
                                                    0xb7dffb7a,
                                                    {{"_051088cc", 1},
                                                     {"_65229cc6", 3},
                                                     {"_04f73d02", 30},
                                                     {"_1fba92f5", 30},
                                                     {"_a6f0d84f", 8}},
                                                    false},
                                          // Index 92: the release group with its first
                                          // square out: two groups, the lattice, 6 chicks and 3 armoured chickens.
                                          ScriptCase{92,
                                                     0xe258ff95,
                                                     {{"_04f73d02", 6},
                                                      {"_405bf20b", 2},
                                                      {"_65229cc6", 1},
                                                      {"_a78b27bc", 1},
                                                      {"_d6506f88", 3}},
                                                     true},
                                         
                                          // Index 93: its 12 cell groups, each with its first pilot out.
                                          ScriptCase{93, 0x47545676, {{"_a78b27bc", 12}, {"_d688ca5d", 12}}, false},
                                          // Index 97: the march path, four barriers, the lattice,
                                          // 18 armoured chickens and the alien saucer.
                                          ScriptCase{97,
                                                     0xebab32fb,
                                                     {{"_65285ca8", 1},
                                                      {"_a6f0d830", 4},
                                                      {"_65229cc6", 1},
                                                      {"_d6506f88", 18},
                                                      {"_52967096", 1}},
                                                     false},
                                          ScriptCase{99,
                                                     0x4ad07b2a,
                                                     // The crab, its four arms, their links and tips.
                                                     {{"_e739ba05", 1},
                                                      {"_38e5e521", 2},
                                                      {"_39893044", 2},
                                                      {"_b40a08d3", 8},
                                                      {"_32ae5b7b", 4}},
                                                     false},
                                          // Index 100: the final chapter's two groups, lattice and four row
                                          // groups with row 3's first chick, on knot (0, 3), out.
                                          ScriptCase{100,
                                                     0x7bf159f7,
                                                     {{"_405bf20b", 2},
                                                      {"_65229cc6", 1},
                                                      {"_a78b27bc", 4},
                                                      {"_04f73d02", 1}},
                                                     false},
                                          // Index 110: the releaser with the first column and its seven
                                          // chicks out.
                                          ScriptCase{110,
                                                     0x644c948b,
                                                     {{"_a78b27bc", 1}, {"_405bf20b", 1}, {"_04f73d02", 7}},
                                                     false},
                                          // Index 112: the block anchor, four roads and 32 shells.
                                          ScriptCase{112,
                                                     0x7efd7478,
                                                     {{"_051088cc", 1}, {"_65285ca8", 4}, {"_c7186ff0", 32}},
                                                     false},
                                          // Index 115: six triangles, the row queue with row 0 out: three
                                          // chicks, an armoured chicken, a pilot and a chicken.
                                          ScriptCase{115,
                                                     0x8e41c784,
                                                     {{"_65285ca8", 6},
                                                      {"_9de66903", 1},
                                                      {"_a78b27bc", 1},
                                                      {"_405bf20b", 1},
                                                      {"_04f73d02", 3},
                                                      {"_1fba92f5", 1},
                                                      {"_d688ca5d", 1},
                                                      {"_d6506f88", 1}},
                                                     false},
                                          // Index 117: four turrets and twenty cushion segments.
                                          ScriptCase{117,
                                                     0xd4cbf847,
                                                     {{"_04d1ee8d", 4},
                                                      {"_a6f0d82e", 4},
                                                      {"_a6f0d82f", 8},
                                                      {"_a6f0d830", 8}},
                                                     false},
                                          // Index 118: the centre, the ring, 29 chicks, 4 safes and 11 fences.
                                          ScriptCase{118,
                                                     0x8b5d2b85,
                                                     {{"_051088cc", 1},
                                                      {"_65229cc6", 1},
                                                      {"_04f73d02", 29},
                                                      {"_ded4ece8", 4},
                                                      {"_052bf6a1", 11}},
                                                     false},
                                          ScriptCase{119, 0xbb5a8596, {{"_a91f1e63", 1}}, false}));

TEST(WaveHarness, KillsFromTheServerAndALateJoinerGetsTheSameTree) {
    StubWave::Table table(3);
    WaveHarness wave(1);
    ASSERT_TRUE(wave.build());
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_051ea89e", 3}}));
    wave.step(5);
    GameClient* late = wave.joinMidWave();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(WaveHarness::countLayers(*late), (WaveHarness::Counts{{"_051ea89e", 3}}));
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_EQ(wave.kills, 3);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_TRUE(WaveHarness::countLayers(*late).empty());
}
