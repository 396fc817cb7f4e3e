// The wormhole wave (index 68) played in the wave harness: a ring of 79
// barriers, chicks and chickens round a wandering centre, every enemy
// gliding in from the edge opposite its knot; the barriers leave once the
// birds are gone; a safe ring in the intro.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "fx/RingQuad.h"
#include "game/controller/GameController.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/Chick.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavSpin.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "support/RolePair.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// What findWormhole picked out of the enemy layer. The pointers are borrowed from the live tree,
// so they hold only while their objects do. With one enemy to a holder, enemies[i] is the member
// of holders[i].
struct WormholeBuilt {
    DummyEnemy* centre = nullptr;
    HelperGrid* ring = nullptr;
    std::vector<GroupFirstN*> holders;
    std::vector<Enemy*> enemies;
};

// Relies on the order of the layer's children: centre first, ring second, holders after them. If
// either of the first two is missing or of another type, it returns early with that pointer null
// and both lists empty, so callers check the pointers or the enemy count before going on.
WormholeBuilt findWormhole(GameController* gc) {
    WormholeBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    if (top.size() < 2 || !(b.centre = dynamic_cast<DummyEnemy*>(top[0])) ||
        !(b.ring = dynamic_cast<HelperGrid*>(top[1])))
        return b;
    // A child of another type is passed over silently here; the callers' check for 79 is what
    // notices a missing holder.
    for (size_t i = 2; i < top.size(); ++i) {
        auto* holder = dynamic_cast<GroupFirstN*>(top[i]);
        if (!holder) continue;
        b.holders.push_back(holder);
        for (OqaBase* m : WaveTree::members(holder, holder->pReserve.get()))
            b.enemies.push_back(static_cast<Enemy*>(m));
    }
    return b;
}

