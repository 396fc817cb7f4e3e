// The marching columns wave (index 28) played in the wave harness: thirteen
// columns march in from beyond the left edge along one straight path, five
// on the field; when the front column falls the others close up. A column
// left with barriers only keeps its place, so while columns still wait the
// wave holds until those barriers are shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/NetRole.h"
#include "fx/RingQuad.h"
#include "game/controller/GameController.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Barrier5A2.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierBase.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/navigation/NavPathQueue.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

struct MarchingBuilt {
    HelperBezierPath* path = nullptr;
    GroupFirstN* queue = nullptr;
    std::vector<EnemyGroup*> columns;
};

MarchingBuilt findMarching(GameController* gc) {
    MarchingBuilt b;
    const std::vector<HelperBezierPath*> paths =
        WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    if (paths.size() == 1) b.path = paths[0];
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    if (top.size() != 1 || !(b.queue = dynamic_cast<GroupFirstN*>(top[0]))) return b;
    for (OqaBase* c : WaveTree::members(b.queue, b.queue->pReserve.get()))
        if (auto* column = dynamic_cast<EnemyGroup*>(c)) b.columns.push_back(column);
    return b;
}

const NavStatic* marchingJump(const Enemy* e) {
    return dynamic_cast<const NavStatic*>(e->navigator->previousCommand.get());
}

// Members by column: 'r' chicken, 's' chick saucer, 'k' chick, '1' to '3'
// barrier A1 to A3.
const char* const kMarchingKinds[13] = {"rrrrrr", "1k1k1k1", "rrrrrr", "1k1k1k1", "rrrrrr",
                                        "2k2k2k2", "rrrrrr", "2k2k2k2", "rrrrrr", "3k3k3k3",
                                        "rrrrrr", "3k3k3k3", "ssssss"};
const int kMarchingFrames[13] = {0, -1, 34, -1, 68, -1, 102, -1, 136, -1, 170, -1, -1};
const float kMarchingEvenY[6] = {150, 90, 30, -30, -90, -150};
const float kMarchingOddY[7] = {180, 120, 60, 0, -60, -120, -180};
// The five places along the path, front first.
const float kMarchingPlaceX[5] = {100, 10, -80, -170, -260};

char marchingKind(const Enemy* e) {
    if (dynamic_cast<const Barrier5A1*>(e)) return '1';
    if (dynamic_cast<const Barrier5A2*>(e)) return '2';
    if (dynamic_cast<const Barrier5A3*>(e)) return '3';
    if (dynamic_cast<const UfoSaucerChick*>(e)) return 's';
    if (dynamic_cast<const Chick*>(e)) return 'k';
    if (dynamic_cast<const Razizor*>(e)) return 'r';
    return '?';
}

}  // namespace

