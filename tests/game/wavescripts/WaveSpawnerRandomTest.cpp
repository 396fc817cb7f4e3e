// The wandering portal at index 23: one portal wanders the field and drops
// 32 visitors in bursts of three: chickens and chicks that fly to a random
// point and stay, and every eighth a chick saucer that keeps roaming.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/GroupSpawner.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerWreck.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "support/WanderTargets.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Plays wave 23, a single roaming portal with 32 visitors, in four tests: the settings after the
// build, the release times and flight targets, a saucer shot down, and the end of the wave. Each
// test builds, then calls findWanderingPortal once and keeps the visitor pointers, whose order is
// the order of release. Entry i of kVisitorKinds tells what visitor i must be and whether it
// settles or roams on. The last test shoots whatever collectWanderingBlockers finds after each
// step, until the controller reaches the wave's end.
struct WanderingPortal {
    GroupSpawner* portal = nullptr;
    std::vector<Enemy*> visitors;
};

// Expects exactly one portal on the enemy layer; otherwise the result stays empty, and the callers
// assert on the portal or on 32 visitors. A member that is no Enemy keeps its slot as null, so
// that index i still matches kVisitorKinds[i].
WanderingPortal findWanderingPortal(GameController* gc) {
    WanderingPortal b;
    const auto portals = WaveTree::childrenOf<GroupSpawner>(gc->getLayer(LAYER_ENEMIES));
    if (portals.size() != 1) return b;
    b.portal = portals[0];
    for (OqaBase* m : WaveTree::members(b.portal, b.portal->pReserve.get()))
        b.visitors.push_back(dynamic_cast<Enemy*>(m));
    return b;
}

// Kinds by visitor: chicken, chick, ... every eighth a saucer.
enum VisitorKind { VISITOR_CHICKEN, VISITOR_CHICK, VISITOR_SAUCER };
// Even places are chickens, places 7, 15, 23 and 31 saucers and the other odd places chicks, which
// makes 16, 4 and 12.
constexpr VisitorKind kVisitorKinds[32] = {
    VISITOR_CHICKEN, VISITOR_CHICK, VISITOR_CHICKEN, VISITOR_CHICK, VISITOR_CHICKEN, VISITOR_CHICK, VISITOR_CHICKEN, VISITOR_SAUCER, VISITOR_CHICKEN, VISITOR_CHICK, VISITOR_CHICKEN,
    VISITOR_CHICK,   VISITOR_CHICKEN, VISITOR_CHICK, VISITOR_CHICKEN, VISITOR_SAUCER, VISITOR_CHICKEN, VISITOR_CHICK, VISITOR_CHICKEN, VISITOR_CHICK, VISITOR_CHICKEN, VISITOR_CHICK,
    VISITOR_CHICKEN, VISITOR_SAUCER, VISITOR_CHICKEN, VISITOR_CHICK, VISITOR_CHICKEN, VISITOR_CHICK, VISITOR_CHICKEN, VISITOR_CHICK, VISITOR_CHICKEN, VISITOR_SAUCER,
};

// The server's live enemies that hold the wave open, the portal's released
// members included.
void collectWanderingBlockers(OqaBase* parent, std::vector<Enemy*>* out) {
    // Released visitors are children of the portal and not of the layer, so the search has to
    // descend into it. Enemies already asked to go are skipped, or the caller would shoot and
    // count them twice.
    for (OqaBase* child : WaveTree::children(parent)) {
        auto* enemy = dynamic_cast<Enemy*>(child);
        if (!enemy || enemy->bDestroyRequested) continue;
        // The portal is searched but never listed itself, so the caller does not shoot it.
        if (dynamic_cast<GroupSpawner*>(enemy)) {
            collectWanderingBlockers(enemy, out);
            continue;
        }
        if (enemy->bBlocksWaveEnd && !enemy->bInactive) out->push_back(enemy);
    }
}

}  // namespace

