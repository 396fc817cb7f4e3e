// The amphitheatre wave played in the wave harness: eight nested arches of
// chicks and chickens queued along a short vertical path, four on stage;
// when an arch falls the ones above slide down a place and the next drops
// in from above the top edge. It never pays the clean sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavPathQueue.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

struct AmphitheatreBuilt {
    HelperBezierPath* path = nullptr;
    GroupFirstN* queue = nullptr;
    std::vector<EnemyGroup*> arches;
};

AmphitheatreBuilt findAmphitheatre(GameController* gc) {
    AmphitheatreBuilt b;
    const std::vector<HelperBezierPath*> paths = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    if (paths.size() == 1) b.path = paths[0];
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    if (top.size() != 1 || !(b.queue = dynamic_cast<GroupFirstN*>(top[0]))) return b;
    for (OqaBase* a : WaveTree::members(b.queue, b.queue->pReserve.get()))
        if (auto* arch = dynamic_cast<EnemyGroup*>(a)) b.arches.push_back(arch);
    return b;
}

// The jump that placed a bird or a waiting arch.
const NavStatic* amphitheatreJump(const Enemy* e) {
    return dynamic_cast<const NavStatic*>(e->navigator->previousCommand.get());
}

struct ArchRow {
    float radius;
    int birds;
    // Razizor body frame; 0 for chicks.
    int frame;
};

const ArchRow kArches[8] = {{100, 3, 0},    {155.2f, 5, 12}, {210.4f, 6, 0},  {265.6f, 7, 20},
                            {320.8f, 9, 0}, {376, 10, 28},   {431.2f, 12, 0}, {486.4f, 13, 36}};

// Places in the queue, lowest first.
const float kPlaceY[4] = {10.0f, 76.5f, 143.0f, 209.5f};

}  // namespace

