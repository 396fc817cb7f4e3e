// The crossing wave at index 61: thirty chicks and chicken saucers in turn
// cross the field one by one on random straight lines that never head
// within 45 degrees of straight up; one not shot is taken off at the far
// edge. Two danger rings near the lower corners in the intro.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/Global.h"
#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/enemies/Chick.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/enemies/UfoSaucerWreck.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "game/wavescripts/Wave360Crossing.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

struct Crossing {
    GroupDelay* release = nullptr;
    std::vector<Enemy*> enemies;
};

Crossing findCrossing(GameController* gc) {
    Crossing out;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    out.release = top.empty() ? nullptr : dynamic_cast<GroupDelay*>(top[0]);
    if (!out.release) return out;
    for (OqaBase* o : WaveTree::members(out.release, out.release->pReserve.get()))
        out.enemies.push_back(dynamic_cast<Enemy*>(o));
    return out;
}

// Where the enemy's line starts: its jump, or the crossing's own start once begun.
Vector lineStart(const Enemy* enemy) {
    const Navigator* nav = enemy->navigator.get();
    if (const auto* jump = dynamic_cast<const NavStatic*>(nav->previousCommand.get())) return jump->targetPosition;
    const NavGotoPoint* cross = WaveTree::command<NavGotoPoint>(nav);
    return cross ? cross->startPoint : Vector(1e9f, 1e9f, 0.0f);
}

// On the edge of the 800 x 480 field grown by 50: x within 450, y within 290.
bool onGrownEdge(const Vector& p) {
    const bool bInside = std::abs(p.x) <= 450.01f && std::abs(p.y) <= 290.01f;
    const bool bOnEdge = std::abs(std::abs(p.x) - 450.0f) < 0.01f || std::abs(std::abs(p.y) - 290.0f) < 0.01f;
    return bInside && bOnEdge;
}

// The live enemies the release group has let out.
std::vector<Enemy*> enemiesOut(const GroupDelay* release) {
    std::vector<Enemy*> out;
    for (OqaBase* o : WaveTree::children(release))
        if (!o->bDestroyRequested) out.push_back(dynamic_cast<Enemy*>(o));
    return out;
}

}  // namespace