TEST(WaveMarchingColumns, BuildsThirteenColumnsOnAStraightPathBehindADangerRing) {
    WaveHarness wave(28);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xca863d1du);
    EXPECT_FALSE(w->bCleanSweep);
    EXPECT_EQ(w->scrollAngle, 3.1415927f);
    // Out at once: the path, the queue and columns 0 to 4.
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_65285ca8", 1},
                                                         {"_9de66903", 1},
                                                         {"_405bf20b", 5},
                                                         {"_1fba92f5", 18},
                                                         {"_04f73d02", 6},
                                                         {"_a6f0d82e", 8}}));
    const MarchingBuilt b = findMarching(wave.serverController());
    // From (100, 0) to (-440, 0), controls (-180, 0).
    ASSERT_NE(b.path, nullptr);
    EXPECT_EQ(b.path->phaseRate, 0.0f);
    ASSERT_EQ(b.path->path.getSegmentCount(), 1);
    const float knotX[2] = {100.0f, -440.0f};
    for (int k = 0; k < 2; ++k) {
        Vector at, control;
        b.path->path.getKnot(k, &at, &control);
        EXPECT_FLOAT_EQ(at.x, knotX[k]);
        EXPECT_EQ(at.y, 0.0f);
        EXPECT_FLOAT_EQ(control.x, -180.0f);
        EXPECT_EQ(control.y, 0.0f);
    }
    ASSERT_NE(b.queue, nullptr);
    EXPECT_EQ(b.queue->numberN, 5);
    ASSERT_EQ(b.columns.size(), 13u);
    for (int c = 0; c < 13; ++c) {
        SCOPED_TRACE(c);
        const EnemyGroup* column = b.columns[c];
        EXPECT_EQ(column->navigator->loopMode, 2);
        const std::vector<NavPathQueue*> places = WaveTree::childrenOf<NavPathQueue>(column->navigator.get());
        if (c >= 5) {
            // Waiting beyond the left edge, facing left.
            ASSERT_EQ(places.size(), 2u);
            const NavStatic* wait = marchingJump(column);
            ASSERT_NE(wait, nullptr);
            EXPECT_FLOAT_EQ(wait->targetPosition.x, -440.0f);
            EXPECT_EQ(wait->targetPosition.y, 0.0f);
            EXPECT_FLOAT_EQ(wait->targetAngle, -3.1415927f);
        }
        for (const NavPathQueue* place : places) {
            EXPECT_EQ(place->pPath.get(), b.path);
            EXPECT_EQ(place->firstFraction, 0.0f);
            EXPECT_EQ(place->fractionSpacing, 0.16666667f);
            EXPECT_EQ(place->influenceInterpolation, 6);
            EXPECT_EQ(place->influenceRate, 1.0f);
            EXPECT_EQ(place->duration, 1.0);
        }
        const std::vector<OqaBase*> members = WaveTree::children(column);
        std::string kinds;
        for (size_t m = 0; m < members.size(); ++m) {
            const auto* member = static_cast<const Enemy*>(members[m]);
            kinds += marchingKind(member);
            EXPECT_EQ(member->navigator->orientation, 0);
            const NavStatic* jump = marchingJump(member);
            ASSERT_NE(jump, nullptr);
            EXPECT_EQ(jump->pAttachedFormation.get(), column);
            EXPECT_EQ(jump->targetPosition.x, 0.0f);
            EXPECT_EQ(jump->targetPosition.y, c % 2 ? kMarchingOddY[m] : kMarchingEvenY[m]) << m;
            EXPECT_EQ(jump->targetAngle, 0.0f);
            if (const auto* chicken = dynamic_cast<const Razizor*>(member)) {
                EXPECT_EQ(chicken->bodyStyle, 0);
                EXPECT_EQ(chicken->bodyFrame, kMarchingFrames[c]);
                EXPECT_EQ(chicken->lookMode, 2);
            }
            if (const auto* barrier = dynamic_cast<const BarrierBase*>(member)) {
                EXPECT_FALSE(barrier->bBlocksWaveEnd);
                EXPECT_TRUE(barrier->bLeavesAtWaveEnd);
            }
        }
        EXPECT_EQ(kinds, kMarchingKinds[c]);
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveMarchingColumns, TheIntroTurnsTheScrollSidewaysAndShowsADangerRingOnTheLeft) {
    WaveHarness wave(28);
    GameController* gs = wave.serverController();
    wave.onServer([&] {
        gs->setWave(28);
        gs->gotoState(GC_WAVESETUP, 0);
    });
    wave.step(3);
    GameController* gc = wave.clientController();
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(wave.clientWave(), nullptr);
    EXPECT_EQ(wave.serverWave()->scrollAngle, 3.1415927f);
    EXPECT_EQ(wave.clientWave()->scrollAngle, 3.1415927f);
    EXPECT_EQ(gs->getLayer(LAYER_EFFECTS_BACK)->firstChild, nullptr);
    std::vector<const DangerZoneStrip*> rings;
    for (BasicLink* link = gc->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
        if (const auto* ring = dynamic_cast<const DangerZoneStrip*>(static_cast<const Renderable*>(link)))
            rings.push_back(ring);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->position.x, -300.0f);
    EXPECT_EQ(rings[0]->position.y, 0.0f);
    // The stripe is 16 wide, centred on the radius.
    EXPECT_FLOAT_EQ(rings[0]->ring()->vertexBuffer.data[0].x, 240.0f + 8.0f);
}