TEST(WaveSpawnerRandom, BuildsOnePortalWithThirtyTwoVisitorsOfTheirKindsAndFlights) {
    WaveHarness wave(23);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0x0c067eb4u);
    EXPECT_FALSE(w->bCleanSweep);
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_528b366d", 1}}));
    const WanderingPortal b = findWanderingPortal(wave.serverController());
    ASSERT_NE(b.portal, nullptr);
    EXPECT_TRUE(b.portal->bLeavesAtWaveEnd);
    EXPECT_EQ(b.portal->batchesPerCycle, 3);
    // One visitor per batch and three batches per cycle: single visitors 0.25 s apart, then a
    // pause of 1 s.
    EXPECT_EQ(b.portal->batchCount, 1);
    EXPECT_EQ(b.portal->pauseDelay, 1.0);
    EXPECT_EQ(b.portal->separationDelay, 0.25);
    // Far above the 32 visitors, so the releases never have to wait for a kill.
    EXPECT_EQ(b.portal->maxActive, 999);
    const Navigator* own = b.portal->navigator.get();
    EXPECT_EQ(own->loopMode, 2);
    // Centred, 15 % of the half-height above the top edge, facing down.
    const auto* jump = dynamic_cast<const NavStatic*>(own->previousCommand.get());
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->targetPosition.x, 0.0f);
    // With a half-height of 240 this is 240 * 1.15 = 276.
    EXPECT_EQ(jump->targetPosition.y, 276.0f);
    EXPECT_FLOAT_EQ(jump->targetAngle, -1.5707964f);
    const NavGotoBezierCustom* wander = WaveTree::command<NavGotoBezierCustom>(own);
    ASSERT_NE(wander, nullptr);
    EXPECT_FALSE(wander->bTimeBased);
    EXPECT_EQ(wander->speed, 100.0f);
    // Box corners are fractions of the half field, 400 by 240: A is the top left at (-360, 216)
    // and B the bottom right at (360, -216).
    EXPECT_EQ(wander->targetBoxA[0], -0.9f);
    EXPECT_EQ(wander->targetBoxA[1], 0.9f);
    EXPECT_EQ(wander->targetBoxB[0], 0.9f);
    EXPECT_EQ(wander->targetBoxB[1], -0.9f);
    EXPECT_EQ(wander->tangentLength, 200.0f);
    ASSERT_EQ(b.visitors.size(), 32u);
    int counts[3] = {};
    std::set<int32_t> frames;
    for (size_t i = 0; i < 32; ++i) {
        SCOPED_TRACE(testing::Message() << "visitor " << i);
        Enemy* e = b.visitors[i];
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->navigator->orientation, 0);
        // Indexed by VisitorKind, so the order here must follow the enum.
        const uint32_t classIDs[3] = {0x1fba92f5u, 0x04f73d02u, 0x52b86fcfu};
        EXPECT_EQ(e->getRuntimeClass()->classID, classIDs[kVisitorKinds[i]]);
        ++counts[kVisitorKinds[i]];
        // Loop mode 2 goes with roaming: saucers start another flight after each one, as the
        // portal does, while mode 0 ends with the first flight.
        EXPECT_EQ(e->navigator->loopMode, kVisitorKinds[i] == VISITOR_SAUCER ? 2 : 0);
        if (kVisitorKinds[i] == VISITOR_CHICKEN) {
            const auto* r = dynamic_cast<const Razizor*>(e);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->bodyStyle, 0);
            EXPECT_GE(r->bodyFrame, 0);
            EXPECT_LT(r->bodyFrame, 48);
            EXPECT_EQ(r->lookMode, 2);
            frames.insert(r->bodyFrame);
            // The same frame on the client.
            const auto* copy = wave.twinOnClient(r);
            // The frame is random, so a client that drew its own would differ from the server
            // here.
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->bodyFrame, r->bodyFrame);
        }
        const NavGotoBezierCustom* flight = WaveTree::command<NavGotoBezierCustom>(e->navigator.get());
        ASSERT_NE(flight, nullptr);
        EXPECT_FALSE(flight->bTimeBased);
        EXPECT_EQ(flight->speed, 100.0f);
        EXPECT_EQ(flight->targetBoxA[0], -0.9f);
        EXPECT_EQ(flight->targetBoxA[1], 0.9f);
        EXPECT_EQ(flight->targetBoxB[0], 0.9f);
        // The one difference from the portal's box: -0.5 * 240 = -120 keeps the visitors' targets
        // higher up.
        EXPECT_EQ(flight->targetBoxB[1], -0.5f);
        EXPECT_EQ(flight->tangentLength, 200.0f);
    }
    EXPECT_EQ(counts[VISITOR_CHICKEN], 16);
    EXPECT_EQ(counts[VISITOR_CHICK], 12);
    EXPECT_EQ(counts[VISITOR_SAUCER], 4);
    // Drawn frames, not one for all.
    EXPECT_GT(frames.size(), 1u);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Samples the server once a frame for 20 s without shooting anything, then checks the release