TEST(Wave360Crossing, LinesRunEdgeToEdgeOfTheGrownFieldFromTheirAngleBackThroughTheirOffsetPoint) {
    // The 800 x 480 field grown by 50; a line at angle a enters where a ray
    // at a leaves and is taken off where the ray at a + pi leaves.
    const RectF grown{-450.0f, 290.0f, 450.0f, -290.0f};
    struct Case {
        float a, r;
        Vector start, end;
    };
    const Case cases[] = {
        // Straight down through the centre.
        {1.5707964f, 0.0f, {0.0f, 290.0f, 0.0f}, {0.0f, -290.0f, 0.0f}},
        // Right to left, 100 above the centre.
        {0.0f, 100.0f, {450.0f, 100.0f, 0.0f}, {-450.0f, 100.0f, 0.0f}},
        // Left to right, 60 below the centre.
        {3.1415927f, 60.0f, {-450.0f, -60.0f, 0.0f}, {450.0f, -60.0f, 0.0f}},
        // The steepest: in from the lower right corner's edge, out at the top.
        {-0.7853982f, 0.0f, {290.0f, -290.0f, 0.0f}, {-290.0f, 290.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a " << c.a << ", r " << c.r);
        const Wave360Crossing::Line line = Wave360Crossing::crossingLine(grown, c.a, c.r);
        EXPECT_NEAR(line.start.x, c.start.x, 1e-3f);
        EXPECT_NEAR(line.start.y, c.start.y, 1e-3f);
        EXPECT_NEAR(line.end.x, c.end.x, 1e-3f);
        EXPECT_NEAR(line.end.y, c.end.y, 1e-3f);
        EXPECT_EQ(line.start.z, 0.0f);
        EXPECT_EQ(line.end.z, 0.0f);
    }
}

TEST(Wave360Crossing, BuildsThirtyChicksAndSaucersInTurnOnLinesNeverHeadingUp) {
    WaveHarness wave(61);
    ASSERT_TRUE(wave.build());
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0x416e85d4u);
        EXPECT_EQ(w->introLine2, 1443);
        EXPECT_TRUE(w->bCleanSweep);
        EXPECT_EQ(w->zoom, 1.0f);
    }
    const Crossing b = findCrossing(wave.serverController());
    ASSERT_NE(b.release, nullptr);
    EXPECT_EQ(b.release->batchCount, 1);
    EXPECT_TRUE(b.release->bForceSpawnIfEmpty);
    EXPECT_EQ(b.release->separationDelayMin, 1.0);
    EXPECT_EQ(b.release->separationDelayMax, 2.0);
    ASSERT_EQ(b.enemies.size(), 30u);
    int sides[3] = {0, 0, 0};  // entries from the left, top, right
    for (size_t k = 0; k < b.enemies.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "enemy " << k);
        const Enemy* e = b.enemies[k];
        ASSERT_NE(e, nullptr);
        // Chicks with 350 hit points on even k, saucers with 2200 on odd.
        EXPECT_EQ(e->getRuntimeClass()->classID, k % 2 == 0 ? 0x04f73d02u : 0xe293ad02u);
        EXPECT_EQ(e->hitPoints, k % 2 == 0 ? 350 : 2200);
        const Navigator* nav = e->navigator.get();
        EXPECT_EQ(nav->orientation, 0);
        const std::vector<NavCommand*> steps = WaveTree::childrenOf<NavCommand>(nav);
        const NavGotoPoint* cross = WaveTree::command<NavGotoPoint>(nav);
        ASSERT_NE(cross, nullptr);
        EXPECT_NE(WaveTree::command<NavKill>(nav), nullptr);
        EXPECT_FALSE(cross->bTimeBased);
        EXPECT_EQ(cross->speed, 100.0f);
        EXPECT_EQ(cross->curveEasing, 11);
        const Vector s = lineStart(e);
        const Vector t = cross->targetPoint;
        EXPECT_TRUE(onGrownEdge(s)) << s.x << ", " << s.y;
        EXPECT_TRUE(onGrownEdge(t)) << t.x << ", " << t.y;
        // Travel never within 45 degrees of straight up; every line within
        // 120 of the centre.
        const float dx = t.x - s.x, dy = t.y - s.y;
        const float length = std::hypot(dx, dy);
        ASSERT_GT(length, 0.0f);
        EXPECT_LE(dy / length, 0.70711f);
        EXPECT_LT(std::abs(s.x * dy - s.y * dx) / length, 120.01f);
        if (std::abs(s.y - 290.0f) < 0.01f)
            ++sides[1];
        else
            ++sides[s.x < 0.0f ? 0 : 2];
    }
    // Thirty lines from a seeded draw come in from all three sides.
    EXPECT_GT(sides[0], 0);
    EXPECT_GT(sides[1], 0);
    EXPECT_GT(sides[2], 0);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave360Crossing, TheIntroPutsTwoDangerRingsNearTheLowerCornersOnClients) {
    WaveHarness wave(61);
    GameController* gs = wave.serverController();
    wave.onServer([&] {
        gs->setWave(61);
        gs->gotoState(GC_WAVESETUP, 0);
    });
    wave.step(3);
    GameController* gc = wave.clientController();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gs->getLayer(LAYER_EFFECTS_BACK)->firstChild, nullptr);
    std::vector<const DangerZoneStrip*> rings;
    for (BasicLink* link = gc->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
        if (const auto* ring = dynamic_cast<const DangerZoneStrip*>(static_cast<const Renderable*>(link)))
            rings.push_back(ring);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0]->position.x, -320.0f);
    EXPECT_EQ(rings[1]->position.x, 320.0f);
    for (const DangerZoneStrip* ring : rings) {
        EXPECT_EQ(ring->position.y, -192.0f);
        EXPECT_EQ(ring->position.z, 0.0f);
    }
}

