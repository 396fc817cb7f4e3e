// The campaign table: the class, variant, titles and clean-sweep offer of
// every wave index, and the wave of an index under one UID on every peer.
#include "game/waves/CampaignTable.h"

#include <gtest/gtest.h>

#include "game/controller/GameController.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/GameRig.h"

// Walks all 120 indices on the server alone: sets the index, has the controller build that index's
// wave object, compares it with the row, then asks for its deletion before going on. No game state
// is entered and the session is never stepped, so what is compared is the wave as its creation
// leaves it, before any play could change it. The lookups just outside the table come last.
TEST(CampaignTable, EveryIndexMakesItsClassWithItsVariantTitlesAndOffer) {
    struct Case {
        int32_t index;
        // Compared as a number with the created object's runtime class; the class names at the row
        // ends are only for the reader and take no part in the check.
        uint32_t classID;
        // Tells apart the indices that share a class: 0x8b5effa1 stands at 4, 14, 24, 44, 64, 84,
        // 94 and 114 with variants 0 to 7 in that order.
        int32_t variant;
        // The number expected in introLine2, 0 in the rows that have no title. It goes with the
        // class, not the variant: indices 1 and 113 are variants 0 and 1 of 0x47545675 and both
        // expect 1479.
        int32_t line2;
        // Non-zero in two rows only, 17 (1484) and 99 (1459), whose titles take a second number.
        int32_t line3;
        // Like the titles, the same for every variant of a class: 0x02aef108 has it set at both 27
        // and 111.
        bool bCleanSweep;
    };
    // A change to the campaign's order must be made here and in kCampaignRows of
    // CampaignRunTest.cpp, which holds the same indices, classes, variants and clean-sweep flags
    // for the played campaign.
    const Case cases[] = {
        {0, 0x875b545b, 0, 1487, 0, false},  // WaveFirst
        {1, 0x47545675, 0, 1479, 0, false},  // WaveClassic2x2D
        {2, 0xb14ca1d1, 0, 1456, 0, false},  // WaveBarrierIntroduction5
        {3, 0xb402402f, 0, 1455, 0, false},  // WaveAmphitheatre
        {4, 0x8b5effa1, 0, 1499, 0, false},  // WaveSafeboxFlyby
        {5, 0xd02d9351, 0, 1507, 0, true},  // WaveSurfing
        {6, 0xa3a0d674, 0, 1485, 0, false},  // WaveEnemyCages
        {7, 0xdb74924b, 0, 1457, 0, false},  // WaveBlackHoles
        {8, 0x20973f65, 0, 1441, 0, false},  // Wave2GridSpin
        {9, 0xbb5a8594, 0, 1461, 0, false},  // WaveBossHenterpriseA
        {10, 0xd30b4e51, 0, 1442, 0, false},  // Wave2SquareSwap
        {11, 0xa9f48875, 0, 1502, 0, false},  // WaveSpawnerIntroduction
        {12, 0x1b7f4908, 0, 1506, 0, true},  // WaveSplitCurtains
        {13, 0x318b2e3e, 0, 1451, 0, false},  // Wave4CyclicGroups
        {14, 0x8b5effa1, 1, 1499, 0, false},  // WaveSafeboxFlyby
        {15, 0xa5dc5877, 0, 1473, 0, true},  // WaveBowKnot
        {16, 0xa830a8bf, 0, 1486, 0, true},  // WaveFenceRows
        {17, 0xf28ed9db, 0, 1483, 1484, false},  // WaveCornSun
        {18, 0x0e24135e, 0, 1444, 0, false},  // Wave360GridRipple
        {19, 0x3cb256ed, 0, 1467, 0, false},  // WaveBossSpecialForces
        {20, 0x8fbcfd8d, 0, 1488, 0, false},  // WaveFlag
        {21, 0x6d980882, 0, 1477, 0, false},  // WaveChaingunIntroduction
        {22, 0xc6311e53, 0, 1508, 0, true},  // WaveSwimming5
        {23, 0x0c067eb4, 0, 1503, 0, false},  // WaveSpawnerRandom
        {24, 0x8b5effa1, 2, 1499, 0, false},  // WaveSafeboxFlyby
        {25, 0xfad313f5, 0, 1493, 0, false},  // WaveInfinity8
        {26, 0x34bc03af, 0, 1452, 0, true},  // Wave4LaneCrossing
        {27, 0x02aef108, 0, 1490, 0, true},  // WaveFootballKick
        {28, 0xca863d1d, 0, 1494, 0, false},  // WaveMarchingColumns
        {29, 0x38af805a, 0, 1468, 0, false},  // WaveBossSpecialNeeds
        {30, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {31, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {32, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {33, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {34, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {35, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {36, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {37, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {38, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {39, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {40, 0x5b7e259d, 0, 1496, 0, false},  // WavePilotIntroduction
        {41, 0xa806a45b, 0, 1448, 0, false},  // Wave4Astronauts
        {42, 0x72bbb0c4, 0, 1476, 0, true},  // WaveCentipede
        {43, 0xbc7df853, 0, 1454, 0, false},  // Wave5Saucers4Vendors
        {44, 0x8b5effa1, 3, 1499, 0, false},  // WaveSafeboxFlyby
        {45, 0x11fb9999, 0, 1449, 0, false},  // Wave4CardinalDirections
        {46, 0xccb6d605, 0, 1440, 0, false},  // Wave2Chainguns
        {47, 0x47620a41, 0, 1482, 0, false},  // WaveCornFireworks
        {48, 0xfeb430eb, 0, 1504, 0, true},  // WaveSpawnerRow
        {49, 0x14c9c02d, 0, 1460, 0, false},  // WaveBossHenperor
        {50, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {51, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {52, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {53, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {54, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {55, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {56, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {57, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {58, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {59, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {60, 0x5abc3f11, 0, 1495, 0, false},  // WaveMarchingU
        {61, 0x416e85d4, 0, 1443, 0, true},  // Wave360Crossing
        {62, 0x920aea8b, 0, 1445, 0, true},  // Wave3ChaingunWeave
        {63, 0x942f5d99, 0, 1509, 0, true},  // WaveUShape
        {64, 0x8b5effa1, 4, 1499, 0, false},  // WaveSafeboxFlyby
        {65, 0x9b72c038, 0, 1453, 0, true},  // Wave4LaneHighway
        {66, 0x6fca529b, 0, 1501, 0, false},  // WaveSpawnerCrossing
        {67, 0x8421ef62, 0, 1475, 0, false},  // WaveBubbleChain
        {68, 0xb98808e0, 0, 1511, 0, false},  // WaveWormhole
        {69, 0xbb5a8595, 0, 1462, 0, false},  // WaveBossHenterpriseB
        {70, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {71, 0x1482f967, 0, 0, 0, false},  // WavePrefabPlanet
        {72, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {73, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {74, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {75, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {76, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {77, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {78, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {79, 0x8ab4f843, 0, 0, 0, false},  // WavePrefab
        {80, 0xf87f7457, 0, 1497, 0, false},  // WaveQuadrantReinforcements
        {81, 0x9c076f61, 0, 1505, 0, true},  // WaveSphereships
        {82, 0xe2cbc192, 0, 1474, 0, true},  // WaveBowKnot2Sided
        {83, 0x69d920e1, 0, 1510, 0, false},  // WaveVerticalFences
        {84, 0x8b5effa1, 5, 1499, 0, false},  // WaveSafeboxFlyby
        {85, 0xa3a0d674, 1, 1485, 0, false},  // WaveEnemyCages
        {86, 0xd24d0855, 0, 1489, 0, false},  // WaveFlowers
        {87, 0x8f12d228, 0, 1491, 0, false},  // WaveFromCoverToCover
        {88, 0x318b2e3e, 1, 1451, 0, false},  // Wave4CyclicGroups
        {89, 0x113536f8, 0, 1466, 0, false},  // WaveBossSpecialBoth
        {90, 0xb7dffb7a, 0, 1446, 0, false},  // Wave3DescendingGroups
        {91, 0xa5dc5877, 1, 1473, 0, true},  // WaveBowKnot
        {92, 0xe258ff95, 0, 1447, 0, true},  // Wave3x3Squares
        {93, 0x47545676, 0, 1480, 0, false},  // WaveClassic2x2E
        {94, 0x8b5effa1, 6, 1499, 0, false},  // WaveSafeboxFlyby
        {95, 0x0e24135e, 1, 1444, 0, false},  // Wave360GridRipple
        {96, 0x1b7f4908, 1, 1506, 0, true},  // WaveSplitCurtains
        {97, 0xebab32fb, 0, 1500, 0, false},  // WaveSpaceZirivezu
        {98, 0xdb74924b, 1, 1457, 0, false},  // WaveBlackHoles
        {99, 0x4ad07b2a, 0, 1458, 1459, false},  // WaveBossCrabV2
        {100, 0x7bf159f7, 0, 0, 0, false},  // WavePrefabEarth
        {101, 0x7bf159f7, 1, 0, 0, false},  // WavePrefabEarth
        {102, 0x7bf159f7, 2, 0, 0, false},  // WavePrefabEarth
        {103, 0x7bf159f7, 3, 0, 0, false},  // WavePrefabEarth
        {104, 0x7bf159f7, 4, 0, 0, false},  // WavePrefabEarth
        {105, 0x7bf159f7, 5, 0, 0, false},  // WavePrefabEarth
        {106, 0x7bf159f7, 6, 0, 0, false},  // WavePrefabEarth
        {107, 0x7bf159f7, 7, 0, 0, false},  // WavePrefabEarth
        {108, 0x7bf159f7, 8, 0, 0, false},  // WavePrefabEarth
        {109, 0x7bf159f7, 9, 0, 0, false},  // WavePrefabEarth
        {110, 0x644c948b, 0, 1478, 0, false},  // WaveClassic2Squares
        {111, 0x02aef108, 1, 1490, 0, true},  // WaveFootballKick
        {112, 0x7efd7478, 0, 1492, 0, false},  // WaveHighwayFromQV4
        {113, 0x47545675, 1, 1479, 0, false},  // WaveClassic2x2D
        {114, 0x8b5effa1, 7, 1499, 0, false},  // WaveSafeboxFlyby
        {115, 0x8e41c784, 0, 1481, 0, false},  // WaveConcentricTriangles
        {116, 0x20973f65, 1, 1441, 0, false},  // Wave2GridSpin
        {117, 0xd4cbf847, 0, 1450, 0, false},  // Wave4Chainguns
        {118, 0x8b5d2b85, 0, 1498, 0, false},  // WaveSafeboxFinal
        {119, 0xbb5a8596, 0, 1463, 0, false},  // WaveBossHenterpriseC
    };
    // Catches a dropped or added row at compile time. It counts rows only; that they run from 0 to
    // 119 without a gap or a repeat rests on the index column.
    static_assert(sizeof(cases) / sizeof(cases[0]) == 120);
    GameRig session(GameRig::joinByHand());
    // The loop runs inside a lambda, so a failed ASSERT in it leaves the lambda and not the test:
    // the remaining rows are skipped, but the two cellAt checks below still run.
    RolePair::as(session.server, [&] {
        GameController* gc = session.serverController();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.index);
            // Must come before createWaveObject, which is not given the index and takes it from
            // the controller.
            gc->setWaveIndex(c.index);
            Wave* wave = gc->createWaveObject(nullptr);
            // Fatal, because every check after it reads through the pointer.
            ASSERT_NE(wave, nullptr);
            EXPECT_EQ(wave->getRuntimeClass()->classID, c.classID);
            EXPECT_EQ(wave->variant, c.variant);
            // Zero for every index, which is why the rows have no column for it.
            EXPECT_EQ(wave->introLine1, 0);
            EXPECT_EQ(wave->introLine2, c.line2);
            EXPECT_EQ(wave->introLine3, c.line3);
            EXPECT_EQ(wave->bCleanSweep, c.bCleanSweep);
            // Registered, in no layer.
            EXPECT_EQ(session.server->lookupObject(wave->objectUID), wave);
            EXPECT_EQ(wave->parent, nullptr);
            // With no parent to own it, the wave is given up here, so the waves of earlier rows do
            // not pile up in the session. It must stay the last use of the pointer.
            wave->requestDelete();
        }
    });
    // The first index past the end and the last before the start: both must give null, not a
    // neighbouring cell.
    EXPECT_EQ(CampaignTable::cellAt(120), nullptr);
    EXPECT_EQ(CampaignTable::cellAt(-1), nullptr);
}

// Starts a few indices through the real flow: the server alone is told the index and enters wave
// set-up, and the client's wave must then match in UID, class and variant.
TEST(CampaignTable, AWaveStartMakesTheSameWaveUnderOneUidOnEveryPeer) {
    struct Case {
        int32_t index;
        uint32_t classID;
        int32_t variant;
    };
    // A sample with both ends of the table, two indices of scenery levels (71 and 109) and two
    // non-zero variants. Index 116 reuses the class of index 8, so only variant 1 shows that the
    // client got the right cell.
    const Case cases[] = {
        {0, 0x875b545b, 0}, {71, 0x1482f967, 0}, {109, 0x7bf159f7, 9}, {116, 0x20973f65, 1}, {119, 0xbb5a8596, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // A new session for each case, so no wave, UID or controller state carries over from the
        // one before.
        GameRig rig;
        // Done before the wave is set, so that the stubs are there when set-up runs.
        rig.addDataSetStubs();
        GameController* gc = rig.serverController();
        rig.onServer([&] {
            // The index has to be set before the state change, since set-up makes the wave of the
            // index then current.
            gc->setWave(c.index);
            gc->gotoState(GC_WAVESETUP, 0);
        });
        // Lets the server's change of state reach the client and both make their wave; the
        // pointers are read only after this.
        rig.step(3);
        const Wave* onServer = gc->getCurrentWave();
        const Wave* onClient = rig.clientController()->getCurrentWave();
        // These stand in the test body itself, so a missing wave ends the whole test and the later
        // cases do not run.
        ASSERT_NE(onServer, nullptr);
        ASSERT_NE(onClient, nullptr);
        // Without this, two waves that were both left at UID 0 would pass the equality below.
        EXPECT_GT(onServer->objectUID, 0);
        EXPECT_EQ(onClient->objectUID, onServer->objectUID);
        EXPECT_EQ(onServer->getRuntimeClass()->classID, c.classID);
        EXPECT_EQ(onClient->getRuntimeClass()->classID, c.classID);
        // Checked against the table on the client, where a wave made from the class alone would
        // show the wrong variant for 109 (9) and 116 (1).
        EXPECT_EQ(onClient->variant, c.variant);
        EXPECT_TRUE(rig.inLockStep());
    }
}
