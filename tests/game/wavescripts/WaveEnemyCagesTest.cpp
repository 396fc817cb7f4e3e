// The cages wave played in the wave harness, both forms: cages of walls
// round chicks and a chicken column wander the upper field, two or three at
// a time; shooting walls never ends a cage, shooting its animals makes the
// walls vanish unshot and brings the next cage in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierBase.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/waves/Wave.h"
#include "support/HostSentWave.h"
#include "support/RolePair.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Plays wave indices 6 and 85 on a server and client pair and checks the server's object tree
// against a table of expected cages. findCages walks the tree from the queue down to walls,
// lattice and animals, and cageKnots turns one cage into text rows that compare directly with the
// table. The other tests kill chosen walls or animals through the server, step the harness and
// search the tree again, because the pointers found go stale as objects are removed. Uids carry an
// object's identity across steps and from one peer to the other. The last test counts what a
// client builds from a wave sent by a host.
struct CagesCage {
    EnemyGroup* cage = nullptr;
    EnemyGroup* walls = nullptr;
    EnemyGroup* animals = nullptr;
    HelperGrid* lattice = nullptr;
    std::vector<BarrierBase*> barriers;
    std::vector<Enemy*> animalList;
};

// A snapshot of one walk: the raw pointers hold only while their objects live. A null queue means
// the layer did not have the expected shape, so callers test it or the cage count before going
// further.
struct CagesBuilt {
    GroupFirstN* queue = nullptr;
    std::vector<CagesCage> cages;
};

// Lists the cages already out and those still in the queue's reserve. The tests rely on the ones
// that are out coming first, so that cages[numberN] is the next one due.
CagesBuilt findCages(GameController* gc) {
    CagesBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    // The cast result is stored inside the condition, so a single top object of another type also
    // leaves queue null and returns no cages.
    if (top.size() != 1 || !(b.queue = dynamic_cast<GroupFirstN*>(top[0]))) return b;
    for (OqaBase* c : WaveTree::members(b.queue, b.queue->pReserve.get())) {
        CagesCage cage;
        cage.cage = dynamic_cast<EnemyGroup*>(c);
        const std::vector<OqaBase*> parts = WaveTree::children(c);
        // A cage without exactly two parts ends the walk but keeps the cages gathered so far; the
        // mismatch then shows as a short cage count.
        if (parts.size() != 2) return b;
        cage.walls = dynamic_cast<EnemyGroup*>(parts[0]);
        cage.lattice = dynamic_cast<HelperGrid*>(parts[1]);
        // The walls group has mixed children, the barriers and one nested group of animals, so
        // each child is sorted by type.
        for (OqaBase* w : WaveTree::children(cage.walls)) {
            if (auto* barrier = dynamic_cast<BarrierBase*>(w)) cage.barriers.push_back(barrier);
            if (auto* group = dynamic_cast<EnemyGroup*>(w)) cage.animals = group;
        }
        // The cast is unchecked: whatever sits in the animals group is taken to be an Enemy.
        for (OqaBase* a : WaveTree::children(cage.animals)) cage.animalList.push_back(static_cast<Enemy*>(a));
        b.cages.push_back(cage);
    }
    return b;
}

// A cage's knots as rows of letters: l, r, u, d a wall facing out of the
// left, right, top or bottom side; c a chick; C a chicken; - nothing.
std::vector<std::string> cageKnots(const CagesCage& cage, int rows) {
    // Rows are indexed by knotY and letters by knotX. The width of 7 is fixed because both forms
    // use seven columns; only the row count differs.
    std::vector<std::string> map(rows, std::string(7, '-'));
    auto put = [&](Enemy* e, char letter) {
        const auto* hold = WaveTree::command<NavGlueToGrid>(e->navigator.get());
        // A piece with no glue command or with a knot outside the map is left out. It then shows
        // up as a missing letter in the comparison instead of writing past the strings.
        if (!hold || hold->knotY < 0 || hold->knotY >= rows || hold->knotX < 0 || hold->knotX >= 7) return;
        map[hold->knotY][hold->knotX] = letter;
    };
    for (BarrierBase* b : cage.barriers) {
        // The comparisons are exact, so an angle that is off by even a rounding step gives '?' and
        // fails the map check.
        const char letter = b->angleOffset == 0.0f      ? 'r'
                            : b->angleOffset == PI      ? 'l'
                            : b->angleOffset == HALF_PI ? 'u'
                            : b->angleOffset == -HALF_PI ? 'd'
                                                         : '?';
        put(b, letter);
    }
    // Animals are written after the walls, so an animal sharing a knot with a wall would replace
    // its letter and the map would no longer match.
    for (Enemy* a : cage.animalList) put(a, dynamic_cast<Razizor*>(a) ? 'C' : dynamic_cast<Chick*>(a) ? 'c' : '?');
    return map;
}