// times, the starting places, the targets and finally who has come to rest.
TEST(WaveSpawnerRandom, ReleasesInBurstsOfThreeFromThePortalToTargetsAboveTheLowestQuarter) {
    WaveHarness wave(23);
    ASSERT_TRUE(wave.build());
    const WanderingPortal b = findWanderingPortal(wave.serverController());
    ASSERT_EQ(b.visitors.size(), 32u);
    std::vector<int> out(32, -1);
    std::vector<Vector> portalAt(32), startAt(32);
    WanderTargets visitorTargets, portalTargets;
    // Counting from 1 makes frame * FRAME the time after the step, and 1000 frames reach past the
    // last release at 18.25 s.
    for (int frame = 1; frame <= 1000; ++frame) {
        WaveHarness::shelterShips(wave.serverController());
        // Taken before the step because a visitor starts from there. At 100 units a second the
        // portal moves about 2 units a frame, far more than the 0.3 allowed below.
        const Vector before = b.portal->navigator->position;
        wave.step();
        for (size_t i = 0; i < 32; ++i) {
            const Enemy* e = b.visitors[i];
            if (out[i] < 0 && e->getParentObject() == b.portal) {
                out[i] = frame;
                portalAt[i] = before;
                const auto* hatch = dynamic_cast<const NavStatic*>(e->navigator->previousCommand.get());
                // A visitor without a start command gets a place that is sure to fail the
                // comparison with the portal's.
                startAt[i] = hatch ? hatch->targetPosition : Vector(1e9f, 1e9f, 0.0f);
            }
            const auto* leg = dynamic_cast<const NavGotoBezierCustom*>(e->navigator->currentCommand.get());
            // Knot 1, the end of the leg, exists only once the path has a segment.
            if (leg && leg->path.getSegmentCount() >= 1) {
                Vector end, arm;
                leg->path.getKnot(1, &end, &arm);
                visitorTargets.insert({end.x, end.y});
            }
        }
        const auto* wander = dynamic_cast<const NavGotoBezierCustom*>(b.portal->navigator->currentCommand.get());
        if (wander && wander->path.getSegmentCount() >= 1) {
            Vector end, arm;
            wander->path.getKnot(1, &end, &arm);
            portalTargets.insert({end.x, end.y});
        }
    }
    // Releases at 3.0, 3.25, 3.5, 4.5, 4.75, 5.0, 6.0 ... 18.25 s: each
    // countdown restarts at its release without the frame's overshoot, so
    // every wait ends on the first whole frame past it (up to a frame late).
    const double waits[3] = {1.0, 0.25, 0.25};
    for (size_t i = 0; i < 32; ++i) {
        SCOPED_TRACE(testing::Message() << "visitor " << i);
        ASSERT_GE(out[i], 0);
        // A visitor whose index divides by three opens a new burst: visitor 3 waits 1 s, from 3.5
        // to 4.5 s, and visitors 4 and 5 wait 0.25 s each.
        const double wait = i == 0 ? 3.0 : waits[i % 3];
        const double waited = (out[i] - (i == 0 ? 0 : out[i - 1])) * GameRig::FRAME;
        // 0.25 s is 12.5 frames, so such a wait takes 13 frames or 0.26 s; the margin is one frame
        // either way.
        EXPECT_GE(waited, wait - 0.021);
        EXPECT_LE(waited, wait + 0.021);
        // From where the portal stood (the place travels in half floats).
        EXPECT_NEAR(startAt[i].x, portalAt[i].x, 0.3f);
        EXPECT_NEAR(startAt[i].y, portalAt[i].y, 0.3f);
    }
    // The last leaves 18.25 s in, give or take a frame per release.
    EXPECT_GE(out[31] * GameRig::FRAME, 18.25 - 0.021);
    // The first wait of 3 s, ten pauses of 1 s and 21 gaps of 0.25 s make 18.25 s. Delays add up
    // over the releases, so the upper margin is a frame for each of the 32.
    EXPECT_LE(out[31] * GameRig::FRAME, 18.25 + 32 * 0.021);
    // Visitors never aim below a quarter of the field from the bottom; the
    // portal roams the central 90 %.
    EXPECT_GE(visitorTargets.size(), 32u);
    // The field reaches from -240 to 240, so a quarter of its height up from the bottom is -240 +
    // 120 = -120.
    expectWanderTargetsWithin(visitorTargets, -360.0f, 360.0f, -120.0f, 216.0f);
    EXPECT_GE(portalTargets.size(), 3u);
    expectWanderTargetsWithin(portalTargets, -360.0f, 360.0f, -216.0f, 216.0f);
    // Chickens and chicks that arrived stay there; saucers keep roaming.
    std::vector<Vector> at(32);
    std::vector<bool> arrived(32, false);
    int settled = 0;
    for (size_t i = 0; i < 32; ++i) {
        at[i] = b.visitors[i]->navigator->position;
        // No current command left means the one flight is over. Visitors still under way count as
        // not arrived and are not checked for movement below.
        arrived[i] = kVisitorKinds[i] != VISITOR_SAUCER && !b.visitors[i]->navigator->currentCommand.get();
        settled += arrived[i] ? 1 : 0;
    }
    EXPECT_GE(settled, 10);
    wave.step(50);
    for (size_t i = 0; i < 32; ++i) {
        SCOPED_TRACE(testing::Message() << "visitor " << i);
        const Vector later = b.visitors[i]->navigator->position;
        if (kVisitorKinds[i] == VISITOR_SAUCER) {
            // In the 50 frames, one second, a saucer flies about 100 units; half of that leaves
            // room for a curved path.
            EXPECT_GT(std::abs(later.x - at[i].x) + std::abs(later.y - at[i].y), 50.0f);
        } else if (arrived[i]) {
            // Exact equality holds because nothing moves a visitor whose commands have run out.
            EXPECT_EQ(later.x, at[i].x);
            EXPECT_EQ(later.y, at[i].y);
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Uses visitor 7, the first saucer, and compares the enemy layer just before and just after the
// shot.
TEST(WaveSpawnerRandom, ASaucerShotDownLeavesAWreckAndFreesAChickThatBlocksTheEnd) {
    WaveHarness wave(23);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    const WanderingPortal b = findWanderingPortal(gc);
    ASSERT_EQ(b.visitors.size(), 32u);
    auto* saucer = dynamic_cast<UfoSaucerChick*>(b.visitors[7]);
    ASSERT_NE(saucer, nullptr);
    // Visitor 7 is due at 6.25 s, about frame 313, so 400 frames leave room for the delays of the
    // releases before it.
    for (int i = 0; i < 400 && saucer->getParentObject() != b.portal; ++i) {
        WaveHarness::shelterShips(gc);
        wave.step();
    }
    ASSERT_EQ(saucer->getParentObject(), b.portal);
    wave.step(10);
    // Counted beforehand so that the check below finds exactly one chick more on the layer,
    // whatever was there already.
    const size_t chicksBefore = WaveTree::childrenOf<Chick>(gc->getLayer(LAYER_ENEMIES)).size();
    wave.onServer([&] { saucer->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
    wave.step(2);
    const OqaBase* layer = gc->getLayer(LAYER_ENEMIES);
    EXPECT_EQ(WaveTree::childrenOf<UfoSaucerWreck>(layer).size(), 1u);
    const auto chicks = WaveTree::childrenOf<Chick>(layer);
    ASSERT_EQ(chicks.size(), chicksBefore + 1);
    // The freed chick is in no group and holds the wave open.
    EXPECT_TRUE(chicks.back()->bBlocksWaveEnd);
    EXPECT_FALSE(chicks.back()->bLeavesAtWaveEnd);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Shoots every blocker in the frame it is found, so that the wave's end depends only on the
// releases and on what the shot saucers leave behind.
TEST(WaveSpawnerRandom, ThePortalVanishesTwoSecondsAfterTheLastOfFortyBlockersIsShot) {
    WaveHarness wave(23);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    const WanderingPortal b = findWanderingPortal(gc);
    ASSERT_NE(b.portal, nullptr);
    // The portal is looked up by its UID later, since its pointer must not be used once the portal
    // is gone.
    const int32_t portalUid = b.portal->objectUID;
    int kills = 0, lastKill = -1, portalGone = -1;
    for (int frame = 1; frame <= 1500 && gc->state < GC_WAVEEND; ++frame) {
        WaveHarness::shelterShips(gc);
        wave.step();
        std::vector<Enemy*> live;
        // The list is complete before the first shot, so no kill changes the tree while it is
        // being walked. Wrecks and freed chicks that a kill brings out are picked up in a later
        // frame.
        collectWanderingBlockers(gc->getLayer(LAYER_ENEMIES), &live);
        if (!live.empty()) {
            wave.onServer([&] {
                for (Enemy* e : live) e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
            });
            kills += static_cast<int>(live.size());
            lastKill = frame;
        }
        // Keeps the first frame in which the server no longer finds the portal.
        if (portalGone < 0 && !GameRig::twin<GroupSpawner>(wave.server, portalUid)) portalGone = frame;
    }
    // 16 chickens, 12 chicks, 4 saucers, their 4 wrecks and 4 freed chicks.
    EXPECT_EQ(kills, 40);
    ASSERT_GE(lastKill, 0);
    ASSERT_GE(portalGone, 0);
    // The last visitor leaves at 18.25 s; 2 s after the last kill the portal goes.
    EXPECT_GT(lastKill * GameRig::FRAME, 18.25);
    // The margin of 0.1 s is five frames.
    EXPECT_NEAR((portalGone - lastKill) * GameRig::FRAME, 2.0, 0.1);
    EXPECT_EQ(gc->state, GC_WAVEEND);
    // A few more frames before both peers must be empty, the client as well as the server.
    wave.step(3);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
}
