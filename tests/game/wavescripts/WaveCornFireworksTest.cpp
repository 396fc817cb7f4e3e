// The corn fireworks wave played in the wave harness: the intro turns the
// scroll down and rings the bottom as a danger zone on clients; twelve
// fireworks wait in a release group, each with four shared draws for its
// target, start and size, and a 4 s curve from below the bottom edge; one
// that reaches its target bursts into 32 popcorn pieces without points, one
// shot down pays its points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetRootObject.h"
#include "fx/RingQuad.h"
#include "game/collectibles/CollectiblePopcorn.h"
#include "game/controller/GameController.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/enemies/CornFirework.h"
#include "game/enemies/GroupDelay.h"
#include "game/framework/PlayerInfo.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/player/PlayerObject.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/GameRig.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Reads the wave's enemy tree on both peers and compares it with worked-out values. findFireworks
// gives the tests the release group and its members in creation order, and the replay of the
// shared draws depends on that order. The generator helpers let a test run or compare NetRandom
// copies of its own, while stepFireworks advances play with the ships sheltered. Trees are read
// only after the harness has been built or stepped, and changes to the server's game go through
// onServer.
struct FireworksBuilt {
    GroupDelay* release = nullptr;
    std::vector<CornFirework*> inOrder;
};

FireworksBuilt findFireworks(GameController* gc) {
    FireworksBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    // The size test comes first, so an empty layer never reaches top[0]. On any other shape
    // release stays null and inOrder empty, which callers must check before going on.
    if (top.size() != 1 || !(b.release = dynamic_cast<GroupDelay*>(top[0]))) return b;
    // The reserve is passed as well, so fireworks still waiting are listed along with those out. A
    // member of another class becomes a null entry and keeps its place in the count.
    for (OqaBase* m : WaveTree::members(b.release, b.release->pReserve.get()))
        b.inOrder.push_back(dynamic_cast<CornFirework*>(m));
    return b;
}

// Draws of the test's own generator, outside any role's check.
struct FireworkDrawsAllowed {
    // Initialised before the constructor body replaces the hook, so it holds the earlier check.
    // The destructor puts that back even when a failed ASSERT leaves the test early.
    bool (*saved)() = NetRandom::drawAllowed;
    FireworkDrawsAllowed() { NetRandom::drawAllowed = NetRandom::allowAlways; }
    ~FireworkDrawsAllowed() { NetRandom::drawAllowed = saved; }
};

bool sameGenerator(const NetRandom& a, const NetRandom& b) {
    // Both the index and the state words must match for two generators to stand at the same point
    // in the sequence.
    if (a.index != b.index) return false;
    for (int i = 0; i < NetRandom::stateWords; ++i)
        if (a.state[i] != b.state[i]) return false;
    return true;
}

void stepFireworks(WaveHarness& wave, int n) {
    for (int i = 0; i < n; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

}  // namespace

TEST(WaveCornFireworks, TheIntroTurnsTheScrollDownAndRingsTheBottomOnClients) {
    WaveHarness wave(47);
    GameController* gs = wave.serverController();
    wave.onServer([&] {
        gs->setWave(47);
        gs->gotoState(GC_WAVESETUP, 0);
    });
    wave.step(3);
    GameController* gc = wave.clientController();
    ASSERT_NE(gc, nullptr);
    for (GameController* peer : {gs, gc}) {
        ASSERT_NE(peer->getCurrentWave(), nullptr);
        EXPECT_EQ(peer->getCurrentWave()->scrollAngle, -1.5707964f);
        // The same direction, the turn taken the short way round.
        EXPECT_NEAR(std::remainder(peer->getScrollTargetAngle() + 1.5707964, 6.2831853), 0.0, 1e-5);
    }
    EXPECT_TRUE(WaveTree::childrenOf<DangerZoneStrip>(gs->getLayer(LAYER_EFFECTS_BACK)).empty());
    const std::vector<DangerZoneStrip*> rings = WaveTree::childrenOf<DangerZoneStrip>(gc->getLayer(LAYER_EFFECTS_BACK));
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->position.x, 0.0f);
    EXPECT_EQ(rings[0]->position.y, -480.0f);
    // The stripe's 16 units centred on the radius.
    EXPECT_FLOAT_EQ(rings[0]->ring()->vertexBuffer.data[0].x, 408.0f);
    EXPECT_FLOAT_EQ(rings[0]->ring()->vertexBuffer.data[1].x, 392.0f);
}

