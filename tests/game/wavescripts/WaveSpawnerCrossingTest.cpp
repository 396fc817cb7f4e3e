// The portal crossing at index 66: sixteen portals, one every 3 s, glide
// across the field alternately from right and left, each dropping a chick,
// two shells with pilots inside and a chick; a safe ring at the bottom in
// the intro.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupSpawner.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "support/WanderTargets.h"
#include "support/ReleasedSpawners.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Where the portal's glide starts: its jump, or the glide's own start once begun.
Vector glideStart(const GroupSpawner* portal) {
    // The jump is the previous command while the glide is running or about to run. If that command
    // is missing or of another type, the cast gives null and the glide's own start is used.
    const Navigator* nav = portal->navigator.get();
    if (const auto* jump = dynamic_cast<const NavStatic*>(nav->previousCommand.get())) return jump->targetPosition;
    const NavGotoPoint* glide = WaveTree::command<NavGotoPoint>(nav);
    // With no glide at all the result lies far outside the crossing rectangle, so onCrossingEdge
    // rejects it instead of mistaking it for a real start.
    return glide ? glide->startPoint : Vector(1e9f, 1e9f, 0.0f);
}

// The crossing rectangle: the 800 x 480 field grown by 70 on every side.
bool onCrossingEdge(const Vector& p) {
    // Half the field plus the margin gives 400 + 70 = 470 and 240 + 70 = 310. Both tests are
    // needed: (470, 900) is on the line of the right side but beyond the corner, and only the
    // inside test refuses it.
    const bool bInside = std::abs(p.x) <= 470.01f && std::abs(p.y) <= 310.01f;
    const bool bOnEdge = std::abs(std::abs(p.x) - 470.0f) < 0.01f || std::abs(std::abs(p.y) - 310.0f) < 0.01f;
    return bInside && bOnEdge;
}

}  // namespace

