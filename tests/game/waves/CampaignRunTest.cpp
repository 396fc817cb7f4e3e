// The whole campaign played in the game-test session by the test player
// (support/CampaignRun.h): one run from the first story to the final
// victory, a second client joining in index 45, checked index by index.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameConfiguration.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/RazizorPilot.h"
#include "game/program/GameGlobal.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "support/CampaignRun.h"
#include "support/PeerLoadCheck.h"
#include "support/PngFile.h"
#include "support/WaveTree.h"

namespace {

// A cell of the campaign table as the run must meet it.
struct CampaignRow {
    int32_t index;
    uint32_t classID;
    int32_t variant;
    bool bCleanSweep;
    // A stand-in: titles, nothing built, the wave ends in its first frame of play.
    bool bStandIn;
    // A section of a scenery level whose wave builds nothing: what it fights
    // comes from the level's triggers.
    bool bFromLevel = false;
};

const CampaignRow kCampaignRows[] = {
    {0, 0x875b545b, 0, false, false},  // WaveFirst
    {1, 0x47545675, 0, false, false},  // WaveClassic2x2D
    {2, 0xb14ca1d1, 0, false, false},  // WaveBarrierIntroduction5
    {3, 0xb402402f, 0, false, false},  // WaveAmphitheatre
    {4, 0x8b5effa1, 0, false, false},  // WaveSafeboxFlyby
    {5, 0xd02d9351, 0, true, false},  // WaveSurfing
    {6, 0xa3a0d674, 0, false, false},  // WaveEnemyCages
    {7, 0xdb74924b, 0, false, false},  // WaveBlackHoles
    {8, 0x20973f65, 0, false, false},  // Wave2GridSpin
    {9, 0xbb5a8594, 0, false, false},  // WaveBossHenterpriseA
    {10, 0xd30b4e51, 0, false, false},  // Wave2SquareSwap
    {11, 0xa9f48875, 0, false, false},  // WaveSpawnerIntroduction
    {12, 0x1b7f4908, 0, true, false},  // WaveSplitCurtains
    {13, 0x318b2e3e, 0, false, false},  // Wave4CyclicGroups
    {14, 0x8b5effa1, 1, false, false},  // WaveSafeboxFlyby
    {15, 0xa5dc5877, 0, true, false},  // WaveBowKnot
    {16, 0xa830a8bf, 0, true, false},  // WaveFenceRows
    {17, 0xf28ed9db, 0, false, false},  // WaveCornSun
    {18, 0x0e24135e, 0, false, false},  // Wave360GridRipple
    {19, 0x3cb256ed, 0, false, false},  // WaveBossSpecialForces
    {20, 0x8fbcfd8d, 0, false, false},  // WaveFlag
    {21, 0x6d980882, 0, false, false},  // WaveChaingunIntroduction
    {22, 0xc6311e53, 0, true, false},  // WaveSwimming5
    {23, 0x0c067eb4, 0, false, false},  // WaveSpawnerRandom
    {24, 0x8b5effa1, 2, false, false},  // WaveSafeboxFlyby
    {25, 0xfad313f5, 0, false, false},  // WaveInfinity8
    {26, 0x34bc03af, 0, true, false},  // Wave4LaneCrossing
    {27, 0x02aef108, 0, true, false},  // WaveFootballKick
    {28, 0xca863d1d, 0, false, false},  // WaveMarchingColumns
    {29, 0x38af805a, 0, false, false},  // WaveBossSpecialNeeds
    {30, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {31, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {32, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {33, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {34, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {35, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {36, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {37, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {38, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {39, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {40, 0x5b7e259d, 0, false, false},  // WavePilotIntroduction
    {41, 0xa806a45b, 0, false, false},  // Wave4Astronauts
    {42, 0x72bbb0c4, 0, true, false},  // WaveCentipede
    {43, 0xbc7df853, 0, false, false},  // Wave5Saucers4Vendors
    {44, 0x8b5effa1, 3, false, false},  // WaveSafeboxFlyby
    {45, 0x11fb9999, 0, false, false},  // Wave4CardinalDirections
    {46, 0xccb6d605, 0, false, false},  // Wave2Chainguns
    {47, 0x47620a41, 0, false, false},  // WaveCornFireworks
    {48, 0xfeb430eb, 0, true, false},  // WaveSpawnerRow
    {49, 0x14c9c02d, 0, false, false},  // WaveBossHenperor
    {50, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {51, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {52, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {53, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {54, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {55, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {56, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {57, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {58, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {59, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {60, 0x5abc3f11, 0, false, false},  // WaveMarchingU
    {61, 0x416e85d4, 0, true, false},  // Wave360Crossing
    {62, 0x920aea8b, 0, true, false},  // Wave3ChaingunWeave
    {63, 0x942f5d99, 0, true, false},  // WaveUShape
    {64, 0x8b5effa1, 4, false, false},  // WaveSafeboxFlyby
    {65, 0x9b72c038, 0, true, false},  // Wave4LaneHighway
    {66, 0x6fca529b, 0, false, false},  // WaveSpawnerCrossing
    {67, 0x8421ef62, 0, false, false},  // WaveBubbleChain
    {68, 0xb98808e0, 0, false, false},  // WaveWormhole
    {69, 0xbb5a8595, 0, false, false},  // WaveBossHenterpriseB
    {70, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {71, 0x1482f967, 0, false, false, true},  // WavePrefabPlanet
    {72, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {73, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {74, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {75, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {76, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {77, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {78, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {79, 0x8ab4f843, 0, false, false, true},  // WavePrefab
    {80, 0xf87f7457, 0, false, false},  // WaveQuadrantReinforcements
    {81, 0x9c076f61, 0, true, false},  // WaveSphereships
    {82, 0xe2cbc192, 0, true, false},  // WaveBowKnot2Sided
    {83, 0x69d920e1, 0, false, false},  // WaveVerticalFences
    {84, 0x8b5effa1, 5, false, false},  // WaveSafeboxFlyby
    {85, 0xa3a0d674, 1, false, false},  // WaveEnemyCages
    {86, 0xd24d0855, 0, false, false},  // WaveFlowers
    {87, 0x8f12d228, 0, false, false},  // WaveFromCoverToCover
    {88, 0x318b2e3e, 1, false, false},  // Wave4CyclicGroups
    {89, 0x113536f8, 0, false, false},  // WaveBossSpecialBoth
    {90, 0xb7dffb7a, 0, false, false},  // Wave3DescendingGroups
    {91, 0xa5dc5877, 1, true, false},  // WaveBowKnot
    {92, 0xe258ff95, 0, true, false},  // Wave3x3Squares
    {93, 0x47545676, 0, false, false},  // WaveClassic2x2E
    {94, 0x8b5effa1, 6, false, false},  // WaveSafeboxFlyby
    {95, 0x0e24135e, 1, false, false},  // Wave360GridRipple
    {96, 0x1b7f4908, 1, true, false},  // WaveSplitCurtains
    {97, 0xebab32fb, 0, false, false},  // WaveSpaceZirivezu
    {98, 0xdb74924b, 1, false, false},  // WaveBlackHoles
    {99, 0x4ad07b2a, 0, false, false},  // WaveBossCrabV2
    {100, 0x7bf159f7, 0, false, false},  // WavePrefabEarth
    {101, 0x7bf159f7, 1, false, false},  // WavePrefabEarth
    {102, 0x7bf159f7, 2, false, false},  // WavePrefabEarth
    {103, 0x7bf159f7, 3, false, false},  // WavePrefabEarth
    {104, 0x7bf159f7, 4, false, false},  // WavePrefabEarth
    {105, 0x7bf159f7, 5, false, false},  // WavePrefabEarth
    {106, 0x7bf159f7, 6, false, false},  // WavePrefabEarth
    {107, 0x7bf159f7, 7, false, false},  // WavePrefabEarth
    {108, 0x7bf159f7, 8, false, false},  // WavePrefabEarth
    {109, 0x7bf159f7, 9, false, false, true},  // WavePrefabEarth
    {110, 0x644c948b, 0, false, false},  // WaveClassic2Squares
    {111, 0x02aef108, 1, true, false},  // WaveFootballKick
    {112, 0x7efd7478, 0, false, false},  // WaveHighwayFromQV4
    {113, 0x47545675, 1, false, false},  // WaveClassic2x2D
    {114, 0x8b5effa1, 7, false, false},  // WaveSafeboxFlyby
    {115, 0x8e41c784, 0, false, false},  // WaveConcentricTriangles
    {116, 0x20973f65, 1, false, false},  // Wave2GridSpin
    {117, 0xd4cbf847, 0, false, false},  // Wave4Chainguns
    {118, 0x8b5d2b85, 0, false, false},  // WaveSafeboxFinal
    {119, 0xbb5a8596, 0, false, false},  // WaveBossHenterpriseC
};
static_assert(sizeof(kCampaignRows) / sizeof(kCampaignRows[0]) == CampaignRun::NUM_INDICES);

// The second client joins in index 45's second stage while shells and freed pilots fly.
constexpr int32_t kCampaignJoinIndex = 45;
constexpr int32_t kCampaignJoinStage = 2;

// A wave's play ends within 120 s; the final battleship's within 240 s. Its
// million hit points take the two ships, with the corn shotgun at level 20
// tapped and out of its arc, some 95 s of fight at about 10500 a second (it
// spends stretches beyond an edge), and its wreck 14 s more: 108 to 120 s of
// play from run to run, and its bound is twice that.
constexpr double kCampaignWaveSeconds = 120.0;
constexpr double kCampaignFinalBattleshipSeconds = 240.0;
constexpr int32_t kCampaignFinalIndex = 119;

bool campaignShellsAndPilotsAlive(GameController* server) {
    const OqaBase* layer = server->getLayer(LAYER_ENEMIES);
    return !WaveTree::liveBelow<Eggshell>(layer).empty() && !WaveTree::liveBelow<RazizorPilot>(layer).empty();
}

bool campaignContains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The planets flown through their scenery levels: water, cave, storm and Earth.
bool campaignOnLevel(int32_t index) {
    const int32_t planet = index / 10;
    return planet == 3 || planet == 5 || planet == 7 || planet == 10;
}

}  // namespace

class Campaign : public testing::Test {
protected:
    static void SetUpTestSuite() {
        CampaignRun::Options options;
        options.joinIndex = kCampaignJoinIndex;
        options.joinStage = kCampaignJoinStage;
        options.joinWhen = campaignShellsAndPilotsAlive;
        options.bShipsFightBosses = true;
        run = new CampaignRun(options);
        bEnded = run->play();
        log = run->readLog();
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
        log.clear();
    }

    static const CampaignRun::Index& at(int32_t index) { return run->indices[static_cast<size_t>(index)]; }

    static CampaignRun* run;
    static bool bEnded;
    static std::string log;
};

CampaignRun* Campaign::run = nullptr;
bool Campaign::bEnded = false;
std::string Campaign::log;

TEST_F(Campaign, EveryIndexMakesItsCellOnBothRolesUnderOneUidAndRunsThroughTheFlow) {
    // Set-up, creation, play, wave end, save; a planet's last wave passes
    // its victory first and leads through the planet's end and the jump
    // into the next planet's story and tips; the last wave ends the
    // campaign. The run samples the states once a frame, so a wave that
    // ends in its first frame of play shows no play (7).
    auto expected = [](const CampaignRow& row) {
        std::vector<int32_t> states = {5, 6, 7, 8, 9};
        if (row.bStandIn) states = {5, 6, 8, 9};
        if (row.index == 119) states.insert(states.end(), {15, 16, 18});
        else if (row.index % 10 == 9) states.insert(states.end() - 1, 10), states.insert(states.end(), {11, 12, 2, 3, 4});
        return states;
    };
    std::printf("seed %u, %.0f s of play, %lld hits\n", run->seed, run->time, static_cast<long long>(run->player.hits));
    std::printf("index    class  var   uid  play s  rail  spawned  killed  server states / client states\n");
    for (const CampaignRow& row : kCampaignRows) {
        const CampaignRun::Index& i = at(row.index);
        std::string states;
        for (int32_t s : i.server.states) states += std::to_string(s) + " ";
        states += "/";
        for (int32_t s : i.client.states) states += " " + std::to_string(s);
        std::printf("%5d %08x %4d %5d %7.2f %5d %8d %7d  %s  %.300s\n", row.index, i.server.classID,
                    i.server.variant, i.server.waveUID, i.playSeconds, i.railIndexAtEnd, i.server.spawned,
                    i.server.killed, states.c_str(), i.afterEnd.c_str());
    }
    // The log kept for review.
    std::ofstream(testOutputPath("campaign.log")) << log;
    ASSERT_TRUE(bEnded) << run->why();
    // The start (1) passes while the client joins.
    EXPECT_EQ(run->serverPrelude, (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(run->clientPrelude, (std::vector<int32_t>{2, 3, 4}));
    for (const CampaignRow& row : kCampaignRows) {
        SCOPED_TRACE(row.index);
        const CampaignRun::Index& i = at(row.index);
        EXPECT_EQ(i.server.classID, row.classID);
        EXPECT_EQ(i.client.classID, row.classID);
        EXPECT_EQ(i.server.variant, row.variant);
        EXPECT_EQ(i.client.variant, row.variant);
        EXPECT_GT(i.server.waveUID, 0);
        EXPECT_EQ(i.client.waveUID, i.server.waveUID);
        const std::vector<int32_t> states = expected(row);
        EXPECT_EQ(i.server.states, states);
        EXPECT_EQ(i.client.states, states);
        EXPECT_LE(i.playSeconds,
                  row.index == kCampaignFinalIndex ? kCampaignFinalBattleshipSeconds : kCampaignWaveSeconds);
        // On a scenery level the wave ends as the camera enters the next section.
        EXPECT_EQ(i.railIndexAtEnd, campaignOnLevel(row.index) ? row.index % 10 + 1 : -1);
        if (row.bStandIn) {
            EXPECT_LT(i.playSeconds, 0.1);
            EXPECT_EQ(i.server.spawned, 0);
        } else if (row.bFromLevel) {
            // The camera's ride through the section.
            EXPECT_GT(i.playSeconds, 1.0);
        } else {
            EXPECT_GT(i.server.spawned, 0);
        }
    }
    EXPECT_FALSE(campaignContains(log, "not loaded")) << "a level not loaded";
    EXPECT_FALSE(campaignContains(log, "atal")) << "a fatal line";
    EXPECT_FALSE(campaignContains(log, "alformed")) << "a malformed packet";
}

// The count of registered objects follows the players as well as the waves
// (a weapon change brings or takes outlets, a joined player its own objects),
// so what a wave leaves behind is told by the objects registered since its
// set-up that outlive its end.
TEST_F(Campaign, AfterEveryWaveEndThePeersAgreeAndNothingOfTheWaveLivesOn) {
    ASSERT_TRUE(bEnded) << run->why();
    EXPECT_GT(at(0).objectsAfterEnd, 0);
    for (const CampaignRow& row : kCampaignRows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(at(row.index).afterEnd, "");
        EXPECT_EQ(at(row.index).outlived, "");
    }
}

// Bit for bit but for the copies each peer moves or places on its own (see
// CampaignRun's tolerances).
TEST_F(Campaign, AfterEveryWaveEndThePositionsAreBitIdentical) {
    ASSERT_TRUE(bEnded) << run->why();
    for (const CampaignRow& row : kCampaignRows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(at(row.index).positionsAfterEnd, "");
    }
}

TEST_F(Campaign, TheCleanSweepPaysItsKillCountExactlyAtItsNineteenIndices) {
    ASSERT_TRUE(bEnded) << run->why();
    const std::vector<int32_t> paid = {5, 12, 15, 16, 22, 26, 27, 42, 48, 61, 62, 63, 65, 81, 82, 91, 92, 96, 111};
    std::vector<int32_t> seen;
    for (const CampaignRow& row : kCampaignRows) {
        SCOPED_TRACE(row.index);
        const CampaignRun::Index& i = at(row.index);
        // Each player in the game is paid: the second from its join on.
        EXPECT_EQ(i.cleanSweeps, row.bCleanSweep ? (row.index < kCampaignJoinIndex ? 1 : 2) : 0);
        if (i.cleanSweeps == 0) {
            EXPECT_EQ(i.cleanSweepPoints, 0);
            continue;
        }
        seen.push_back(row.index);
        // 150 points per enemy killed, every counted enemy spawned killed;
        // the frame of the wave's end pays at least that.
        EXPECT_GT(i.server.killed, 0);
        EXPECT_EQ(i.server.killed, i.server.spawned);
        EXPECT_EQ(i.cleanSweepPoints, 150 * i.server.killed);
        EXPECT_GE(i.waveEndScore, 150 * i.server.killed);
    }
    EXPECT_EQ(seen, paid);
}

TEST_F(Campaign, EachLevelSectionBringsItsEnemiesAndTheFourBossesDie) {
    ASSERT_TRUE(bEnded) << run->why();
    for (const CampaignRow& row : kCampaignRows) {
        if (!row.bFromLevel) continue;
        SCOPED_TRACE(row.index);
        const CampaignRun::Index& i = at(row.index);
        EXPECT_GT(i.server.spawned, 0);
        // The boss blocks the tenth wave's end until it dies.
        if (row.index % 10 == 9) {
            EXPECT_GT(i.server.killed, 0);
        }
    }
}

// A boss fought by the ships takes none of the test player's hits: it dies
// of their shots alone.
TEST_F(Campaign, EveryBossFallsToTheShipsShots) {
    ASSERT_TRUE(bEnded) << run->why();
    for (const CampaignRow& row : kCampaignRows) {
        if (row.index % 10 != 9) continue;
        SCOPED_TRACE(row.index);
        const CampaignRun::Index& i = at(row.index);
        EXPECT_GT(i.server.killed, 0);
        EXPECT_GT(i.bossFrames, 0);
    }
}

TEST_F(Campaign, ProgressIsSavedAfterEveryWaveAndTheLastEndsTheCampaign) {
    ASSERT_TRUE(bEnded) << run->why();
    std::string::size_type from = 0;
    for (const CampaignRow& row : kCampaignRows) {
        SCOPED_TRACE(row.index);
        const CampaignRun::Index& i = at(row.index);
        const bool bLast = row.index == 119;
        // A second player stops the saves: from the join on the saves read
        // back are the last ones made before it.
        const bool bJoined = row.index >= kCampaignJoinIndex;
        EXPECT_EQ(i.savedWave, bLast ? -1 : bJoined ? kCampaignJoinIndex : row.index + 1);
        const int32_t planetSaved = bJoined ? kCampaignJoinIndex / 10 : (row.index + 1) / 10;
        EXPECT_EQ(i.savedPlanet, row.index % 10 == 9 && !bLast ? planetSaved : -1);
        if (bLast || bJoined) continue;
        // The lines in order, the planet's after its last wave's.
        const std::string line = "S       local_onStateChange |   Saving progress: WAVE (" +
                                 std::to_string(row.index + 1) + ")";
        from = log.find(line, from);
        ASSERT_NE(from, std::string::npos) << line;
        from += line.size();
        if (row.index % 10 == 9) {
            const std::string planet = "Saving progress: PLANET (" + std::to_string((row.index + 1) / 10) + ")";
            from = log.find(planet, from);
            ASSERT_NE(from, std::string::npos) << planet;
            from += planet.size();
        }
    }
    EXPECT_FALSE(campaignContains(log.substr(from), "Saving progress"));
    EXPECT_TRUE(campaignContains(log.substr(from), "finalizeGame |   Finalizing game."));
    // The high-score table takes the solo player's score: with the second
    // player joined there is none, and the campaign's end enters nothing.
    EXPECT_EQ(run->global->highlightedHighScore, -1);
    for (const HIGHSCOREENTRY& entry : run->global->config.highScores) EXPECT_NE(entry.waves, 121);
    EXPECT_EQ(run->server->exitReason, NetRole::EXIT_GAMEOVER);
    EXPECT_EQ(run->client->exitReason, NetRole::EXIT_GAMEOVER);
    EXPECT_EQ(NetRole::EXIT_GAMEOVER, 3);
}

TEST_F(Campaign, ASecondClientJoiningInIndex45StaysInLockStepToTheEnd) {
    ASSERT_TRUE(bEnded) << run->why();
    EXPECT_EQ(run->joinedAt, kCampaignJoinIndex);
    ASSERT_NE(run->joiner, nullptr);
    // Every wave end from 45 to 119.
    EXPECT_EQ(run->joinerAgreed, 75);
    EXPECT_EQ(run->joinerDisagreed, 0);
    EXPECT_EQ(run->joiner->exitReason, NetRole::EXIT_GAMEOVER);
}

// What the server's payloads ask of each client through the whole campaign,
// a join in the middle of a wave included, and the clients' of the server,
// stay under half of every bound on a peer's payloads.
TEST_F(Campaign, EveryPeersPayloadsStayUnderHalfOfTheirBounds) {
    ASSERT_TRUE(bEnded) << run->why();
    ASSERT_NE(run->joiner, nullptr);
    for (const auto& [role, name] : {std::pair<const NetRole*, const char*>{run->server, "server"},
                                     {run->client, "client"},
                                     {run->joiner, "joiner"}}) {
        const testing::AssertionResult under = underHalfOfPeerBounds(*role, name);
        EXPECT_TRUE(under);
        std::printf("%s\n", under.message());
    }
}

TEST_F(Campaign, EachPlanetsStatisticsAgreeOnBothRoles) {
    ASSERT_TRUE(bEnded) << run->why();
    struct Totals {
        int32_t spawned = 0, killed = 0, shots = 0, pickups = 0;
        bool operator==(const Totals&) const = default;
    };
    std::vector<Totals> onServer(12), onClient(12);
    for (const CampaignRow& row : kCampaignRows) {
        const CampaignRun::Index& i = at(row.index);
        Totals& s = onServer[static_cast<size_t>(row.index / 10)];
        Totals& c = onClient[static_cast<size_t>(row.index / 10)];
        s.spawned += i.server.spawned;
        s.killed += i.server.killed;
        s.shots += i.server.shots;
        s.pickups += i.server.pickups;
        c.spawned += i.client.spawned;
        c.killed += i.client.killed;
        c.shots += i.client.shots;
        c.pickups += i.client.pickups;
    }
    Totals all;
    std::printf("planet  spawned   killed    shots  pick-ups\n");
    for (size_t p = 0; p < onServer.size(); ++p) {
        SCOPED_TRACE(p);
        const Totals& s = onServer[p];
        std::printf("%6zu %8d %8d %8d %9d\n", p, s.spawned, s.killed, s.shots, s.pickups);
        EXPECT_TRUE(s == onClient[p]) << "client: " << onClient[p].spawned << " " << onClient[p].killed << " "
                                      << onClient[p].shots << " " << onClient[p].pickups;
        all.spawned += s.spawned;
        all.killed += s.killed;
        all.shots += s.shots;
        all.pickups += s.pickups;
    }
    std::printf(" total %8d %8d %8d %9d\n", all.spawned, all.killed, all.shots, all.pickups);
}