TEST(WaveCornFireworks, TwelveFireworksFromFortyEightDrawsRiseFromBelowToTargetsInTheUpperField) {
    WaveHarness wave(47);
    // Seeded before build, so the fireworks' draws come from a stream that can be replayed below
    // from the same number.
    wave.onServer([&] { wave.server->getRoot()->seedRandom(47); });
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    EXPECT_EQ(w->getRuntimeClass()->classID, 0x47620a41u);
    EXPECT_EQ(w->introLine2, 1482);
    EXPECT_FALSE(w->bCleanSweep);
    std::vector<CornFirework*> server;
    for (GameController* gc : {wave.serverController(), wave.clientController()}) {
        const FireworksBuilt b = findFireworks(gc);
        ASSERT_NE(b.release, nullptr);
        EXPECT_EQ(b.release->batchCount, 1);
        EXPECT_FALSE(b.release->bForceSpawnIfEmpty);
        EXPECT_EQ(b.release->separationDelayMin, 0.1);
        EXPECT_EQ(b.release->separationDelayMax, 3.0);
        ASSERT_EQ(b.inOrder.size(), 12u);
        for (size_t n = 0; n < 12; ++n) {
            SCOPED_TRACE(n);
            const CornFirework* f = b.inOrder[n];
            ASSERT_NE(f, nullptr);
            EXPECT_GE(f->targetPosition.x, -400.0f);
            EXPECT_LT(f->targetPosition.x, 400.0f);
            EXPECT_GE(f->targetPosition.y, -120.0f);
            EXPECT_LT(f->targetPosition.y, 240.0f);
            const NavGotoBezier* flight = WaveTree::command<NavGotoBezier>(f->navigator.get());
            ASSERT_NE(flight, nullptr);
            EXPECT_TRUE(flight->bTimeBased);
            // The curve's share flown per second: 1 / 0.25 gives the 4 s flight.
            EXPECT_EQ(flight->speed, 0.25f);
            ASSERT_EQ(flight->path.getSegmentCount(), 1);
            Vector at, control;
            flight->path.getKnot(0, &at, &control);
            EXPECT_GE(at.x, -400.0f);
            EXPECT_LT(at.x, 400.0f);
            EXPECT_EQ(at.y, -368.0f);
            // The control values are the same for every firework, so no draw goes into them.
            EXPECT_EQ(control.x, 0.0f);
            EXPECT_EQ(control.y, 240.0f);
            flight->path.getKnot(1, &at, &control);
            EXPECT_EQ(at.x, f->targetPosition.x);
            EXPECT_EQ(at.y, f->targetPosition.y);
            EXPECT_EQ(control.y, -240.0f);
            // Only the server's fireworks are kept for the replay; the client's have passed the
            // same range checks.
            if (gc == wave.serverController()) server.push_back(b.inOrder[n]);
        }
    }
    ASSERT_EQ(server.size(), 12u);
    // The same generator from the same seed: after the game flow's own
    // draws, four per firework in creation order and nothing between.
    FireworkDrawsAllowed anyDraw;
    int matchedAt = -1;
    // How many draws the game flow takes first is not fixed here, so each offset is tried. Offset
    // 3 discards three draws and compares the next 48, numbers 4 to 51.
    for (int offset = 0; offset < 1000 && matchedAt < 0; ++offset) {
        NetRandom same;
        same.seed(47);
        for (int d = 0; d < offset; ++d) same.getF(1.0f);
        bool bAll = true;
        for (const CornFirework* f : server) {
            // Separate declarators are evaluated left to right, which fixes the order of the
            // draws. They are taken even after a mismatch.
            const float r1 = same.getF(1.0f), r2 = same.getF(1.0f), r3 = same.getF(1.0f), r4 = same.getF(1.0f);
            Vector start, control;
            WaveTree::command<NavGotoBezier>(f->navigator.get())->path.getKnot(0, &start, &control);
            // The fourth draw sets two sizes at once: r4 = 0.5 gives a scale of 0.825 and an
            // explosionSize of 45.
            bAll = bAll && f->targetPosition.x == -400.0f + r1 * 800.0f &&
                   f->targetPosition.y == -120.0f + r2 * 360.0f && start.x == -400.0f + r3 * 800.0f &&
                   f->scale.x == 0.65f + 0.35000002f * r4 && f->explosionSize == 30.0f + 30.0f * r4;
        }
        if (bAll) matchedAt = offset;
    }
    EXPECT_GE(matchedAt, 0);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveCornFireworks, AFireworkAtItsTargetBurstsIntoPopcornForNothingAndOneShotDownPays) {
    // Draws for which the popcorn counts below hold; they do not for every draw.
    WaveHarness wave(47, 2);
    ASSERT_TRUE(wave.build());
    GameController* gs = wave.serverController();
    GameController* gc = wave.clientController();
    const FireworksBuilt b = findFireworks(gs);
    ASSERT_EQ(b.inOrder.size(), 12u);
    CornFirework* first = b.inOrder[0];
    // The id and target are copied now because the object is gone after its burst.
    const int32_t firstUid = first->objectUID;
    const Vector target = first->targetPosition;
    const int32_t score = wave.serverScore();
    // Flown unshot: 4 s to its target, where it bursts on both peers. The
    // client's shared generator moves by the pieces' draws alone that frame.
    size_t popcorn = 0;
    int burstFrame = -1, drawsInBurst = -1;
    Vector lastSeen;
    for (int frame = 0; frame < 400 && burstFrame < 0; ++frame) {
        // Recorded before the step, so at the burst it holds the position of the frame before;
        // hence the tolerance of 2 units below.
        if (auto* live = GameRig::twin<CornFirework>(wave.server, firstUid)) lastSeen = live->position;
        const NetRandom before = wave.client->netRandom;
        stepFireworks(wave, 1);
        if (!wave.server->lookupObject(firstUid)) {
            burstFrame = frame;
            FireworkDrawsAllowed anyDraw;
            NetRandom copy = before;
            for (int n = 0; n <= 200 && drawsInBurst < 0; ++n) {
                // Compared before the copy advances, so n is the number of draws made in the
                // frame, with 0 for none. More than 200 leaves -1.
                if (sameGenerator(copy, wave.client->netRandom)) drawsInBurst = n;
                copy.next();
            }
        }
    }
    ASSERT_GE(burstFrame, 0);
    EXPECT_NEAR(burstFrame * GameRig::FRAME, 4.0, 0.1);
    EXPECT_NEAR(lastSeen.x, target.x, 2.0f);
    EXPECT_NEAR(lastSeen.y, target.y, 2.0f);
    // Three draws for each of the 32 pieces.
    EXPECT_EQ(drawsInBurst, 96);
    for (GameController* peer : {gs, gc}) {
        popcorn = WaveTree::childrenOf<CollectiblePopcorn>(peer->getLayer(LAYER_COLLECTIBLES)).size();
        EXPECT_EQ(popcorn, 32u);
    }
    EXPECT_EQ(GameRig::twin<CornFirework>(wave.client, firstUid), nullptr);
    EXPECT_EQ(wave.serverScore(), score);
    EXPECT_TRUE(wave.inLockStep(false, false));

    // The next one out, shot by the first player's ship: 6000 points.
    CornFirework* next = nullptr;
    for (int frame = 0; frame < 200 && !next; ++frame) {
        // The test against first must come before the call on f, since first no longer exists and
        // only its address may be compared. The loop does not stop at a match, so the last one out
        // in creation order is taken.
        for (CornFirework* f : b.inOrder)
            if (f != first && f->getParentObject() == b.release) next = f;
        if (!next) stepFireworks(wave, 1);
    }
    ASSERT_NE(next, nullptr);
    const auto* player = dynamic_cast<PlayerInfo*>(static_cast<OqaBase*>(wave.serverRoot()->playerInfoList->firstChild));
    ASSERT_NE(player, nullptr);
    PlayerObject* ship = player->pPlayerObject.get();
    ASSERT_NE(ship, nullptr);
    // The ship is passed along so that the kill counts for its player, and the damage is dealt in
    // the server's role.
    wave.onServer([&] { next->takeDamage(nullptr, ship, 100000, 0x40, false, nullptr, next->position); });
    stepFireworks(wave, 2);
    // Measured from the score before the first burst, so it also shows that nothing else paid in
    // between.
    EXPECT_EQ(wave.serverScore(), score + 6000);
    // The 32 pieces of the first burst are still there beside the 32 new ones.
    EXPECT_EQ(WaveTree::childrenOf<CollectiblePopcorn>(gc->getLayer(LAYER_COLLECTIBLES)).size(), 64u);
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
