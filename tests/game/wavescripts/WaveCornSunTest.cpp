// The corn wave played in the wave harness: three groups of 3, 4 and 5 cobs
// drifting in from the sides one group at a time, shared numbers drawn in a
// fixed order; the stages (cobs, sunset, over) with the sun over the top
// edge on presenting clients only; a client joining mid-wave; a host's
// stage outside the table.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/GodCorona.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetRootObject.h"
#include "game/controller/GameController.h"
#include "game/enemies/Corn.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupFirstN.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "game/wavescripts/WaveCornSun.h"
#include "support/GameRig.h"
#include "support/HostSentWave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// The three groups in order, each with its cobs (out or waiting).
struct CornBuilt {
    GroupFirstN* outer = nullptr;
    std::vector<std::vector<Corn*>> groups;
};

CornBuilt findCorn(GameController* gc) {
    CornBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    if (top.size() != 1 || !(b.outer = dynamic_cast<GroupFirstN*>(top[0]))) return b;
    for (OqaBase* g : WaveTree::members(b.outer, b.outer->pReserve.get())) {
        b.groups.emplace_back();
        for (OqaBase* c : WaveTree::children(g)) b.groups.back().push_back(dynamic_cast<Corn*>(c));
    }
    return b;
}

std::vector<GodCorona*> sunsIn(GameController* gc) {
    return WaveTree::childrenOf<GodCorona>(gc->getLayer(LAYER_EFFECTS_FRONT));
}

// Frames of play, the ships sheltered, each first killing the server's
// cobs as their heat does, until the server's wave reaches the state.
bool popUntilState(WaveHarness& wave, int32_t target, int maxFrames = 1500) {
    for (int i = 0; i < maxFrames && wave.serverWave()->state != target; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        const CornBuilt b = findCorn(wave.serverController());
        wave.onServer([&] {
            for (const auto& group : b.groups)
                for (Corn* cob : group)
                    if (cob && !cob->bDestroyRequested && cob->getParentObject() != b.outer->pReserve.get())
                        cob->takeDamage(nullptr, nullptr, 2000, 0x100, false, nullptr, Vector());
        });
        wave.step();
    }
    return wave.serverWave()->state == target;
}