TEST(WaveSpawnerCrossing, BuildsSixteenPortalsOnTiltedLinesEachWithAChickTwoShellsAndAChick) {
    WaveHarness wave(66);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0x6fca529bu);
    EXPECT_FALSE(w->bCleanSweep);
    EXPECT_EQ(w->zoom, 1.0f);
    const ReleasedSpawners b = findReleasedSpawners(wave.serverController());
    ASSERT_NE(b.release, nullptr);
    EXPECT_EQ(b.release->batchCount, 1);
    EXPECT_FALSE(b.release->bForceSpawnIfEmpty);
    // Equal bounds leave nothing to draw, so the release interval is fixed at 3 s. With one portal
    // per batch, portal i is due 3i seconds after the first.
    EXPECT_EQ(b.release->separationDelayMin, 3.0);
    EXPECT_EQ(b.release->separationDelayMax, 3.0);
    ASSERT_EQ(b.spawners.size(), 16u);
    int chicks = 0, shells = 0, pilots = 0;
    std::set<int32_t> frames;
    for (size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(testing::Message() << "portal " << i);
        const GroupSpawner* s = b.spawners[i];
        EXPECT_EQ(s->batchesPerCycle, 1);
        EXPECT_EQ(s->batchCount, 1);
        // The pause is drawn per portal from half a second up to, but not including, one second.
        // The timing test therefore reads each portal's own value instead of assuming one.
        EXPECT_GE(s->pauseDelay, 0.5);
        EXPECT_LT(s->pauseDelay, 1.0);
        EXPECT_EQ(s->separationDelay, 1.0);
        // Portals still waiting in the release group keep their first delay.
        if (i > 0) {
            EXPECT_EQ(s->timeToNextBatch, 3.0);
        }
        const NavGotoPoint* glide = WaveTree::command<NavGotoPoint>(s->navigator.get());
        ASSERT_NE(glide, nullptr);
        EXPECT_FALSE(glide->bTimeBased);
        EXPECT_EQ(glide->speed, 100.0f);
        const Vector from = glideStart(s);
        const Vector to = glide->targetPoint;
        EXPECT_TRUE(onCrossingEdge(from)) << from.x << ", " << from.y;
        EXPECT_TRUE(onCrossingEdge(to)) << to.x << ", " << to.y;
        EXPECT_EQ(from.z, 0.0f);
        EXPECT_EQ(to.z, 0.0f);
        // Even portals from right to left, odd ones from left to right.
        if (i % 2 == 0) {
            EXPECT_GT(from.x, to.x);
        } else {
            EXPECT_LT(from.x, to.x);
        }
        // Tilted by at most 45 degrees, passing within 180 of the centre
        // through the upper half.
        const float dx = to.x - from.x, dy = to.y - from.y;
        // At 45 degrees the rise equals the run; the small factor only forgives float rounding at
        // that limit.
        EXPECT_LE(std::abs(dy), std::abs(dx) * 1.0001f);
        const float length = std::hypot(dx, dy);
        // The cross product of start and direction, divided by the length, is the signed distance
        // of the line from the centre. From (470, 100) to (-470, 100) it is 94000 / 940 = 100.
        const float distance = (from.x * dy - from.y * dx) / length;
        EXPECT_LE(std::abs(distance), 180.01f);
        // The fraction of the line at which it passes closest to the centre. For the same line it
        // is 441800 / 883600 = 0.5, and the height there, 100, must not be below the middle of the
        // field.
        const float along = -(from.x * dx + from.y * dy) / (length * length);
        EXPECT_GE(from.y + along * dy, -0.01f);
        ASSERT_EQ(b.members[i].size(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "member " << k);
            Enemy* e = b.members[i][k];
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->navigator->orientation, 0);
            if (k == 0 || k == 3) {
                EXPECT_EQ(e->getRuntimeClass()->classID, 0x04f73d02u);
                ++chicks;
                continue;
            }
            const auto* shell = dynamic_cast<const EggshellCoin*>(e);
            ASSERT_NE(shell, nullptr);
            EXPECT_EQ(shell->getRuntimeClass()->classID, 0xc7186ff0u);
            EXPECT_EQ(shell->coinType, 0);
            EXPECT_EQ(shell->scale.x, 0.8f);
            ++shells;
            const auto* pilot = dynamic_cast<const RazizorPilot*>(shell->content.get());
            ASSERT_NE(pilot, nullptr);
            // While it is carried, the pilot hangs in no layer; the shell's content pointer is the
            // way to reach it here. It gets a parent when the shell breaks.
            EXPECT_EQ(pilot->getParentObject(), nullptr);
            EXPECT_EQ(pilot->bodyStyle, 1);
            EXPECT_GE(pilot->bodyFrame, 0);
            EXPECT_LT(pilot->bodyFrame, 48);
            frames.insert(pilot->bodyFrame);
            EXPECT_EQ(pilot->faceStyle, 1);
            EXPECT_EQ(pilot->lookMode, 2);
            EXPECT_EQ(pilot->navigator->orientation, 1);
            EXPECT_EQ(pilot->navigator->loopMode, 2);
            const NavGotoBezierCustom* flight = WaveTree::command<NavGotoBezierCustom>(pilot->navigator.get());
            ASSERT_NE(flight, nullptr);
            EXPECT_FALSE(flight->bTimeBased);
            EXPECT_EQ(flight->speed, 100.0f);
            EXPECT_FALSE(flight->bAbsolute);
            // The two corners are fractions of the half field: -0.8 and 0.8 of 400 across, 0.8 and
            // -0.5 of 240 up and down. The box thus runs from -320 to 320 and from -120 to 192,
            // the limits the wander test uses.
            EXPECT_EQ(flight->targetBoxA[0], -0.8f);
            EXPECT_EQ(flight->targetBoxA[1], 0.8f);
            EXPECT_EQ(flight->targetBoxB[0], 0.8f);
            EXPECT_EQ(flight->targetBoxB[1], -0.5f);
            EXPECT_EQ(flight->tangentLength, 200.0f);
            ++pilots;
        }
    }
    EXPECT_EQ(chicks, 32);
    EXPECT_EQ(shells, 32);
    EXPECT_EQ(pilots, 32);
    // Drawn frames, not one for all.
    EXPECT_GT(frames.size(), 1u);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveSpawnerCrossing, PortalsComeEveryThreeSecondsAndDropAtThreeThenEveryPause) {
    WaveHarness wave(66);
    ASSERT_TRUE(wave.build());
    const ReleasedSpawners b = findReleasedSpawners(wave.serverController());
    ASSERT_EQ(b.spawners.size(), 16u);
    std::vector<int32_t> portalUid;
    std::vector<Vector> starts;
    // Minus one means not seen yet. It keeps the first frame from being overwritten later, and an
    // event that never came fails the assertions after the loop.
    std::vector<int> portalOut(16, -1);
    std::vector<std::vector<int>> dropOut(16, std::vector<int>(4, -1));
    std::vector<std::vector<Vector>> dropAt(16, std::vector<Vector>(4));
    for (const GroupSpawner* s : b.spawners) {
        portalUid.push_back(s->objectUID);
        starts.push_back(glideStart(s));
    }
    const int32_t releaseUid = b.release->objectUID;
    // Gives 0 when the object or its parent is missing, so a portal that is already gone or a
    // member still waiting can be asked about without a special case.
    auto parentUid = [&](const OqaBase* o) {
        const OqaBase* parent = o ? o->getParentObject() : nullptr;
        return parent ? parent->objectUID : 0;
    };
    // At 0.02 s a frame this is 53 s. The last portal comes at 45 s and drops its last visitor
    // less than 6 s later, so every event falls inside the loop.
    for (int frame = 0; frame < 2650; ++frame) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
        for (size_t i = 0; i < 16; ++i) {
            // Being released shows as a change of parent: a portal comes under the release group,
            // and a visitor under its portal. The portal is looked up by its number in each frame,
            // which gives null once it no longer exists.
            if (portalOut[i] < 0 && parentUid(GameRig::twin<OqaBase>(wave.server, portalUid[i])) == releaseUid)
                portalOut[i] = frame;
            for (size_t k = 0; k < 4; ++k) {
                const Enemy* e = b.members[i][k];
                if (dropOut[i][k] < 0 && parentUid(e) == portalUid[i]) {
                    dropOut[i][k] = frame;
                    // Taken in the frame of the drop, because the visitor moves on afterwards and
                    // the distance along the glide could no longer be measured.
                    dropAt[i][k] = e->navigator->position;
                }
            }
        }
    }
    for (size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(testing::Message() << "portal " << i);
        ASSERT_GE(portalOut[i], 0);
        // Each release may slip by about a frame and the slips add up, so the allowance grows with
        // the index. Portal 4 is due at 12 s, give or take 0.105 s.
        EXPECT_NEAR(portalOut[i] * GameRig::FRAME, 3.0 * static_cast<double>(i), 0.021 * (1 + static_cast<double>(i)));
        // With a pause of 0.75 s, for example, the drops are due 3, 3.75, 4.5 and 5.25 s after the
        // portal's release.
        const double p = b.spawners[i]->pauseDelay;
        for (size_t k = 0; k < 4; ++k) {
            ASSERT_GE(dropOut[i][k], 0) << k;
            // 3, 3 + p, 3 + 2p, 3 + 3p s after the portal's release, whole frames.
            EXPECT_NEAR((dropOut[i][k] - portalOut[i]) * GameRig::FRAME, 3.0 + p * static_cast<double>(k),
                        0.021 * (1 + static_cast<double>(k)))
                << k;
        }
        // The first drop 300 units along the line, the last within 600.
        const Vector d0 = dropAt[i][0] - starts[i];
        // Three seconds at 100 units a second make 300 units; the allowance is a little over one
        // frame of travel. The last drop comes before 6 s, hence under 600 units.
        EXPECT_NEAR(std::hypot(d0.x, d0.y), 300.0f, 2.5f);
        const Vector d3 = dropAt[i][3] - starts[i];
        EXPECT_LT(std::hypot(d3.x, d3.y), 600.0f);
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveSpawnerCrossing, TheIntroShowsASafeRingAcrossTheBottomOnClients) {
    WaveHarness wave(66);
    GameController* gs = wave.serverController();
    // Goes into the setup state by hand instead of calling build, so that the intro is what the
    // test sees. The wave is chosen first, as the state is entered for the current wave.
    wave.onServer([&] {
        gs->setWave(66);
        gs->gotoState(GC_WAVESETUP, 0);
    });
    wave.step(3);
    GameController* gc = wave.clientController();
    ASSERT_NE(gc, nullptr);
    // The ring is for show and exists on clients alone, so the server's layer must stay empty.
    EXPECT_EQ(gs->getLayer(LAYER_EFFECTS_BACK)->firstChild, nullptr);
    std::vector<const SafeZoneStrip*> rings;
    for (BasicLink* link = gc->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
        if (const auto* ring = dynamic_cast<const SafeZoneStrip*>(static_cast<const Renderable*>(link)))
            rings.push_back(ring);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->position.x, 0.0f);
    // The field's bottom edge is at -240, so the ring's centre lies 240 units below it and just
    // its upper part can reach into view.
    EXPECT_EQ(rings[0]->position.y, -480.0f);
    EXPECT_EQ(rings[0]->position.z, 0.0f);
}