TEST(Wave360Crossing, ShootingAllInPlayReleasesTheNextAtOnceAndASaucerLeavesAWreckAndItsPilot) {
    // Lines whose saucer comes 40 units into the field before the third
    // enemy is out (a line that clips a corner takes longer).
    WaveHarness wave(61, 2);
    ASSERT_TRUE(wave.build());
    GameController* gs = wave.serverController();
    const Crossing b = findCrossing(gs);
    ASSERT_EQ(b.enemies.size(), 30u);
    auto stepUntil = [&](auto condition, int maxFrames) {
        for (int frame = 0; frame <= maxFrames; ++frame) {
            if (condition()) return frame;
            WaveHarness::shelterShips(gs);
            wave.step();
        }
        return -1;
    };
    // The first at once; the second 1 to 2 s later while the first flies.
    ASSERT_EQ(stepUntil([&] { return enemiesOut(b.release).size() >= 1; }, 5), 0);
    const int second = stepUntil([&] { return enemiesOut(b.release).size() >= 2; }, 120);
    EXPECT_GE(second * WaveHarness::FRAME, 1.0 - 1e-9);
    EXPECT_LE(second * WaveHarness::FRAME, 2.0 + WaveHarness::FRAME);
    // The saucer 40 units into the field: both in play shot.
    Enemy* saucer = b.enemies[1];
    ASSERT_GE(stepUntil(
                  [&] {
                      const Vector& p = saucer->position;
                      return std::abs(p.x) < 360.0f && std::abs(p.y) < 200.0f;
                  },
                  50),
              0);
    const std::vector<Enemy*> out = enemiesOut(b.release);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[1], saucer);
    wave.onServer([&] {
        for (Enemy* e : out) e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    ASSERT_TRUE(enemiesOut(b.release).empty());
    // The third comes out within two frames, not 1 s later.
    const int third = stepUntil([&] { return !enemiesOut(b.release).empty(); }, 5);
    EXPECT_GE(third, 0);
    EXPECT_LE(third, 2);
    ASSERT_EQ(enemiesOut(b.release).size(), 1u);
    EXPECT_EQ(enemiesOut(b.release).front(), b.enemies[2]);
    // The saucer left a wreck and freed a chicken outside the release group,
    // which hold the wave open on both peers.
    wave.step(2);
    for (NetRole* role : {static_cast<NetRole*>(wave.server), static_cast<NetRole*>(wave.client)}) {
        std::vector<const UfoSaucerWreck*> wrecks;
        std::vector<const Razizor*> pilots;
        for (OqaBase* o : WaveTree::children(GameRig::controllerOf(role)->getLayer(LAYER_ENEMIES))) {
            if (const auto* wreck = dynamic_cast<const UfoSaucerWreck*>(o)) wrecks.push_back(wreck);
            if (const auto* pilot = dynamic_cast<const Razizor*>(o)) pilots.push_back(pilot);
        }
        ASSERT_EQ(wrecks.size(), 1u);
        ASSERT_EQ(pilots.size(), 1u);
        EXPECT_TRUE(wrecks[0]->bBlocksWaveEnd);
        EXPECT_TRUE(pilots[0]->bBlocksWaveEnd);
    }
    EXPECT_EQ(gs->state, GC_PLAY);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave360Crossing, EveryEnemyShotPaysTheCleanSweepForEveryKillOneLeftToItsLinesEndDoesNot) {
    // Fifteen chicks, fifteen saucers, their fifteen wrecks and fifteen pilots.
    struct Case {
        bool bSpareOne;
        int kills;
        bool bPaid;
    };
    for (const Case& c : {Case{false, 60, true}, Case{true, 59, false}}) {
        SCOPED_TRACE(c.bSpareOne ? "the last chick spared" : "all shot");
        WaveHarness wave(61);
        wave.bOnScreenKills = true;
        ASSERT_TRUE(wave.build());
        GameController* gs = wave.serverController();
        const Crossing b = findCrossing(gs);
        ASSERT_EQ(b.enemies.size(), 30u);
        const int32_t spared = b.enemies[28]->objectUID;
        if (c.bSpareOne) wave.spared.insert(spared);
        ASSERT_TRUE(wave.killUntilEnd());
        EXPECT_EQ(wave.kills, c.kills);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        // The bonus's amount is the wave's count of kills.
        EXPECT_EQ(gs->getAwards().waveStats.enemiesKilled.get(), c.kills);
        EXPECT_EQ(gs->getAwards().waveStats.enemiesSpawned.get(), 60);
        EXPECT_EQ(GameRig::twin<Enemy>(wave.server, spared), nullptr);
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}
