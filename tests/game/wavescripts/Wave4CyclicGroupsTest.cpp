// The cyclic lattices at indices 13 and 88: four lattices of twelve fly to
// four stops of one closed path and then all move on one stop every 6 s.
// The first form holds chickens, two per lattice shut in shells; the later
// form, at zoom 1.25, pilots and two barrier spheres per lattice.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/BarrierSphere.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "support/GameRig.h"
#include "support/HostSentWave.h"
#include "support/WanderTargets.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// The four stops as fractions of the closed path. The fifth entry, 1.0, is the same point as 0.0;
// it lets leg i run forwards from kStops[i] to kStops[i + 1], so the last leg ends at 1.0 instead
// of running back to 0.
constexpr float kStops[5] = {0.0f, 0.29f, 0.5f, 0.695f, 1.0f};

// path stays null unless exactly one was found. knots[g] belongs to lattices[g]; the two lists
// grow together, and the pointers are borrowed from the tree.
struct CyclicBuilt {
    HelperBezierPath* path = nullptr;
    std::vector<HelperGrid*> lattices;
    // Per lattice, what stands on its twelve knots in creation order.
    std::vector<std::vector<Enemy*>> knots;
};

// Splits the flat enemies layer by order: a lattice opens a new group, and whatever follows joins
// it until the next lattice. This works only while each lattice is created before its own twelve
// members and after those of the one before.
CyclicBuilt findCyclic(GameController* gc) {
    CyclicBuilt b;
    const auto paths = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    if (paths.size() == 1) b.path = paths[0];
    for (OqaBase* o : WaveTree::children(gc->getLayer(LAYER_ENEMIES))) {
        if (auto* lattice = dynamic_cast<HelperGrid*>(o)) {
            b.lattices.push_back(lattice);
            b.knots.emplace_back();
        } else if (!b.knots.empty()) {
            // An object that is no Enemy is kept as null rather than skipped, so the others keep
            // their places and the null check in the build test catches it.
            b.knots.back().push_back(dynamic_cast<Enemy*>(o));
        }
    }
    return b;
}

struct FormCase {
    int32_t index;
    float zoom;
    WaveHarness::Counts built;
};

// GoogleTest finds this by argument type, so it must stay in FormCase's namespace. Without it a
// failing case would be shown as raw bytes instead of "wave 13".
void PrintTo(const FormCase& c, std::ostream* out) { *out << "wave " << c.index; }

class Wave4CyclicGroupsForm : public testing::TestWithParam<FormCase> {};

}  // namespace