TEST(WaveSpawnerCrossing, ABrokenShellFreesItsPilotOneTickLaterToFlyBetweenRandomPointsOnBothPeers) {
    WaveHarness wave(66);
    ASSERT_TRUE(wave.build());
    const ReleasedSpawners b = findReleasedSpawners(wave.serverController());
    ASSERT_EQ(b.members.size(), 16u);
    // Member 1 of the first portal is the earliest shell to appear, due less than 4 s after the
    // portal's release. The 300 frames allowed below are 6 s.
    Enemy* shellEnemy = b.members[0][1];
    auto* shell = dynamic_cast<EggshellCoin*>(shellEnemy);
    ASSERT_NE(shell, nullptr);
    // Both numbers are noted before the break, since the shell cannot be asked for them once it
    // has been removed.
    const int32_t shellUid = shell->objectUID;
    const int32_t pilotUid = shell->content->objectUID;
    const OqaBase* portal = b.spawners[0];
    // Until the shell is out of the portal.
    for (int i = 0; i < 300 && shell->getParentObject() != portal; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
    ASSERT_EQ(shell->getParentObject(), portal);
    wave.step(5);
    // Read before the damage, because the pilot's start is compared with it after the shell is
    // gone.
    const Vector at = shell->navigator->position;
    wave.onServer([&] { shell->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
    const OqaBase* serverLayer = wave.serverController()->getLayer(LAYER_ENEMIES);
    const auto* pilot = GameRig::twin<RazizorPilot>(wave.server, pilotUid);
    ASSERT_NE(pilot, nullptr);
    // Not yet in play in the frame of the break.
    EXPECT_NE(pilot->getParentObject(), serverLayer);
    wave.step();
    EXPECT_EQ(GameRig::twin<Enemy>(wave.server, shellUid), nullptr);
    EXPECT_EQ(pilot->getParentObject(), serverLayer);
    const auto* copy = GameRig::twin<RazizorPilot>(wave.client, pilotUid);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParentObject(), wave.clientController()->getLayer(LAYER_ENEMIES));
    // It starts from the shell's place.
    const auto* hatch = dynamic_cast<const NavStatic*>(pilot->navigator->previousCommand.get());
    ASSERT_NE(hatch, nullptr);
    EXPECT_NEAR(hatch->targetPosition.x, at.x, 0.01f);
    EXPECT_NEAR(hatch->targetPosition.y, at.y, 0.01f);
    // One tick of flight from there.
    EXPECT_NEAR(pilot->navigator->position.x, at.x, 5.0f);
    // One frame at 100 units a second is 2 units, so 5 allows the first tick of flight but not a
    // start from some other place.
    EXPECT_NEAR(pilot->navigator->position.y, at.y, 5.0f);
    // Its targets for 20 s, as each peer drew them.
    WanderTargets targets[2];
    // A fatal failure inside the helper would merely return from the helper; the wrapper ends this
    // test as well, so half-filled lists are not compared.
    ASSERT_NO_FATAL_FAILURE(gatherWanderTargets<RazizorPilot>(wave, pilotUid, 1000, targets));
    // Guards the comparison below, which two empty lists would also pass.
    EXPECT_GE(targets[0].size(), 3u);
    EXPECT_EQ(targets[0], targets[1]);
    expectWanderTargetsWithin(targets[0], -320.0f, 320.0f, -120.0f, 192.0f);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveSpawnerCrossing, EndsWhenEveryVisitorAndFreedPilotIsShotWithoutACleanSweep) {
    WaveHarness wave(66);
    ASSERT_TRUE(wave.build());
    // 4000 frames are 80 s, well past the last drop at about 51 s, which leaves time to shoot the
    // late visitors and the pilots they set free.
    ASSERT_TRUE(wave.killUntilEnd(4000));
    // 32 chicks, 32 shells and the 32 pilots they freed.
    EXPECT_EQ(wave.kills, 96);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