TEST(WaveMarchingColumnsPlay, ColumnsCloseUpAndBarrierColumnsHoldTheWaveUntilShot) {
    WaveHarness wave(28);
    ASSERT_TRUE(wave.build());
    const MarchingBuilt b = findMarching(wave.serverController());
    ASSERT_EQ(b.columns.size(), 13u);
    std::vector<int32_t> uids;
    for (EnemyGroup* c : b.columns) uids.push_back(c->objectUID);
    const int32_t queueUid = b.queue->objectUID;
    auto columnAt = [&](NetRole* role, int c) { return GameRig::twin<EnemyGroup>(role, uids[c]); };
    auto onField = [&](int c) {
        const EnemyGroup* column = columnAt(wave.server, c);
        return column && column->getParentObject() && column->getParentObject()->objectUID == queueUid;
    };
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            WaveHarness::shelterShips(wave.serverController());
            wave.step();
        }
    };
    auto expectPlaces = [&](const std::vector<int>& columns) {
        for (NetRole* role : {static_cast<NetRole*>(wave.server), static_cast<NetRole*>(wave.client)})
            for (size_t i = 0; i < columns.size(); ++i) {
                const EnemyGroup* column = columnAt(role, columns[i]);
                ASSERT_NE(column, nullptr) << columns[i];
                EXPECT_NEAR(column->navigator->position.x, kMarchingPlaceX[i], 1.0f) << columns[i];
                EXPECT_NEAR(column->navigator->position.y, 0.0f, 1e-3f) << columns[i];
            }
    };
    // The first five in their places; the column faces left, so member 0
    // stands at the bottom.
    step(150);
    expectPlaces({0, 1, 2, 3, 4});
    const std::vector<OqaBase*> front = WaveTree::children(columnAt(wave.server, 0));
    ASSERT_EQ(front.size(), 6u);
    EXPECT_NEAR(static_cast<Enemy*>(front[0])->position.x, 100.0f, 1.0f);
    // (Chickens bob a little on their places.)
    EXPECT_NEAR(static_cast<Enemy*>(front[0])->position.y, -150.0f, 5.0f);
    EXPECT_NEAR(static_cast<Enemy*>(front[5])->position.y, 150.0f, 5.0f);
    // The front column shot: the others close up within 2 s and column 5
    // glides in from beyond the left edge.
    wave.onServer([&] {
        for (OqaBase* m : front)
            static_cast<Enemy*>(m)->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    step(5);
    EXPECT_TRUE(onField(5));
    EXPECT_LT(columnAt(wave.server, 5)->navigator->position.x, -400.0f);
    step(95);
    expectPlaces({1, 2, 3, 4, 5});
    EXPECT_FALSE(onField(6));
    // Only birds shot: once barrier-only columns 1, 3, 5, 7 and 9 fill the
    // queue with three still waiting, the wave holds and no barrier leaves.
    EXPECT_FALSE(wave.killUntilEnd(600));
    EXPECT_EQ(wave.serverController()->state, GC_PLAY);
    for (int c = 0; c < 13; ++c) EXPECT_EQ(onField(c), c < 10 && c % 2 == 1) << c;
    for (int c : {1, 3, 5, 7, 9}) {
        const std::vector<OqaBase*> left = WaveTree::children(columnAt(wave.server, c));
        EXPECT_EQ(left.size(), 4u) << c;
        for (OqaBase* m : left) EXPECT_NE(dynamic_cast<BarrierBase*>(m), nullptr) << c;
    }
    // The chickens of columns 2, 4, 6 and 8, the chicks of 1, 3, 5, 7 and 9.
    EXPECT_EQ(wave.kills, 24 + 15);
    // Shooting the barriers too ends the wave: of the 24, those of columns
    // 1, 3, 5, 7, 9 and 11 (column 12 is saucers).
    wave.bShootLeavers = true;
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_EQ(wave.leaversShot, 24);
    // Then columns 10 to 12: 6 chickens, 3 chicks, 6 saucers and the 6 pilots they free.
    EXPECT_EQ(wave.kills, 24 + 15 + 6 + 3 + 6 + 6);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