void stepCornPlay(WaveHarness& wave, int n) {
    for (int i = 0; i < n; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

// Draws of the test's own generator, outside any role's check.
struct CornDrawsAllowed {
    bool (*saved)() = NetRandom::drawAllowed;
    CornDrawsAllowed() { NetRandom::drawAllowed = NetRandom::allowAlways; }
    ~CornDrawsAllowed() { NetRandom::drawAllowed = saved; }
};

void expectSunScale(const std::vector<GodCorona*>& suns, float x, float y, float z, float tolerance) {
    ASSERT_EQ(suns.size(), 2u);
    for (const GodCorona* sun : suns) {
        EXPECT_NEAR(sun->postScale.x, x, tolerance);
        EXPECT_NEAR(sun->postScale.y, y, tolerance);
        EXPECT_NEAR(sun->postScale.z, z, tolerance);
    }
}

}  // namespace

TEST(WaveCornSun, TwelveCobsInGroupsOfThreeFourAndFiveStartAtTheSidesFromFortyEightDraws) {
    WaveHarness wave(17);
    wave.onServer([&] { wave.server->getRoot()->seedRandom(17); });
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xf28ed9dbu);
    EXPECT_EQ(w->introLine2, 1483);
    EXPECT_EQ(w->introLine3, 1484);
    EXPECT_FALSE(w->bCleanSweep);
    // The queue with the first group out and its three cobs.
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_9de66903", 1}, {"_405bf20b", 1}, {"_0026a4b2", 3}}));
    const int32_t kSizes[3] = {3, 4, 5};
    std::vector<Corn*> inOrder;
    for (GameController* gc : {wave.serverController(), wave.clientController()}) {
        const CornBuilt b = findCorn(gc);
        ASSERT_NE(b.outer, nullptr);
        EXPECT_EQ(b.outer->numberN, 1);
        ASSERT_EQ(b.groups.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            ASSERT_EQ(static_cast<int32_t>(b.groups[k].size()), kSizes[k]);
            for (size_t i = 0; i < b.groups[k].size(); ++i) {
                SCOPED_TRACE(testing::Message() << "group " << k << " cob " << i);
                const Corn* cob = b.groups[k][i];
                ASSERT_NE(cob, nullptr);
                // Even cobs at the left, odd at the right, both heading to -x;
                // the first group has had its first frame: a left cob, outside
                // the edge, has turned back.
                const bool bLeft = i % 2 == 0;
                const bool bOut = k == 0;
                EXPECT_EQ(cob->cornPosition.x, (bLeft ? -1.0f : 1.0f) * (bOut ? 479.0f : 480.0f));
                EXPECT_GE(cob->cornPosition.y, -60.0f);
                EXPECT_LT(cob->cornPosition.y, 60.0f);
                if (!bOut) {
                    EXPECT_EQ(cob->heading, bLeft ? -3.1415927f : 3.1415927f);
                }
                EXPECT_NEAR(cob->velocity.x, bOut && bLeft ? 50.0f : -50.0f, 1e-4f);
                EXPECT_NEAR(cob->velocity.y, 0.0f, 1e-4f);
                EXPECT_GE(cob->scale.x, 0.65f);
                EXPECT_LT(cob->scale.x, 1.0f);
                EXPECT_EQ(cob->heatRate, 0.5f);
                if (gc == wave.serverController()) inOrder.push_back(b.groups[k][i]);
            }
        }
    }
    ASSERT_EQ(inOrder.size(), 12u);
    // The same generator from the same seed: somewhere after the game
    // flow's own draws, four per cob in creation order: the height, the
    // scale, then the cob's own two (turn and spin).
    CornDrawsAllowed anyDraw;
    int matchedAt = -1;
    for (int offset = 0; offset < 1000 && matchedAt < 0; ++offset) {
        NetRandom same;
        same.seed(17);
        for (int d = 0; d < offset; ++d) same.getF(1.0f);
        bool bAll = true;
        for (size_t n = 0; n < inOrder.size(); ++n) {
            const Corn* cob = inOrder[n];
            const float a = same.getF(0.5f);
            const float b = same.getF(0.35f);
            same.getF(1.0f);
            same.getF(1.0f);
            // The first group's three have drifted for a frame.
            const float y = 240.0f * (a - 0.25f);
            const bool bHeight = n < 3 ? std::fabs(cob->cornPosition.y - y) < 0.1f : cob->cornPosition.y == y;
            bAll = bAll && bHeight && cob->scale.x == 0.65f + b;
        }
        if (bAll) matchedAt = offset;
    }
    EXPECT_GE(matchedAt, 0);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveCornSun, TheSunRisesOnClientsOnlySetsOnceTheLayerIsEmptyAndTheWaveEndsASecondLater) {
    WaveHarness wave(17);
    ASSERT_TRUE(wave.build());
    auto* serverWave = dynamic_cast<WaveCornSun*>(wave.serverWave());
    auto* clientWave = dynamic_cast<WaveCornSun*>(wave.clientWave());
    ASSERT_NE(serverWave, nullptr);
    ASSERT_NE(clientWave, nullptr);
    // Two suns on the client, none on the server; hidden before play.
    EXPECT_TRUE(sunsIn(wave.serverController()).empty());
    EXPECT_EQ(serverWave->pCorona1.get(), nullptr);
    EXPECT_EQ(serverWave->pCorona2.get(), nullptr);
    const std::vector<GodCorona*> suns = sunsIn(wave.clientController());
    ASSERT_EQ(suns.size(), 2u);
    EXPECT_EQ(clientWave->pCorona1.get(), suns[0]);
    EXPECT_EQ(clientWave->pCorona2.get(), suns[1]);
    struct SunLook {
        uint32_t colour;
        float rotationRate;
    };
    const SunLook looks[2] = {{0xff0000ffu, 0.0f}, {0xff0080ffu, 0.1f}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(suns[i]->objectUID, -1);
        EXPECT_EQ(suns[i]->color, looks[i].colour);
        EXPECT_EQ(suns[i]->rotationRate, looks[i].rotationRate);
        EXPECT_EQ(suns[i]->phaseSpeed, 1.0);
        EXPECT_EQ(suns[i]->position.x, 0.0f);
        EXPECT_EQ(suns[i]->position.y, 720.0f);
    }
    expectSunScale(suns, 0, 0, 0, 0);
    EXPECT_EQ(serverWave->state, 1);
    EXPECT_EQ(clientWave->state, 1);
    EXPECT_TRUE(wave.inLockStep(true, false));

    // A second and a bit into play: full size; no cob shot, nothing ends.
    for (int i = 0; i < 400 && wave.serverController()->state != GC_PLAY; ++i) stepCornPlay(wave, 1);
    stepCornPlay(wave, 60);
    expectSunScale(suns, 8, 4, 1, 0);
    EXPECT_EQ(serverWave->state, 1);
    wave.onServer([&] { EXPECT_FALSE(serverWave->isFinished()); });

    // Every cob popped: the sunset on both peers, the sun halfway down half
    // a second in, gone once the wave is over a second after it began.
    ASSERT_TRUE(popUntilState(wave, 2));
    EXPECT_EQ(clientWave->state, 2);
    EXPECT_EQ(wave.serverController()->getLayer(LAYER_ENEMIES)->firstChild, nullptr);
    EXPECT_TRUE(wave.inLockStep(true, false));
    wave.onServer([&] { EXPECT_FALSE(serverWave->isFinished()); });
    stepCornPlay(wave, 25);
    expectSunScale(suns, 6, 3, 0.75f, 0.2f);
    int frames = 0;
    while (serverWave->state == 2 && frames < 200) {
        stepCornPlay(wave, 1);
        ++frames;
    }
    EXPECT_EQ(serverWave->state, 3);
    EXPECT_NEAR((25 + frames) * GameRig::FRAME, 1.0, 0.041);
    stepCornPlay(wave, 1);
    EXPECT_EQ(clientWave->state, 3);
    expectSunScale(suns, 0, 0, 0, 0);
    ASSERT_TRUE(wave.playUntilEnd(false, 50));
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveCornSun, TheHarnessPopsEveryCobAsItsHeatDoes) {
    WaveHarness wave(17);
    ASSERT_TRUE(wave.build());
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_EQ(wave.kills, 12);
    EXPECT_EQ(wave.serverWave()->state, 3);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveCornSun, AClientJoiningWhileTheCobsPlayBuildsItsOwnSunAtFullSize) {
    WaveHarness wave(17);
    ASSERT_TRUE(wave.build());
    for (int i = 0; i < 400 && wave.serverController()->state != GC_PLAY; ++i) stepCornPlay(wave, 1);
    stepCornPlay(wave, 75);
    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    GameController* lateController = GameRig::controllerOf(late);
    auto* copy = dynamic_cast<WaveCornSun*>(lateController->getCurrentWave());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->state, 1);
    EXPECT_NEAR(copy->timeInState, wave.serverWave()->timeInState, 0.01);
    const std::vector<GodCorona*> suns = sunsIn(lateController);
    ASSERT_EQ(suns.size(), 2u);
    EXPECT_EQ(copy->pCorona1.get(), suns[0]);
    expectSunScale(suns, 8, 4, 1, 0);
    // The server's further copies build no more.
    stepCornPlay(wave, 10);
    EXPECT_EQ(sunsIn(lateController).size(), 2u);
    EXPECT_EQ(sunsIn(wave.serverController()).size(), 0u);
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_EQ(copy->state, 3);
    EXPECT_EQ(late->exitReason, NetRole::EXIT_NONE);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// The suns belong to the front effects layer of the peer that shows them:
// whichever of the wave and its suns goes first, nothing points at freed
// memory (AddressSanitizer) and nothing is left over (LeakSanitizer).
TEST(WaveCornSunSuns, OnlyAPresentingClientBuildsThemAndNeitherOrderOfDeletionDangles) {
    struct Case {
        const char* name;
        bool bServer;
        bool bSecondaryClient;
        // The layer deletes its children before the wave goes.
        bool bLayerFirst;
        size_t built;
    };
    const Case cases[] = {
        {"server", true, false, false, 0},
        {"second local player's client", false, true, false, 0},
        {"client, wave deleted first", false, false, false, 2},
        {"client, suns deleted first", false, false, true, 2},
    };
    GameRig rig;
    rig.addDataSetStubs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetRole* role = c.bServer ? static_cast<NetRole*>(rig.server) : rig.client;
        OqaBase* front = GameRig::controllerOf(role)->getLayer(LAYER_EFFECTS_FRONT);
        const size_t before = front->getChildCount();
        role->bSecondaryClient = c.bSecondaryClient;
        RolePair::as(role, [&] {
            auto* wave = new WaveCornSun();
            wave->netPostReplicate();
            // Another copy of the wave from the server builds no more.
            wave->netPostReplicate();
            EXPECT_EQ(front->getChildCount() - before, c.built);
            wave->state = 1;
            wave->timeInState = 2.0;
            wave->tick(0.0, 0.02);
            for (GodCorona* sun : {wave->pCorona1.get(), wave->pCorona2.get()}) {
                if (!sun) continue;
                EXPECT_EQ(sun->postScale.x, 8.0f);
                EXPECT_EQ(sun->postScale.y, 4.0f);
                EXPECT_EQ(sun->postScale.z, 1.0f);
            }
            if (c.bLayerFirst) {
                front->destroyChildren();
                EXPECT_EQ(wave->pCorona1.get(), nullptr);
                EXPECT_EQ(wave->pCorona2.get(), nullptr);
                wave->tick(0.0, 0.02);
            }
            delete wave;
            front->tick(0.0, 0.02);
        });
        role->bSecondaryClient = false;
        EXPECT_EQ(front->getChildCount(), c.bLayerFirst ? 0u : before);
    }
}