TEST(WaveAmphitheatre, BuildsEightArchesOnAQueuePathWaitingAboveTheTopEdge) {
    WaveHarness wave(3);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xb402402fu);
    EXPECT_EQ(w->zoom, 1.0f);
    EXPECT_FALSE(w->bCleanSweep);
    const AmphitheatreBuilt b = findAmphitheatre(wave.serverController());
    // A still vertical path from (0, 10) to (0, 276), controls (0, 92).
    ASSERT_NE(b.path, nullptr);
    EXPECT_EQ(b.path->phaseRate, 0.0f);
    ASSERT_EQ(b.path->path.getSegmentCount(), 1);
    const float knotY[2] = {10.0f, 276.0f};
    for (int k = 0; k < 2; ++k) {
        Vector at, control;
        b.path->path.getKnot(k, &at, &control);
        EXPECT_EQ(at.x, 0.0f);
        EXPECT_FLOAT_EQ(at.y, knotY[k]);
        EXPECT_EQ(control.x, 0.0f);
        EXPECT_FLOAT_EQ(control.y, 92.0f);
    }
    ASSERT_NE(b.queue, nullptr);
    EXPECT_EQ(b.queue->numberN, 4);
    ASSERT_EQ(b.arches.size(), 8u);
    int chicks = 0, chickens = 0;
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const EnemyGroup* arch = b.arches[k];
        EXPECT_EQ(arch->navigator->loopMode, 2);
        EXPECT_EQ(arch->navigator->orientation, 0);
        // Two queue commands: places a quarter of the path apart, each taken
        // over 1 s on curve 6.
        const std::vector<NavPathQueue*> places = WaveTree::childrenOf<NavPathQueue>(arch->navigator.get());
        if (k >= 4) {
            ASSERT_EQ(places.size(), 2u);
            const NavStatic* jump = amphitheatreJump(arch);
            ASSERT_NE(jump, nullptr);
            EXPECT_EQ(jump->targetPosition.x, 0.0f);
            EXPECT_FLOAT_EQ(jump->targetPosition.y, 384.0f);
            EXPECT_EQ(jump->pAttachedFormation.get(), nullptr);
        }
        for (const NavPathQueue* place : places) {
            EXPECT_EQ(place->pPath.get(), b.path);
            EXPECT_EQ(place->firstFraction, 0.0f);
            EXPECT_EQ(place->fractionSpacing, 0.25f);
            EXPECT_EQ(place->influenceInterpolation, 6);
            EXPECT_EQ(place->influenceRate, 1.0f);
            EXPECT_EQ(place->duration, 1.0);
        }
        const std::vector<OqaBase*> birds = WaveTree::children(arch);
        ASSERT_EQ(static_cast<int>(birds.size()), kArches[k].birds);
        for (size_t i = 0; i < birds.size(); ++i) {
            auto* bird = static_cast<Enemy*>(birds[i]);
            if (kArches[k].frame == 0) {
                EXPECT_NE(dynamic_cast<Chick*>(bird), nullptr) << i;
                ++chicks;
            } else {
                const auto* chicken = dynamic_cast<Razizor*>(bird);
                ASSERT_NE(chicken, nullptr) << i;
                EXPECT_EQ(chicken->bodyStyle, Razizor::BODY_ZIGZAG);
                EXPECT_EQ(chicken->bodyFrame, kArches[k].frame);
                EXPECT_EQ(chicken->lookMode, Razizor::LOOK_AT_PLAYER);
                ++chickens;
            }
            // On the quarter circle whose apex is the arch's point.
            const NavStatic* jump = amphitheatreJump(bird);
            ASSERT_NE(jump, nullptr) << i;
            EXPECT_EQ(jump->pAttachedFormation.get(), arch);
            const float dx = jump->targetPosition.x, dy = jump->targetPosition.y + kArches[k].radius;
            EXPECT_NEAR(std::hypot(dx, dy), kArches[k].radius, 1e-3f) << i;
            EXPECT_NEAR(jump->targetAngle, std::atan2(dy, dx), 1e-5f) << i;
        }
        // The ends hang at pi/4 and 3 pi/4.
        EXPECT_NEAR(amphitheatreJump(static_cast<Enemy*>(birds.front()))->targetAngle, 0.7853982f, 1e-6f);
        EXPECT_NEAR(amphitheatreJump(static_cast<Enemy*>(birds.back()))->targetAngle, 2.3561945f, 1e-6f);
    }
    EXPECT_EQ(chicks, 30);
    EXPECT_EQ(chickens, 35);
    // Arch 0: three chicks at pi/4, pi/2, 3 pi/4; arch 7: 13 chickens pi/24 apart.
    struct Place {
        int arch, bird;
        float x, y, angle;
    };
    const Place places[] = {
        {0, 0, 70.7107f, -29.2893f, 0.7853982f}, {0, 1, 0.0f, 0.0f, 1.5707964f},
        {0, 2, -70.7107f, -29.2893f, 2.3561945f}, {7, 0, 343.9367f, -142.4633f, 0.7853982f},
        {7, 1, 296.1016f, -100.5129f, 0.9162979f}, {7, 6, 0.0f, 0.0f, 1.5707964f},
        {7, 12, -343.9367f, -142.4633f, 2.3561945f},
    };
    for (const Place& p : places) {
        const auto* bird = static_cast<Enemy*>(WaveTree::children(b.arches[p.arch])[p.bird]);
        const NavStatic* jump = amphitheatreJump(bird);
        ASSERT_NE(jump, nullptr);
        EXPECT_NEAR(jump->targetPosition.x, p.x, 2e-3f) << p.arch << "/" << p.bird;
        EXPECT_NEAR(jump->targetPosition.y, p.y, 2e-3f) << p.arch << "/" << p.bird;
        EXPECT_NEAR(jump->targetAngle, p.angle, 1e-6f) << p.arch << "/" << p.bird;
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveAmphitheatre, AFallenArchLetsTheOnesAboveSlideDownAndTheNextDropIn) {
    WaveHarness wave(3);
    ASSERT_TRUE(wave.build());
    const AmphitheatreBuilt b = findAmphitheatre(wave.serverController());
    ASSERT_EQ(b.arches.size(), 8u);
    std::vector<int32_t> uids;
    for (EnemyGroup* arch : b.arches) uids.push_back(arch->objectUID);
    auto archAt = [&](int k, NetRole* role) { return GameRig::twin<EnemyGroup>(role, uids[k]); };
    // Out of the queue's reserve, on stage.
    const int32_t queueUid = b.queue->objectUID;
    auto onStage = [&](int k) {
        const EnemyGroup* arch = archAt(k, wave.server);
        return arch && arch->getParentObject() && arch->getParentObject()->objectUID == queueUid;
    };
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            WaveHarness::shelterShips(wave.serverController());
            wave.step();
        }
    };
    // Four arches on stage, oldest lowest, on both peers (the places are
    // fractions of the path's length as its arc table measures it).
    step(150);
    for (NetRole* role : {static_cast<NetRole*>(wave.server), static_cast<NetRole*>(wave.client)})
        for (int k = 0; k < 4; ++k) {
            const EnemyGroup* arch = archAt(k, role);
            ASSERT_NE(arch, nullptr) << k;
            EXPECT_NEAR(arch->navigator->position.x, 0.0f, 1e-3f) << k;
            EXPECT_NEAR(arch->navigator->position.y, kPlaceY[k], 1.0f) << k;
        }
    for (int k = 0; k < 8; ++k) EXPECT_EQ(onStage(k), k < 4) << k;
    // Arch 1 shot down.
    const std::vector<OqaBase*> birds = WaveTree::children(archAt(1, wave.server));
    ASSERT_EQ(birds.size(), 5u);
    wave.onServer([&] {
        for (OqaBase* bird : birds)
            static_cast<Enemy*>(bird)->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    // Arch 4 comes out and starts from its wait above the top edge.
    int frames = 0;
    while (frames < 10 && !onStage(4)) {
        step(1);
        ++frames;
    }
    ASSERT_TRUE(onStage(4));
    step(1);
    ++frames;
    EXPECT_GT(archAt(4, wave.server)->navigator->position.y, 370.0f);
    // Within 2 s: 0 stays, 2 and 3 move to places 1 and 2, 4 takes place 3.
    step(100 - frames);
    const int placeOf[8] = {0, -1, 1, 2, 3, -1, -1, -1};
    for (NetRole* role : {static_cast<NetRole*>(wave.server), static_cast<NetRole*>(wave.client)})
        for (int k : {0, 2, 3, 4}) {
            const EnemyGroup* arch = archAt(k, role);
            ASSERT_NE(arch, nullptr) << k;
            EXPECT_NEAR(arch->navigator->position.x, 0.0f, 1e-3f) << k;
            EXPECT_NEAR(arch->navigator->position.y, kPlaceY[placeOf[k]], 1.0f) << k;
        }
    EXPECT_EQ(archAt(1, wave.server), nullptr);
    EXPECT_FALSE(onStage(5));
    // Every bird shot: the wave ends and pays no clean sweep.
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_EQ(wave.kills, 60);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