// Steps one frame at a time so that the shelter is renewed before each frame, however many are
// asked for.
void wormholeStep(WaveHarness& wave, int frames) {
    for (int i = 0; i < frames; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

// Where the enemy's glide starts: the hold its jump left.
Vector glideStart(const Enemy* e) {
    // By the time a test looks, the glide is the current command, so the hold it started from is
    // the previous one.
    const auto* hold = dynamic_cast<const NavStatic*>(e->navigator->previousCommand.get());
    // Without a hold the answer is a point far off the field, which cannot pass the entry
    // rectangle check.
    return hold ? hold->targetPosition : Vector(1e9f, 1e9f, 0.0f);
}

}  // namespace

TEST(WaveWormhole, BuildsARingOfBarriersChicksAndChickensRoundAWanderingCentreEachEnteringFromTheFarSide) {
    WaveHarness wave(68);
    ASSERT_TRUE(wave.build(400));
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xb98808e0u);
    EXPECT_EQ(w->introLine2, 1511);
    EXPECT_FALSE(w->bCleanSweep);
    EXPECT_EQ(w->zoom, 1.0f);
    const WormholeBuilt b = findWormhole(wave.serverController());
    ASSERT_NE(b.centre, nullptr);
    ASSERT_NE(b.ring, nullptr);

    // The centre: held at the middle once, then drifting on for ever.
    const Navigator* centre = b.centre->navigator.get();
    EXPECT_EQ(centre->orientation, 0);
    const auto* drift = WaveTree::command<NavGotoBezierCustom>(centre);
    ASSERT_NE(drift, nullptr);
    EXPECT_FALSE(drift->bTimeBased);
    EXPECT_EQ(drift->speed, 25.0f);
    // Opposite corners of the box the flights aim into, as fractions of the half field of 400 by
    // 240: 0.2 gives 80 across and 48 up, the limits the next test holds the targets to.
    EXPECT_EQ(drift->targetBoxA[0], -0.2f);
    EXPECT_EQ(drift->targetBoxA[1], 0.2f);
    EXPECT_EQ(drift->targetBoxB[0], 0.2f);
    EXPECT_EQ(drift->targetBoxB[1], -0.2f);
    EXPECT_EQ(drift->tangentLength, 100.0f);

    HelperGrid* ring = b.ring;
    // The 32 columns span the full turn with 31 gaps, so column 31 would lie on the angle of
    // column 0; it is left empty. The four rows run from radius 300 (row 0) to 150 (row 3) in
    // steps of 50.
    EXPECT_EQ(ring->knotsX, 32);
    EXPECT_EQ(ring->knotsY, 4);
    EXPECT_EQ(ring->gridWidth, 600.0f);
    EXPECT_EQ(ring->gridHeight, 200.0f);
    EXPECT_TRUE(ring->bRadialGrid);
    EXPECT_EQ(ring->radialGridRadiusInner, 150.0f);
    EXPECT_EQ(ring->radialGridRadiusOuter, 300.0f);
    EXPECT_FALSE(ring->bColumnMajorHeadings);
    EXPECT_FALSE(ring->bInvertHeadings);
    EXPECT_FALSE(ring->bBoundToGroup);
    EXPECT_TRUE(ring->postEffectWaveLocal_bEnable);
    // The literal is pi/2 rounded to float and then widened, so the exact comparison holds for
    // that value and would fail for the double nearest pi/2.
    EXPECT_EQ(ring->postEffectWaveLocal_timeFactor, 1.5707963705062866);
    EXPECT_EQ(ring->postEffectWaveLocal_amplitude, 25.0f);
    EXPECT_EQ(ring->postEffectWaveLocal_cycles1, 0.0f);
    // Pi across the four rows gives phases of 0, pi/3, 2 pi/3 and pi for rows 0 to 3, which the
    // entry points below depend on.
    EXPECT_FLOAT_EQ(ring->postEffectWaveLocal_cycles2, 3.1415927f);
    for (const MeshSkin::Pair& p : {ring->postEffectWaveLocal_intensityTL, ring->postEffectWaveLocal_intensityTR,
                                    ring->postEffectWaveLocal_intensityBL, ring->postEffectWaveLocal_intensityBR}) {
        EXPECT_EQ(p.x, 1.0f);
        EXPECT_EQ(p.y, 1.0f);
    }
    const auto* spin = WaveTree::command<NavSpin>(ring->navigator.get());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->turnRate, 0.5f);
    EXPECT_EQ(spin->pAttachedFormation.get(), b.centre);

    // 79 holders of one, each with its enemy.
    ASSERT_EQ(b.holders.size(), 79u);
    ASSERT_EQ(b.enemies.size(), 79u);
    for (const GroupFirstN* holder : b.holders) EXPECT_EQ(holder->numberN, 1);
    int barriers = 0, chicks = 0, chickens = 0;
    std::set<int32_t> frames;
    std::set<int32_t> columns;
    for (const Enemy* e : b.enemies) {
        const auto* glide = WaveTree::command<NavGlueToGrid>(e->navigator.get());
        ASSERT_NE(glide, nullptr);
        const int32_t c = glide->knotX, r = glide->knotY;
        SCOPED_TRACE(testing::Message() << "knot " << c << ", " << r);
        columns.insert(c);
        EXPECT_EQ(glide->pGrid.get(), ring);
        EXPECT_FALSE(glide->bUseLocalCoordinates);
        EXPECT_EQ(glide->influenceInterpolation, 6);
        // A quarter of the influence per second, so the glide is complete after 4 s; the next test
        // times it.
        EXPECT_EQ(glide->influenceRate, 0.25f);
        // Odd columns hold only the chick of row 1.
        if (c % 2 == 1) {
            EXPECT_EQ(r, 1);
        }
        if (const auto* barrier = dynamic_cast<const Barrier5A3*>(e)) {
            ++barriers;
            EXPECT_EQ(r, 0);
            EXPECT_EQ(barrier->anchor.get(), nullptr);
            // The bend is -pi/16 and the offset pi/2.
            EXPECT_FLOAT_EQ(barrier->bendAngle, -0.1963495f);
            EXPECT_FLOAT_EQ(barrier->angleOffset, 1.5707964f);
            EXPECT_TRUE(barrier->bLeavesAtWaveEnd);
            EXPECT_FALSE(barrier->bBlocksWaveEnd);
        } else if (dynamic_cast<const Chick*>(e)) {
            ++chicks;
            EXPECT_EQ(r, 1);
            EXPECT_EQ(e->navigator->orientation, 1);
        } else if (const auto* chicken = dynamic_cast<const Razizor*>(e)) {
            ++chickens;
            EXPECT_TRUE(r == 2 || r == 3);
            // The cast would also accept a class derived from Razizor; the class ID pins the exact
            // kind.
            EXPECT_EQ(chicken->getRuntimeClass()->classID, 0x1fba92f5u);
            EXPECT_EQ(chicken->bodyStyle, 0);
            // The body frame equals the column, so the set gathered here also tells which columns
            // hold chickens: the even ones from 0 to 30.
            EXPECT_EQ(chicken->bodyFrame, c);
            EXPECT_EQ(chicken->lookMode, 2);
            EXPECT_EQ(e->navigator->orientation, 1);
            frames.insert(chicken->bodyFrame);
        } else {
            ADD_FAILURE() << "an enemy of another kind";
        }
        // Held upright on the entry rectangle (the field grown by 50),
        // opposite its knot through the middle.
        const Vector from = glideStart(e);
        EXPECT_EQ(e->navigator->previousCommand->targetAngle, 1.5707964f);
        const bool bOnEdge =
            std::fabs(std::fabs(from.x) - 450.0f) < 0.01f || std::fabs(std::fabs(from.y) - 290.0f) < 0.01f;
        // Being on an edge line is not enough: (450, 600) has the right x but lies beyond the
        // corner. Both tests together leave only the rectangle's outline.
        const bool bInside = std::fabs(from.x) <= 450.01f && std::fabs(from.y) <= 290.01f;
        EXPECT_TRUE(bOnEdge && bInside) << from.x << ", " << from.y;
        // Column c lies at 2 pi c / 31 round the centre (the wobble of 25
        // turns it by less than 10 degrees): the entry lies opposite.
        const float theta = 6.2831855f * static_cast<float>(c) / 31.0f;
        const float along = from.x * std::cos(theta) + from.y * std::sin(theta);
        // The projection on the knot's direction is minus the full length when the entry lies
        // exactly opposite. The worst wobble is on row 3, where 25 at radius 150 turns a knot by
        // at most asin(25 / 150), about 9.6 degrees, with a cosine of 0.986; 0.95 leaves room for
        // that.
        EXPECT_LT(along, -0.95f * std::hypot(from.x, from.y));
    }
    // The counts fit 16 even columns with a barrier, a chick and two chickens, and 15 odd columns
    // with one chick: 16 * 4 + 15 = 79.
    EXPECT_EQ(barriers, 16);
    EXPECT_EQ(chicks, 31);
    EXPECT_EQ(chickens, 32);
    EXPECT_EQ(columns.count(31), 0u);
    EXPECT_EQ(columns.size(), 31u);
    EXPECT_EQ(frames, (std::set<int32_t>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}));

    // A knot right of the centre enters at the left edge, 50 beyond it;
    // and so round the ring (knots at 2 pi c / 31, radius 300 - 50 r, the
    // wobble of 25 at phase pi r / 3).
    struct Entry {
        int32_t c, r;
        float x, y;
    };
    // The wobble shifts a knot by 25 in the direction of its row's phase. Knot (4, 0) stands at
    // (206.7, 217.4), shifted to (231.7, 217.4); the ray back through the middle meets y = -290 at
    // x = -290 * 231.7 / 217.4 = -309.0. Knot (16, 2) goes from (-199.0, -20.2) to (-211.5, 1.4),
    // so its entry is at x = 450 and y = -3.02.
    const Entry entries[] = {{0, 0, -450.0f, 0.0f},     {0, 3, -450.0f, 0.0f},     {4, 0, -309.01f, -290.0f},
                             {8, 1, 0.17f, -290.0f},    {16, 2, 450.0f, -3.02f},   {20, 3, 285.6f, 290.0f},
                             {24, 1, -64.77f, 290.0f},  {27, 1, -335.79f, 290.0f}};
    for (const Entry& x : entries) {
        SCOPED_TRACE(testing::Message() << "knot " << x.c << ", " << x.r);
        const Enemy* found = nullptr;
        for (const Enemy* e : b.enemies) {
            // No null check is needed here: the loop above has already ended the test if an enemy
            // had no glide.
            const auto* glide = WaveTree::command<NavGlueToGrid>(e->navigator.get());
            if (glide->knotX == x.c && glide->knotY == x.r) found = e;
        }
        ASSERT_NE(found, nullptr);
        const Vector from = glideStart(found);
        EXPECT_NEAR(from.x, x.x, 0.05f);
        EXPECT_NEAR(from.y, x.y, 0.05f);
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// One wave runs through all the stages, so their order matters: the join falls within the glide,
// the ring is measured once the glide is over, and the birds are shot last.
TEST(WaveWormhole, EnemiesGlideInOverFourSecondsWhileTheRingTurnsRoundTheWanderingCentreAndAJoinerAgrees) {
    WaveHarness wave(68);
    ASSERT_TRUE(wave.build());
    GameController* gs = wave.serverController();
    const WormholeBuilt b = findWormhole(gs);
    ASSERT_EQ(b.enemies.size(), 79u);
    const Enemy* first = b.enemies[0];
    const auto* glide = WaveTree::command<NavGlueToGrid>(first->navigator.get());
    ASSERT_NE(glide, nullptr);
    const Vector start = glideStart(first);

    // Half way through the glide a client joins: the same tree.
    wormholeStep(wave, 100);
    // 100 frames of 0.02 s are 2 s, which at 0.25 per second puts the influence near 0.5.
    EXPECT_LT(glide->influence, 0.6f);
    EXPECT_GT(std::hypot(first->position.x - start.x, first->position.y - start.y), 1.0f);
    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(WaveHarness::countLayers(*late), WaveHarness::countLayers(*wave.server));
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;

    // Fully on at 4 s, on its moving knot.
    int full = -1;
    for (int frame = 100; frame < 230 && full < 0; ++frame) {
        // Read before the step, so the number is the count of frames already played: 200 frames
        // make 4.0 s. The tolerance allows three frames either way.
        if (glide->influence >= 1.0f) full = frame;
        wormholeStep(wave, 1);
    }
    ASSERT_GE(full, 0);
    EXPECT_NEAR(full * GameRig::FRAME, 4.0, 0.061);
    // The knot is fixed at (0, 0), so this relies on the first enemy found being the one glued
    // there. At radius 300 the turn alone moves a knot 300 * 0.5 * 0.02 = 3 a frame, the size of
    // the tolerance.
    const Vector knot = b.ring->getKnotPosition(0, 0, nullptr, false);
    EXPECT_NEAR(first->position.x, knot.x, 3.0f);
    EXPECT_NEAR(first->position.y, knot.y, 3.0f);

    // The ring turns 0.5 rad/s about the centre, whose flights aim at
    // points within 0.2 of the half field (80, 48) round the middle.
    const auto* spin = WaveTree::command<NavSpin>(b.ring->navigator.get());
    ASSERT_NE(spin, nullptr);
    const float angleBefore = spin->targetAngle;
    std::vector<std::pair<float, float>> targets;
    for (int i = 0; i < 250; ++i) {
        wormholeStep(wave, 1);
        const auto* flight = dynamic_cast<const NavGotoBezierCustom*>(b.centre->navigator->currentCommand.get());
        // The current command may be something other than a flight, or a flight with no path yet;
        // such frames are skipped.
        if (flight && flight->path.getSegmentCount() >= 1) {
            Vector at, control;
            flight->path.getKnot(1, &at, &control);
            // Knot 1 ends the first segment, the point being aimed at. It is stored only when it
            // differs from the last one, so a flight does not add its target again each frame.
            if (targets.empty() || targets.back() != std::make_pair(at.x, at.y)) targets.push_back({at.x, at.y});
        }
        EXPECT_NEAR(b.ring->position.x, b.centre->position.x, 0.01f);
        EXPECT_NEAR(b.ring->position.y, b.centre->position.y, 0.01f);
    }
    float turned = spin->targetAngle - angleBefore;
    // The angle wraps at a full turn. From 5.0 it would end at 1.217, a difference of -3.783, and
    // one turn added gives 2.5. Once is enough, as 5 s turn the ring by less than a full circle.
    if (turned < 0.0f) turned += 6.2831855f;
    EXPECT_NEAR(turned, 2.5f, 0.02f);
    ASSERT_FALSE(targets.empty());
    for (const auto& [x, y] : targets) {
        EXPECT_GE(x, -80.0f);
        EXPECT_LT(x, 80.0f);
        EXPECT_GE(y, -48.0f);
        EXPECT_LT(y, 48.0f);
    }

    // Every bird shot: the barriers stand more than 2 s longer, vanish
    // without points, and the wave ends.
    wave.onServer([&] {
        for (Enemy* e : b.enemies)
            if (!dynamic_cast<Barrier5A3*>(e)) e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    // Taken after the kills so that the birds' points are already in it; any later change could
    // come only from the barriers leaving.
    const int32_t scoreAfterKills = wave.serverScore();
    const WaveHarness::Departure d = wave.watchDeparture("_a6f0d830");
    ASSERT_GE(d.gone, 0);
    ASSERT_GE(d.ended, 0);
    EXPECT_EQ(d.fewestStanding, 16);
    EXPECT_GT(d.gone * GameRig::FRAME, 2.0);
    // The window above 2 s is 0.2 s wide, ten frames.
    EXPECT_LT(d.gone * GameRig::FRAME, 2.2);
    EXPECT_GE(d.ended, d.gone);
    EXPECT_EQ(gs->state, GC_WAVEEND);
    EXPECT_EQ(wave.serverScore(), scoreAfterKills);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_EQ(late->exitReason, NetRole::EXIT_NONE);
    EXPECT_TRUE(WaveHarness::countLayers(*late).empty());
    EXPECT_TRUE(RolePair::sameObjectMaps(*wave.server, *late));
}

TEST(WaveWormhole, TheIntroShowsASafeRingOfSixtyAtTheMiddleOnTheClientOnly) {
    WaveHarness wave(68);
    GameController* gs = wave.serverController();
    wave.onServer([&] {
        // The intro is entered directly instead of through build, as the ring has to be looked at
        // during wave setup.
        gs->setWave(68);
        gs->gotoState(GC_WAVESETUP, 0);
    });
    wave.step(3);
    ASSERT_NE(wave.clientController(), nullptr);
    // The server's layer stays empty, so the ring found below was made by the client itself.
    EXPECT_EQ(gs->getLayer(LAYER_EFFECTS_BACK)->firstChild, nullptr);
    std::vector<const SafeZoneStrip*> rings;
    for (BasicLink* link = wave.clientController()->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
        if (const auto* ring = dynamic_cast<const SafeZoneStrip*>(static_cast<const Renderable*>(link)))
            rings.push_back(ring);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->position.x, 0.0f);
    EXPECT_EQ(rings[0]->position.y, 0.0f);
    EXPECT_EQ(rings[0]->position.z, 0.0f);
    // The stripe runs half its width either side of the radius.
    const Vertex* v = rings[0]->ring()->vertexBuffer.data;
    // The first two vertices are the stripe's two edges on the x axis. Their mean gives the radius
    // whatever the stripe's width: edges at 60 - w/2 and 60 + w/2 average to 60.
    EXPECT_FLOAT_EQ((v[0].x + v[1].x) * 0.5f, 60.0f);
}