// Repeats shelterShips ahead of each step. Calling wave.step() directly from a test would leave it
// out for that frame.
void cagesStepSheltered(WaveHarness& wave, int frames) {
    for (int i = 0; i < frames; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

// Deals 1000000 damage to each enemy, far above the 500 or 2800 hit points of the walls. It does
// not step the wave, so callers must step before they look for the consequences. The pointers have
// to be live, hence a fresh findCages beforehand.
void cagesKillOnServer(WaveHarness& wave, const std::vector<Enemy*>& enemies) {
    wave.onServer([&] {
        for (Enemy* e : enemies) e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
}

// Expected values for one form: index picks the wave, active is how many cages are out at once,
// and knots describes a single cage since all cages of a form share the layout.
struct CagesCase {
    int32_t index;
    int cages, active, rows;
    float zoom, entryY, halfWidth;
    int32_t barrierHitPoints;
    std::vector<std::string> knots;
};

// The zoom of 1.25 scales the entry line and the half width: 360 x 1.25 = 450 and 400 x 1.25 =
// 500. The letters give 8 walls a cage for index 6 (3 + 2 + 3) and 10 for index 85 (3 + 2 + 2 +
// 3).
const CagesCase kCagesCases[] = {
    {6, 5, 2, 3, 1.0f, 360.0f, 400.0f, 500, {"-u-u-u-", "lccCccr", "-d-d-d-"}},
    {85, 6, 3, 5, 1.25f, 450.0f, 500.0f, 2800, {"-u-u-u-", "lccCccr", "-ccCcc-", "lccCccr", "-d-d-d-"}},
};

}  // namespace

// Inspects the tree straight after build, before any further stepping, so the first cages are on
// their first leg and the others still wait in the reserve.
TEST(WaveEnemyCages, EachFormBuildsItsCagesOfWallsAndAnimalsOnBulgingLattices) {
    for (const CagesCase& c : kCagesCases) {
        SCOPED_TRACE(c.index);
        WaveHarness wave(c.index);
        ASSERT_TRUE(wave.build());
        EXPECT_EQ(wave.serverWave()->zoom, c.zoom);
        const CagesBuilt b = findCages(wave.serverController());
        ASSERT_NE(b.queue, nullptr);
        EXPECT_EQ(b.queue->numberN, c.active);
        ASSERT_EQ(static_cast<int>(b.cages.size()), c.cages);
        // The queue's own children are just the cages that are out, while b.cages also holds the
        // reserve: 2 of 5 for index 6, 3 of 6 for index 85.
        EXPECT_EQ(static_cast<int>(WaveTree::children(b.queue).size()), c.active);
        for (int m = 0; m < c.cages; ++m) {
            SCOPED_TRACE(m);
            const CagesCage& cage = b.cages[m];
            ASSERT_NE(cage.walls, nullptr);
            ASSERT_NE(cage.lattice, nullptr);
            ASSERT_NE(cage.animals, nullptr);
            // The nesting: walls and lattice in the cage, the animals among the walls.
            EXPECT_EQ(cage.walls->group.get(), cage.cage);
            EXPECT_EQ(cage.lattice->group.get(), cage.cage);
            EXPECT_EQ(cage.lattice->servedGroup.get(), cage.walls);
            EXPECT_TRUE(cage.lattice->bBoundToGroup);
            EXPECT_EQ(cage.animals->group.get(), cage.walls);
            EXPECT_EQ(cage.lattice->knotsX, 7);
            EXPECT_EQ(cage.lattice->knotsY, c.rows);
            EXPECT_EQ(cage.lattice->gridWidth, 210.0f);
            // Both sides measure 30 times the knot count: 7 x 30 = 210 wide, and 90 or 150 high
            // for 3 or 5 rows.
            EXPECT_EQ(cage.lattice->gridHeight, 30.0f * c.rows);
            EXPECT_FALSE(cage.lattice->bColumnMajorHeadings);
            EXPECT_FALSE(cage.lattice->bInvertHeadings);
            EXPECT_TRUE(cage.lattice->thicknessBulge_bEnable);
            EXPECT_EQ(cage.lattice->thicknessBulge_leftValue, 0.7f);
            EXPECT_EQ(cage.lattice->thicknessBulge_rightValue, 0.7f);
            EXPECT_EQ(cage.lattice->thicknessBulge_sineAmplitude, 0.5f);
            // Knots and their occupants.
            EXPECT_EQ(cageKnots(cage, c.rows), c.knots);
            for (BarrierBase* barrier : cage.barriers) {
                // The walls are anchored to the animals group, not to the cage or the lattice.
                // This is the link between the walls and the animals whose deaths the next test
                // follows.
                EXPECT_EQ(barrier->anchor.get(), cage.animals);
                EXPECT_EQ(barrier->bendAngle, 0.0f);
                EXPECT_EQ(barrier->scale.x, 1.0f);
                EXPECT_EQ(barrier->maxHitPoints, c.barrierHitPoints);
                EXPECT_FALSE(barrier->bLeavesAtWaveEnd);
                // Together the two casts show that a form uses a single barrier class: Barrier5A3
                // for index 85 and Barrier5A1 for index 6.
                EXPECT_EQ(dynamic_cast<Barrier5A3*>(barrier) != nullptr, c.index == 85);
                EXPECT_EQ(dynamic_cast<Barrier5A1*>(barrier) != nullptr, c.index == 6);
            }
            EXPECT_EQ(static_cast<int>(cage.barriers.size()), c.index == 6 ? 8 : 10);
            for (Enemy* animal : cage.animalList) {
                const auto* hold = WaveTree::command<NavGlueToGrid>(animal->navigator.get());
                ASSERT_NE(hold, nullptr);
                EXPECT_TRUE(hold->bUseLocalCoordinates);
                EXPECT_EQ(hold->pGrid.get(), cage.lattice);
                EXPECT_EQ(hold->pAttachedFormation.get(), cage.lattice);
                EXPECT_EQ(hold->duration, -1.0);
                EXPECT_EQ(animal->navigator->orientation, 1);
                if (auto* chicken = dynamic_cast<Razizor*>(animal)) {
                    // The body frame advances by 4 with each cage and is shared by the chickens
                    // within one: 24 for the first cage, 44 for the sixth.
                    EXPECT_EQ(chicken->bodyFrame, 24 + 4 * m);
                    EXPECT_EQ(chicken->lookMode, 2);
                }
            }
            // Each cage comes in above the top edge at its own x, pointing
            // down, then wanders the upper field.
            const Navigator* nav = cage.lattice->navigator.get();
            EXPECT_EQ(nav->loopMode, 2);
            const auto* wander = WaveTree::command<NavGotoBezierCustom>(nav);
            ASSERT_NE(wander, nullptr);
            // A waiting cage still holds its jump; one out has dropped it and
            // began its first leg there.
            Vector from(-1000.0f, -1000.0f, 0.0f);
            // Cages from index active onward are the waiting ones, so their start is read from the
            // pending entry command.
            if (m >= c.active) {
                const NavCommand* entry = nav->previousCommand.get();
                ASSERT_NE(entry, nullptr);
                EXPECT_EQ(entry->getRuntimeClass()->classID, 0x483a8b4du);
                EXPECT_EQ(entry->targetAngle, -HALF_PI);
                from = entry->targetPosition;
            } else {
                EXPECT_EQ(nav->currentCommand.get(), wander);
                Vector control;
                // Knot 0 of the path is where the leg began, which stands in for the dropped entry
                // position.
                wander->path.getKnot(0, &from, &control);
            }
            EXPECT_EQ(from.y, c.entryY);
            EXPECT_GE(from.x, -c.halfWidth);
            // The range is half open: -halfWidth itself may be drawn, +halfWidth may not.
            EXPECT_LT(from.x, c.halfWidth);
            EXPECT_EQ(wander->speed, 100.0f);
            EXPECT_FALSE(wander->bTimeBased);
            // The box corners are fractions, not field units. With the half width of 500 at index
            // 85, 0.9 gives the bound of 450 that the joiner test checks. The y fractions run
            // between 0 and 0.9, so no target lies below the middle of the field.
            EXPECT_EQ(wander->targetBoxA[0], -0.9f);
            EXPECT_EQ(wander->targetBoxA[1], 0.9f);
            EXPECT_EQ(wander->targetBoxB[0], 0.9f);
            EXPECT_EQ(wander->targetBoxB[1], 0.0f);
            EXPECT_EQ(wander->tangentLength, 200.0f);
        }
        // Counted out: the queue, per active cage its three groups, lattice,
        // walls and animals.
        EXPECT_EQ(wave.countsAfterBuild.size(), 6u);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}

TEST(WaveEnemyCages, ShotWallsNeverEndACageItsAnimalsDoAndItsWallsVanishUnshot) {
    for (int32_t index : {6, 85}) {
        SCOPED_TRACE(index);
        WaveHarness wave(index);
        ASSERT_TRUE(wave.build());
        // 120 frames of 0.02 s are 2.4 s of wandering before anything is shot.
        cagesStepSheltered(wave, 120);
        CagesBuilt b = findCages(wave.serverController());
        const int active = index == 6 ? 2 : 3;
        ASSERT_EQ(static_cast<int>(WaveTree::children(b.queue).size()), active);
        // Every wall of the first cage shot: the cage stays, nothing more comes.
        const CagesCage first = b.cages[0];
        const int32_t cageUid = first.cage->objectUID;
        cagesKillOnServer(wave, {first.barriers.begin(), first.barriers.end()});
        cagesStepSheltered(wave, 60);
        // Finding the same pointer under the same uid shows that the cage itself survived, not
        // that another took its place.
        ASSERT_EQ(GameRig::twin<EnemyGroup>(wave.server, cageUid), first.cage);
        EXPECT_EQ(static_cast<int>(WaveTree::children(b.queue).size()), active);
        // The one child left is the animals group; all the barriers are gone.
        EXPECT_EQ(WaveTree::children(first.walls).size(), 1u);
        // The second cage's animals shot: its walls vanish with their hit
        // points whole, the cage ends and the next one comes out.
        b = findCages(wave.serverController());
        const CagesCage second = b.cages[1];
        // Kept as uids since the wall objects are about to be removed and their pointers could not
        // be followed afterwards.
        std::vector<int32_t> wallUids;
        for (BarrierBase* wall : second.barriers) {
            wallUids.push_back(wall->objectUID);
            EXPECT_EQ(wall->hitPoints, wall->maxHitPoints);
        }
        // Index active is the first cage still in the reserve, 2 or 3 depending on the form. The
        // next line confirms that it is not yet a child of the queue.
        const int32_t nextUid = b.cages[active].cage->objectUID;
        EXPECT_NE(b.cages[active].cage->getParentObject(), b.queue);
        cagesKillOnServer(wave, second.animalList);
        bool bVanishedWhole = false;
        // Steps a single frame at a time to look at the walls while they are on their way out, and
        // gives up after 10 frames with the flag still false.
        for (int frame = 0; frame < 10 && !bVanishedWhole; ++frame) {
            cagesStepSheltered(wave, 1);
            bVanishedWhole = true;
            for (int32_t uid : wallUids) {
                auto* wall = GameRig::twin<BarrierBase>(wave.server, uid);
                // A wall whose uid no longer resolves counts as vanished. One that still resolves
                // must be marked for destruction and have its full hit points.
                if (wall && (!wall->bDestroyRequested || wall->hitPoints != wall->maxHitPoints)) bVanishedWhole = false;
            }
        }
        EXPECT_TRUE(bVanishedWhole);
        // A destroy mark is not yet a removal; ten more frames let the marked walls leave, so
        // their uids resolve to nothing.
        cagesStepSheltered(wave, 10);
        for (int32_t uid : wallUids) EXPECT_EQ(GameRig::twin<BarrierBase>(wave.server, uid), nullptr);
        auto* next = GameRig::twin<EnemyGroup>(wave.server, nextUid);
        ASSERT_NE(next, nullptr);
        // The waiting cage is the same object as before, now moved from the reserve to be a child
        // of the queue.
        EXPECT_EQ(next->getParentObject(), b.queue);
        EXPECT_EQ(static_cast<int>(WaveTree::children(b.queue).size()), active);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}

TEST(WaveEnemyCages, AJoinerWhileTwoCagesWanderGetsTheSameTreeAndTheWaveEndsWithoutTheSweep) {
    WaveHarness wave(85);
    ASSERT_TRUE(wave.build());
    cagesStepSheltered(wave, 60);
    // The animals of the first four cages shot, one cage a frame: cages 4
    // and 5 are left wandering.
    for (int m = 0; m < 4; ++m) {
        // Searched anew on each pass: the emptied cage drops out and the next one moves up to
        // index 0. The list shrinks from 6 to 5, 4 and 3 as the passes begin, which is why at
        // least 3 are required.
        const CagesBuilt b = findCages(wave.serverController());
        ASSERT_GE(b.cages.size(), 3u);
        cagesKillOnServer(wave, b.cages[0].animalList);
        cagesStepSheltered(wave, 30);
    }
    CagesBuilt b = findCages(wave.serverController());
    ASSERT_EQ(b.cages.size(), 2u);
    EXPECT_EQ(WaveTree::children(b.queue).size(), 2u);
    // 8 s of legs: every target inside x [-450, 450), y [0, 270) at zoom
    // 1.25, the same on both peers.
    std::vector<std::pair<float, float>> targets[2];
    for (int frame = 0; frame < 400; ++frame) {
        cagesStepSheltered(wave, 1);
        for (int k = 0; k < 2; ++k) {
            // Both branches are cast to NetRole because the conditional operator needs a common
            // type for server and client.
            NetRole* role = k == 0 ? static_cast<NetRole*>(wave.server) : static_cast<NetRole*>(wave.client);
            // The server's lattice uid finds the matching lattice on either peer, so the two lists
            // describe the same cage.
            auto* lattice = GameRig::twin<HelperGrid>(role, b.cages[1].lattice->objectUID);
            ASSERT_NE(lattice, nullptr);
            const auto* leg = dynamic_cast<const NavGotoBezierCustom*>(lattice->navigator->currentCommand.get());
            // Frames where the lattice runs another command or its path has no segment yet have no
            // target to record.
            if (!leg || leg->path.getSegmentCount() < 1) continue;
            Vector at, control;
            // Knot 1 is the end of the leg's first segment, the point the cage is heading for.
            leg->path.getKnot(1, &at, &control);
            // Appends only when the target changes, so a leg lasting 100 frames adds one entry
            // rather than 100.
            if (targets[k].empty() || targets[k].back() != std::make_pair(at.x, at.y)) targets[k].push_back({at.x, at.y});
        }
    }
    // At least two targets are needed for the comparison to cover a change of leg, not just the
    // leg already running.
    EXPECT_GE(targets[0].size(), 2u);
    // The comparison is exact in values, order and length: both peers must have gone through the
    // same legs.
    EXPECT_EQ(targets[0], targets[1]);
    for (const auto& [x, y] : targets[0]) {
        EXPECT_GE(x, -450.0f);
        EXPECT_LT(x, 450.0f);
        EXPECT_GE(y, 0.0f);
        EXPECT_LT(y, 270.0f);
    }
    // Joins while two cages are still out, then compares the trees before and after the remaining
    // animals are killed.
    ASSERT_NE(wave.joinMidWave(false), nullptr);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
}

TEST(WaveEnemyCagesFromAHost, AVariantAboveOneBuildsTheLaterForm) {
    struct Case {
        int32_t variant;
        int walls5A1, walls5A3, chicks, chickens;
    };
    // The totals are cages times contents. Variant 0 gives 5 cages of 8 walls, 4 chicks and 1
    // chicken: 40, 20 and 5. Variants 1 and 5 both give 6 cages of 10 walls, 12 chicks and 3
    // chickens: 60, 72 and 18.
    const Case cases[] = {{0, 40, 0, 20, 5}, {1, 0, 60, 72, 18}, {5, 0, 60, 72, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        HostSentWave rig;
        ASSERT_TRUE(rig.make(6, 0xa3a0d674u));
        EXPECT_TRUE(rig.send({c.variant}, 1, false));
        int walls5A1 = 0, walls5A3 = 0, chicks = 0, chickens = 0;
        // Counts over the client's whole object map, so cages waiting in the reserve are included
        // and the totals cover the full wave.
        for (const auto& [uid, object] : rig.client->objectMap) {
            if (dynamic_cast<Barrier5A1*>(object)) ++walls5A1;
            if (dynamic_cast<Barrier5A3*>(object)) ++walls5A3;
            if (dynamic_cast<Chick*>(object)) ++chicks;
            if (dynamic_cast<Razizor*>(object)) ++chickens;
        }
        EXPECT_EQ(walls5A1, c.walls5A1);
        EXPECT_EQ(walls5A3, c.walls5A3);
        EXPECT_EQ(chicks, c.chicks);
        EXPECT_EQ(chickens, c.chickens);
        EXPECT_EQ(rig.server->exitReason, NetRole::EXIT_NONE);
    }
}