TEST(WaveCornSunFromAHost, AStageOutsideTheTableEndsTheClientsGame) {
    const HostSentWave::StageCase cases[] = {
        {"copy in state 1", 1, 1, 0.5, HostSentWave::NONE_SENT, false},
        {"copy in state 3", 3, 3, 0.0, HostSentWave::NONE_SENT, false},
        {"copy in state 7", 7, 7, 0.0, HostSentWave::NONE_SENT, true},
        {"copy in state -1", -1, -1, 0.0, HostSentWave::NONE_SENT, true},
        {"copy heading to 4", 2, 4, 0.0, HostSentWave::NONE_SENT, true},
        {"change to 3", 0, 0, 0.0, 3, false},
        {"change to 7", 0, 0, 0.0, 7, true},
        {"change to -1", 0, 0, 0.0, -1, true},
    };
    for (const HostSentWave::StageCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostSentWave rig;
        ASSERT_TRUE(rig.create(17, 0xf28ed9dbu));
        rig.sendStage(c);
    }
}

// A host's time in state that is no usable number spoils the copy.
TEST(WaveCornSunFromAHost, AStateCopyWhoseTimeIsNoUsableNumberIsMalformed) {
    GameRig rig(GameRig::joinByHand());
    for (bool bNaN : {false, true}) {
        SCOPED_TRACE(bNaN);
        WaveCornSun sent;
        sent.state = 2;
        sent.stateGoto = 3;
        sent.timeInState = 0.5;
        std::unique_ptr<Packet> in = HostSentWave::stateCopy(sent, bNaN);
        WaveCornSun copy;
        copy.netSerializeState(*in);
        EXPECT_EQ(in->hasError(), bNaN);
        EXPECT_EQ(copy.state, bNaN ? 0 : 2);
        EXPECT_EQ(copy.stateGoto, bNaN ? 0 : 3);
    }
}