TEST_P(Wave4CyclicGroupsForm, BuildsAClosedPathAndFourTouringLatticesOfTwelve) {
    const FormCase& c = GetParam();
    WaveHarness wave(c.index);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0x318b2e3eu);
    EXPECT_FALSE(w->bCleanSweep);
    EXPECT_EQ(w->zoom, c.zoom);
    ASSERT_NE(wave.clientWave(), nullptr);
    EXPECT_EQ(wave.clientWave()->zoom, c.zoom);
    EXPECT_EQ(wave.countsAfterBuild, c.built);
    const bool bLater = c.index == 88;
    const CyclicBuilt b = findCyclic(wave.serverController());
    ASSERT_NE(b.path, nullptr);
    // The loop through the top edge's middle, a third right, the centre, a third left.
    EXPECT_EQ(b.path->style, 0);
    EXPECT_EQ(b.path->phaseRate, 0.0f);
    EXPECT_EQ(b.path->headingOffset, 0.0f);
    EXPECT_TRUE(b.path->bLooping);
    ASSERT_EQ(b.path->path.getSegmentCount(), 4);
    // Each row is x, y, arm x, arm y. The places grow with the zoom and the arms do not: at 1.25
    // the first knot is at y = 300 and the second at x = 333, with arms still of 400 and -100.
    const float knots[4][4] = {{0, 240, 400, 0}, {266.4f, 0, 0, -100}, {0, 0, 0, -100}, {-266.4f, 0, 0, -100}};
    for (int i = 0; i < 4; ++i) {
        Vector p, arm;
        b.path->path.getKnot(i, &p, &arm);
        EXPECT_NEAR(p.x, knots[i][0] * c.zoom, 0.01f) << i;
        EXPECT_NEAR(p.y, knots[i][1] * c.zoom, 0.01f) << i;
        EXPECT_EQ(arm.x, knots[i][2]) << i;
        EXPECT_EQ(arm.y, knots[i][3]) << i;
    }
    ASSERT_EQ(b.lattices.size(), 4u);
    int spheres = 0, shells = 0, birds = 0;
    for (size_t g = 0; g < 4; ++g) {
        SCOPED_TRACE(testing::Message() << "lattice " << g);
        const HelperGrid* lattice = b.lattices[g];
        EXPECT_EQ(lattice->knotsX, 3);
        EXPECT_EQ(lattice->knotsY, 4);
        EXPECT_EQ(lattice->gridWidth, 105.0f);
        EXPECT_EQ(lattice->gridHeight, 200.0f);
        EXPECT_FALSE(lattice->bColumnMajorHeadings);
        EXPECT_FALSE(lattice->bInvertHeadings);
        EXPECT_TRUE(lattice->postEffectWaveLocal_bEnable);
        // Compared exactly with the float value of pi widened to double; pi written at full double
        // precision would not match.
        EXPECT_EQ(lattice->postEffectWaveLocal_timeFactor, static_cast<double>(3.1415927f));
        EXPECT_EQ(lattice->postEffectWaveLocal_amplitude, 5.0f);
        EXPECT_EQ(lattice->postEffectWaveLocal_intensityTL.x, 0.0f);
        EXPECT_EQ(lattice->postEffectWaveLocal_intensityTL.y, 1.0f);
        EXPECT_EQ(lattice->postEffectWaveLocal_intensityBR.x, 0.0f);
        EXPECT_EQ(lattice->postEffectWaveLocal_intensityBR.y, 1.0f);
        const Navigator* nav = lattice->navigator.get();
        const auto* park = WaveTree::command<NavStatic>(nav);
        ASSERT_NE(park, nullptr);
        EXPECT_EQ(park->targetPosition.x, 0.0f);
        // Twice as far up as the top edge: 480 against 240, or 600 against 300 at zoom 1.25. The
        // lattices therefore start well above the field.
        EXPECT_EQ(park->targetPosition.y, 480.0f * c.zoom);
        EXPECT_EQ(nav->loopMode, 3);
        const auto* arrival = WaveTree::command<NavPathPosition>(nav);
        ASSERT_NE(arrival, nullptr);
        EXPECT_EQ(arrival->pPath.get(), b.path);
        EXPECT_EQ(arrival->fraction, kStops[g]);
        EXPECT_EQ(arrival->influenceInterpolation, 3);
        // A sixth per second over a duration of 6 s brings the influence to full strength just as
        // the arrival ends, so the two values have to change together.
        EXPECT_EQ(arrival->influenceRate, 1.0f / 6.0f);
        EXPECT_EQ(arrival->duration, 6.0);
        // Queued legs: stop g, g + 1, g + 2, g + 3 round to g.
        std::vector<const NavFollowPath*> legs;
        for (OqaBase* o : WaveTree::children(nav))
            if (const auto* leg = dynamic_cast<const NavFollowPath*>(o)) legs.push_back(leg);
        ASSERT_EQ(legs.size(), 4u);
        for (size_t j = 0; j < 4; ++j) {
            // Each lattice starts its round at its own stop. For g = 2 the legs are 0.5 to 0.695,
            // 0.695 to 1, 0 to 0.29 and 0.29 to 0.5, which ends where the first began, so the
            // round can repeat without a jump.
            const size_t i = (g + j) % 4;
            EXPECT_EQ(legs[j]->pPath.get(), b.path);
            EXPECT_EQ(legs[j]->fromFraction, kStops[i]) << j;
            EXPECT_EQ(legs[j]->toFraction, kStops[i + 1]) << j;
            EXPECT_EQ(legs[j]->pathProgress.curve, 6) << j;
            // Time-based: a sixth of the leg per second.
            EXPECT_EQ(legs[j]->pathProgress.speed, 1.0f / 6.0f);
        }
        ASSERT_EQ(b.knots[g].size(), 12u);
        // k runs through a column before moving to the next, k = 4 * col + row, which is the order
        // of creation. Knot (1, 1) is entry 5, the one the broken shell test opens.
        for (int32_t col = 0, k = 0; col < 3; ++col)
            for (int32_t row = 0; row < 4; ++row, ++k) {
                SCOPED_TRACE(testing::Message() << "knot (" << col << ", " << row << ")");
                Enemy* e = b.knots[g][static_cast<size_t>(k)];
                ASSERT_NE(e, nullptr);
                const auto* hold = WaveTree::command<NavGlueToGrid>(e->navigator.get());
                ASSERT_NE(hold, nullptr);
                EXPECT_EQ(hold->pGrid.get(), lattice);
                EXPECT_EQ(hold->knotX, col);
                EXPECT_EQ(hold->knotY, row);
                EXPECT_FALSE(hold->bUseLocalCoordinates);
                EXPECT_EQ(hold->influenceRate, 0.0f);
                // The two inner knots of the middle column, so eight over the four lattices.
                const bool bSpecial = col == 1 && (row == 1 || row == 2);
                if (bLater && bSpecial) {
                    const auto* sphere = dynamic_cast<const BarrierSphere*>(e);
                    ASSERT_NE(sphere, nullptr);
                    // A sphere goes when the wave ends and must not keep it open; the departure
                    // test at index 88 times this.
                    EXPECT_TRUE(sphere->bLeavesAtWaveEnd);
                    EXPECT_FALSE(sphere->bBlocksWaveEnd);
                    EXPECT_FALSE(sphere->bAnchored);
                    EXPECT_EQ(sphere->scale.x, 1.0f);
                    EXPECT_EQ(sphere->bendAngle, 0.0f);
                    EXPECT_GE(sphere->angleOffset, 0.0f);
                    EXPECT_LT(sphere->angleOffset, 6.2831855f);
                    ++spheres;
                    continue;
                }
                const Razizor* bird = dynamic_cast<const Razizor*>(e);
                if (!bLater && bSpecial) {
                    const auto* shell = dynamic_cast<const EggshellCoin*>(e);
                    ASSERT_NE(shell, nullptr);
                    EXPECT_EQ(shell->coinType, 0);
                    EXPECT_EQ(shell->scale.x, 0.8f);
                    // From here the chicken inside stands in for its shell, so the checks on look,
                    // orientation, frame and brightness cover the enclosed ones too.
                    bird = dynamic_cast<const Razizor*>(shell->content.get());
                    ASSERT_NE(bird, nullptr);
                    // Without a parent it is in no layer, which is why the expected counts for
                    // index 13 list 40 chickens and not 48.
                    EXPECT_EQ(bird->getParentObject(), nullptr);
                    EXPECT_TRUE(bird->bIntangible);
                    EXPECT_EQ(bird->navigator->loopMode, 2);
                    const auto* wander = WaveTree::command<NavGotoBezierCustom>(bird->navigator.get());
                    ASSERT_NE(wander, nullptr);
                    EXPECT_FALSE(wander->bTimeBased);
                    EXPECT_EQ(wander->speed, 100.0f);
                    // Two opposite corners of the box as fractions of the half field: left and
                    // high, then right and low. It reaches 0.8 of the way up but only halfway
                    // down.
                    EXPECT_EQ(wander->targetBoxA[0], -0.8f);
                    EXPECT_EQ(wander->targetBoxA[1], 0.8f);
                    EXPECT_EQ(wander->targetBoxB[0], 0.8f);
                    EXPECT_EQ(wander->targetBoxB[1], -0.5f);
                    EXPECT_EQ(wander->tangentLength, 200.0f);
                    ++shells;
                }
                ASSERT_NE(bird, nullptr);
                EXPECT_EQ(bird->lookMode, 2);
                EXPECT_EQ(bird->navigator->orientation, 1);
                if (bLater) {
                    EXPECT_NE(dynamic_cast<const RazizorPilot*>(bird), nullptr);
                    EXPECT_EQ(bird->bodyStyle, 1);
                    EXPECT_EQ(bird->faceStyle, 1);
                    // Frames rise along the diagonals, from 0 at knot (0, 0) to 2 * (2 + 3) = 10
                    // at knot (2, 3).
                    EXPECT_EQ(bird->bodyFrame, 2 * (col + row));
                } else {
                    EXPECT_EQ(dynamic_cast<const RazizorPilot*>(bird), nullptr);
                    EXPECT_EQ(bird->bodyStyle, 0);
                    // Frames -4, -12, -20, -28 by lattice; rows 0.6 to full brightness.
                    const int32_t frames[4] = {-4, -12, -20, -28};
                    const int brightness[4] = {153, 187, 221, 255};
                    // The frame goes by lattice and the brightness by row, in steps of 34: 153 is
                    // 0.6 of 255.
                    EXPECT_EQ(bird->bodyFrame, frames[g]);
                    EXPECT_EQ(bird->brightness, brightness[row]);
                }
                ++birds;
            }
    }
    // Chickens in shells count as birds too, hence 48 in the first form; in the later form eight
    // spheres take those places and leave 40.
    EXPECT_EQ(birds, bLater ? 40 : 48);
    EXPECT_EQ(spheres, bLater ? 8 : 0);
    EXPECT_EQ(shells, bLater ? 0 : 8);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST_P(Wave4CyclicGroupsForm, EachLatticeIsOnItsStopAfterSixSecondsThenAllMoveOnOneStopPerSixSeconds) {
    const FormCase& c = GetParam();
    WaveHarness wave(c.index);
    ASSERT_TRUE(wave.build());
    const CyclicBuilt b = findCyclic(wave.serverController());
    ASSERT_EQ(b.lattices.size(), 4u);
    // The stops: the top edge's middle, near the right knot, the centre, near the left knot.
    const float stops[4][2] = {{0, 240}, {266.4f, 0}, {0, 0}, {-266.4f, 0}};
    // Steps in whole frames until the time is reached, so it may stop up to a frame late.
    auto playTo = [&](double seconds) {
        while (wave.time < seconds) {
            WaveHarness::shelterShips(wave.serverController());
            wave.step();
        }
    };
    const double start = wave.time;
    Vector seen[2][4];
    for (int step = 0; step < 2; ++step) {
        // The extra 0.05 s makes sure that the arrival or leg has ended, so the looks are at 6.05
        // s and 12.05 s after the build. The next leg has then just begun, and the tolerance of
        // 0.5 has to cover that bit of travel.
        playTo(start + 6.0 * (step + 1) + 0.05);
        for (size_t g = 0; g < 4; ++g) {
            SCOPED_TRACE(testing::Message() << "step " << step << " lattice " << g);
            // On arrival lattice g is at stop g, one leg later at g + 1; lattice 3 then wraps
            // round to stop 0.
            const size_t stop = (g + static_cast<size_t>(step)) % 4;
            const Vector at = b.lattices[g]->navigator->position;
            seen[step][g] = at;
            // The fraction's place on the loop, near the knot it stands for.
            const Vector onPath = b.path->evaluateAt(kStops[stop], nullptr);
            EXPECT_NEAR(at.x, onPath.x, 0.5f);
            EXPECT_NEAR(at.y, onPath.y, 0.5f);
            // Far looser than the check against the curve, because the fractions 0.29 and 0.695
            // fall near their knots and not on them.
            EXPECT_NEAR(at.x, stops[stop][0] * c.zoom, 15.0f);
            EXPECT_NEAR(at.y, stops[stop][1] * c.zoom, 15.0f);
        }
    }
    // In step: each lattice now where the next one stood 6 s before.
    for (size_t g = 0; g < 4; ++g) {
        EXPECT_NEAR(seen[1][g].x, seen[0][(g + 1) % 4].x, 0.5f) << g;
        EXPECT_NEAR(seen[1][g].y, seen[0][(g + 1) % 4].y, 0.5f) << g;
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Objects per class after the build: one path, four lattices, 40 open birds, and 8 shells at index
// 13 or 8 spheres at index 88. The whole map is compared, so an object of a further class fails
// too.
INSTANTIATE_TEST_SUITE_P(
    BothForms, Wave4CyclicGroupsForm,
    testing::Values(FormCase{13, 1.0f, {{"_65285ca8", 1}, {"_65229cc6", 4}, {"_1fba92f5", 40}, {"_c7186ff0", 8}}},
                    FormCase{88, 1.25f, {{"_65285ca8", 1}, {"_65229cc6", 4}, {"_d688ca5d", 40}, {"_40e8398e", 8}}}));

TEST(Wave4CyclicGroups, ABrokenShellFreesItsChickenOneTickLaterToWanderOnBothPeersAndALateJoinerGetsTheSameTree) {
    WaveHarness wave(13);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    const CyclicBuilt b = findCyclic(gc);
    ASSERT_EQ(b.knots.size(), 4u);
    // Knot (1, 1) of the first lattice.
    auto* shell = dynamic_cast<EggshellCoin*>(b.knots[0][5]);
    ASSERT_NE(shell, nullptr);
    // Both IDs are read before the break. The shell is gone one step later, so from then on
    // objects are looked up by ID and its pointer is not used again.
    const int32_t shellUid = shell->objectUID;
    const int32_t chickenUid = shell->content->objectUID;
    // Three seconds into the lattice's arrival.
    for (int i = 0; i < 150; ++i) {
        WaveHarness::shelterShips(gc);
        wave.step();
    }
    const Vector at = shell->position;
    wave.onServer([&] { shell->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
    const auto* chicken = GameRig::twin<Razizor>(wave.server, chickenUid);
    ASSERT_NE(chicken, nullptr);
    // Waiting outside the layers in the frame of the break.
    EXPECT_EQ(chicken->getParentObject(), gc->getDeferredEnemies());
    // This one step takes the chicken from the deferred enemies into the layer and removes the
    // shell; the client's copy is looked up only after it.
    wave.step();
    EXPECT_EQ(GameRig::twin<Enemy>(wave.server, shellUid), nullptr);
    EXPECT_EQ(chicken->getParentObject(), gc->getLayer(LAYER_ENEMIES));
    EXPECT_FALSE(chicken->bIntangible);
    const auto* copy = GameRig::twin<Razizor>(wave.client, chickenUid);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParentObject(), wave.clientController()->getLayer(LAYER_ENEMIES));
    const auto* hatch = dynamic_cast<const NavStatic*>(chicken->navigator->previousCommand.get());
    ASSERT_NE(hatch, nullptr);
    // The place travels in half precision: a quarter unit up there.
    EXPECT_NEAR(hatch->targetPosition.x, at.x, 0.25f);
    EXPECT_NEAR(hatch->targetPosition.y, at.y, 0.25f);
    // Looser than the check on the jump, as the chicken may already be moving: at speed 100, a
    // frame of 0.02 s is worth about 2 units.
    EXPECT_NEAR(chicken->navigator->position.x, at.x, 5.0f);
    EXPECT_NEAR(chicken->navigator->position.y, at.y, 5.0f);
    // Its wandering targets for 12 s, as each peer drew them.
    WanderTargets targets[2];
    // 600 frames are 12 s. The wrapper is needed because a failed ASSERT inside a helper returns
    // only from the helper; this stops the test as well.
    ASSERT_NO_FATAL_FAILURE(gatherWanderTargets<Razizor>(wave, chickenUid, 600, targets));
    // At least two targets are asked for first, so that two empty lists cannot pass as equal on
    // the next line.
    EXPECT_GE(targets[0].size(), 2u);
    EXPECT_EQ(targets[0], targets[1]);
    // The wander box in field units: 0.8 * 400 = 320 to either side, 0.8 * 240 = 192 up and 0.5 *
    // 240 = 120 down.
    expectWanderTargetsWithin(targets[0], -320.0f, 320.0f, -120.0f, 192.0f);
    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(WaveHarness::countLayers(*late), WaveHarness::countLayers(*wave.server));
    // The freed chicken in play, the other seven shells still closed.
    const auto* joined = GameRig::twin<Razizor>(late, chickenUid);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->getParentObject(), GameRig::controllerOf(late)->getLayer(LAYER_ENEMIES));
    EXPECT_EQ(WaveHarness::countLayers(*late).at("_c7186ff0"), 7);
    ASSERT_TRUE(wave.killUntilEnd(1000));
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_TRUE(WaveHarness::countLayers(*late).empty());
    EXPECT_TRUE(RolePair::sameObjectMaps(*wave.server, *late));
}

TEST(Wave4CyclicGroups, ShellsAndTheirFreedChickensHoldTheWaveOpenUntilShotWithoutACleanSweep) {
    WaveHarness wave(13);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    const CyclicBuilt b = findCyclic(gc);
    std::vector<EggshellCoin*> shells;
    for (const auto& knots : b.knots)
        for (Enemy* e : knots)
            if (auto* shell = dynamic_cast<EggshellCoin*>(e)) {
                shells.push_back(shell);
                // killUntilEnd has to pass over the objects listed here, so the shells stay whole
                // while the open chickens are shot.
                wave.spared.insert(shell->objectUID);
            }
    ASSERT_EQ(shells.size(), 8u);
    // The forty open chickens shot; the shells alone keep the wave going.
    EXPECT_FALSE(wave.killUntilEnd(150));
    EXPECT_EQ(wave.kills, 40);
    EXPECT_EQ(gc->state, GC_PLAY);
    std::vector<int32_t> freed;
    // Noted while the shells still hold their chickens; after the break the IDs serve to find them
    // on the server.
    for (EggshellCoin* shell : shells) freed.push_back(shell->content->objectUID);
    // All eight break with no step between, so no closed shell is left to hold the wave open while
    // the chickens are still deferred.
    wave.onServer([&] {
        for (EggshellCoin* shell : shells) shell->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    for (int32_t uid : freed)
        EXPECT_EQ(GameRig::twin<Enemy>(wave.server, uid)->getParentObject(), gc->getDeferredEnemies());
    // Nothing left in play but the chickens waiting to come out.
    wave.step();
    EXPECT_EQ(gc->state, GC_PLAY);
    for (int32_t uid : freed)
        EXPECT_EQ(GameRig::twin<Enemy>(wave.server, uid)->getParentObject(), gc->getLayer(LAYER_ENEMIES));
    wave.spared.clear();
    // The freed chickens alone must now keep the wave from ending; only after this are they shot.
    EXPECT_FALSE(wave.playUntilEnd(false, 100));
    ASSERT_TRUE(wave.killUntilEnd(200));
    // 40 open chickens and 8 freed ones. The shells, broken directly above, are not among the
    // kills.
    EXPECT_EQ(wave.kills, 48);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave4CyclicGroups, TheLaterFormsSpheresOutlastTheLastPilotByMoreThanTwoSecondsThenVanishWithoutPoints) {
    WaveHarness wave(88);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    const CyclicBuilt b = findCyclic(gc);
    ASSERT_EQ(b.knots.size(), 4u);
    // All 40 pilots are shot before a step is run, so the departure is timed from a point where
    // only the spheres are left.
    wave.onServer([&] {
        for (const auto& knots : b.knots)
            for (Enemy* e : knots)
                if (dynamic_cast<RazizorPilot*>(e))
                    e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    // Read once the pilots have been shot, so that their points are not mistaken for points from
    // the spheres.
    const int32_t scoreAfterKills = wave.serverScore();
    const WaveHarness::Departure d = wave.watchDeparture("_40e8398e");
    ASSERT_GE(d.gone, 0);
    ASSERT_GE(d.ended, 0);
    EXPECT_EQ(d.fewestStanding, 8);
    // With frames of 0.02 s the two bounds leave room for frames 101 to 109.
    EXPECT_GT(d.gone * GameRig::FRAME, 2.0);
    EXPECT_LT(d.gone * GameRig::FRAME, 2.2);
    EXPECT_GE(d.ended, d.gone);
    EXPECT_EQ(wave.serverScore(), scoreAfterKills);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave4CyclicGroupsFromAHost, AVariantAboveOneBuildsTheLaterFormANegativeOneOrASecondBuildEndsTheClientsGame) {
    // variant is the value sent for the wave and builds the number of builds sent; built is
    // compared only when the client is expected to accept.
    struct Case {
        const char* name;
        int32_t variant;
        int builds;
        bool bRefused;
        WaveHarness::Counts built;
    };
    // A variant of 5 under index 13 must give the very counts of index 88, so the form follows the
    // variant sent and not the index. The other two cases are refused, so their counts stay empty.
    const Case cases[] = {
        {"variant 5", 5, 1, false, {{"_65285ca8", 1}, {"_65229cc6", 4}, {"_d688ca5d", 40}, {"_40e8398e", 8}}},
        {"variant -1", -1, 1, true, {}},
        {"variant 0 built twice", 0, 2, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, since a refused build ends the client's game and would spoil
        // the next one.
        HostSentWave rig;
        ASSERT_TRUE(rig.make(13, 0x318b2e3eu));
        EXPECT_TRUE(rig.send({c.variant}, c.builds, c.bRefused));
        if (!c.bRefused) {
            EXPECT_EQ(WaveHarness::countLayers(*rig.client), c.built);
        }
        // The server runs on for a few ticks after the client has accepted or refused, and must
        // stay in its game either way.
        for (int i = 0; i < 5; ++i) rig.tickServerRoot();
        EXPECT_EQ(rig.server->exitReason, NetRole::EXIT_NONE);
    }
}
