// The bubble chain wave (index 67) played in the wave harness: twelve
// wanderers enter from above at drawn places, every one but the last chick
// under a bubble that bursts with the next member of the chain or with the
// member it covers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetRootObject.h"
#include "game/controller/GameController.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/waves/Wave.h"
#include "support/HostSentWave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

struct Chain {
    std::vector<Enemy*> members;
    std::vector<BubbleShield*> bubbles;
};

Chain findChain(GameController* gc) {
    Chain c;
    for (OqaBase* child : WaveTree::children(gc->getLayer(LAYER_ENEMIES))) {
        if (auto* b = dynamic_cast<BubbleShield*>(child)) {
            c.bubbles.push_back(b);
        } else if (auto* e = dynamic_cast<Enemy*>(child)) {
            c.members.push_back(e);
        }
    }
    return c;
}

void chainKill(WaveHarness& wave, Enemy* enemy) {
    wave.onServer([&] { enemy->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
}

}  // namespace

// Draws from the shared generator, on any peer.
int gChainDraws = 0;
bool (*gChainSavedCheck)() = nullptr;
bool countChainDraw() {
    ++gChainDraws;
    return gChainSavedCheck();
}

TEST(WaveBubbleChain, BuildsTwelveWanderersAndElevenBubblesEachOverTheMemberBefore) {
    WaveHarness wave(67);
    ASSERT_TRUE(wave.build());
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_e293ad02", 3},
                                                          {"_d688ca5d", 3},
                                                          {"_1fba92f5", 3},
                                                          {"_04f73d02", 3},
                                                          {"_897cf225", 11}}));
    const Wave* w = wave.serverWave();
    EXPECT_EQ(w->getRuntimeClass()->classID, 0x8421ef62u);
    EXPECT_EQ(w->introLine2, 1475);
    EXPECT_FALSE(w->bCleanSweep);
    // The start places, the same on both peers.
    std::vector<float> xs;
    for (Enemy* m : findChain(wave.serverController()).members)
        if (const auto* jump = WaveTree::command<NavStatic>(m->navigator.get())) xs.push_back(jump->targetPosition.x);
    ASSERT_EQ(xs.size(), 12u);
    struct Member {
        const char* kind;
        int32_t style, frame, face;
        float size;
    };
    const Member kMembers[12] = {
        {"saucer", 0, 0, 0, 50},  {"saucer", 0, 0, 0, 50},  {"saucer", 0, 0, 0, 50},
        {"pilot", 1, 32, 1, 40},  {"pilot", 1, 32, 1, 40},  {"pilot", 1, 32, 1, 40},
        {"chicken", 0, 24, 0, 40}, {"chicken", 0, 24, 0, 40}, {"chicken", 0, 24, 0, 40},
        {"chick", 0, 0, 0, 30},   {"chick", 0, 0, 0, 30},   {"chick", 0, 0, 0, 30},
    };
    for (GameController* gc : {wave.serverController(), wave.clientController()}) {
        const Chain c = findChain(gc);
        ASSERT_EQ(c.members.size(), 12u);
        ASSERT_EQ(c.bubbles.size(), 11u);
        for (size_t i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            Enemy* m = c.members[i];
            const std::string kind = kMembers[i].kind;
            const auto* chicken = dynamic_cast<const Razizor*>(m);
            if (kind == "saucer") {
                ASSERT_NE(dynamic_cast<UfoSaucerRazizor*>(m), nullptr);
                EXPECT_EQ(m->navigator->orientation, 2);
            } else if (kind == "pilot") {
                ASSERT_NE(dynamic_cast<RazizorPilot*>(m), nullptr);
            } else if (kind == "chicken") {
                ASSERT_NE(chicken, nullptr);
                EXPECT_EQ(m->getRuntimeClass()->classID, 0x1fba92f5u);
            } else {
                ASSERT_NE(dynamic_cast<Chick*>(m), nullptr);
            }
            if (chicken) {
                EXPECT_EQ(chicken->bodyStyle, kMembers[i].style);
                EXPECT_EQ(chicken->bodyFrame, kMembers[i].frame);
                EXPECT_EQ(chicken->faceStyle, kMembers[i].face);
                EXPECT_EQ(chicken->lookMode, 2);
            }
            EXPECT_EQ(m->navigator->loopMode, 2);
            const auto* jump = WaveTree::command<NavStatic>(m->navigator.get());
            ASSERT_NE(jump, nullptr);
            EXPECT_EQ(jump->targetPosition.x, xs[i]);
            EXPECT_GE(xs[i], -400.0f);
            EXPECT_LT(xs[i], 400.0f);
            EXPECT_EQ(jump->targetPosition.y, 288.0f);
            EXPECT_EQ(jump->targetAngle, 0.0f);
            const auto* wander = WaveTree::command<NavGotoBezierCustom>(m->navigator.get());
            ASSERT_NE(wander, nullptr);
            EXPECT_FALSE(wander->bTimeBased);
            EXPECT_EQ(wander->speed, 100.0f);
            EXPECT_EQ(wander->targetBoxA[0], -0.9f);
            EXPECT_EQ(wander->targetBoxA[1], 0.9f);
            EXPECT_EQ(wander->targetBoxB[0], 0.9f);
            EXPECT_EQ(wander->targetBoxB[1], -0.6f);
            EXPECT_EQ(wander->tangentLength, 200.0f);
            if (i == 11) continue;
            // Bubble i covers member i and bursts with member i + 1.
            const BubbleShield* b = c.bubbles[i];
            EXPECT_EQ(b->boundObject.get(), c.members[i + 1]);
            EXPECT_EQ(b->partnerObject.get(), m);
            // The bubble's scale follows the member's size value (50, 40, 30).
            EXPECT_FLOAT_EQ(b->size / c.bubbles[0]->size, kMembers[i].size / 50.0f);
            EXPECT_EQ(b->shownTime, 999.0);
            EXPECT_EQ(b->poppedTime, 1.0);
            const auto* ride = WaveTree::command<NavStatic>(b->navigator.get());
            ASSERT_NE(ride, nullptr);
            EXPECT_EQ(ride->targetPosition.x, 0.0f);
            EXPECT_EQ(ride->targetPosition.y, 0.0f);
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Killing the chain from its bare end bursts one bubble at a time, down to
// the first saucer's; a member killed out of turn takes its own bubble and
// the one it holds up.
TEST(WaveBubbleChain, KillingAMemberBurstsTheBubbleBeforeItAndItsOwn) {
    struct Case {
        const char* name;
        std::vector<int> order;
        // Bubbles left (by the member they cover) after each kill.
        std::vector<std::vector<int>> left;
    };
    const Case cases[] = {
        {"from the bare end",
         {11, 10, 9, 1, 0},
         {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6, 7},
          {2, 3, 4, 5, 6, 7}}},
        {"member 5 out of turn", {5}, {{0, 1, 2, 3, 6, 7, 8, 9, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveHarness wave(67);
        ASSERT_TRUE(wave.build());
        const Chain built = findChain(wave.serverController());
        ASSERT_EQ(built.bubbles.size(), 11u);
        std::vector<int32_t> bubbleUids;
        for (BubbleShield* b : built.bubbles) bubbleUids.push_back(b->objectUID);
        wave.step(50);
        for (size_t k = 0; k < c.order.size(); ++k) {
            SCOPED_TRACE(c.order[k]);
            chainKill(wave, built.members[static_cast<size_t>(c.order[k])]);
            wave.step(3);
            std::vector<int> left;
            for (int i = 0; i < 11; ++i)
                if (GameRig::twin<BubbleShield>(wave.server, bubbleUids[static_cast<size_t>(i)])) left.push_back(i);
            EXPECT_EQ(left, c.left[k]);
        }
        ASSERT_TRUE(wave.killUntilEnd());
        EXPECT_FALSE(wave.bCleanSweepPaid);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
        EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
    }
}

// The build alone, as a host's record reaches a client: the script's one x
// draw per member, and each of the six chickens' own two (its coin chance and
// flap phase) as it is set up.
TEST(WaveBubbleChain, TheBuildDrawsTwelveNumbersOfItsOwn) {
    HostSentWave rig;
    ASSERT_TRUE(rig.make(67, 0x8421ef62u));
    rig.queueRecords({}, 1);
    gChainSavedCheck = NetRandom::drawAllowed;
    NetRandom::drawAllowed = countChainDraw;
    gChainDraws = 0;
    const bool bDelivered = rig.deliverToClient();
    NetRandom::drawAllowed = gChainSavedCheck;
    EXPECT_TRUE(bDelivered);
    EXPECT_EQ(gChainDraws, 12 + 6 * 2);
    const Chain c = findChain(rig.clientController());
    EXPECT_EQ(c.members.size(), 12u);
    EXPECT_EQ(c.bubbles.size(), 11u);
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
}
