// The portal skipping at indices 7 and 98: portals drop in above the top
// edge and drift in their bands; rows of ten birds, one row at a time, show
// up at a portal, glide to the next and skip on round the portals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/PortalEnemy.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/framework/PlayerInfo.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/vocabulary/Tally.h"
#include "game/waves/Wave.h"
#include "support/WanderTargets.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// The pointers are borrowed from the server's object tree and own nothing. They hold only while
// the objects live, so a test that shoots birds must copy their objectUIDs first.
struct BlackHolesBuilt {
    GroupFirstN* queue = nullptr;
    std::vector<PortalEnemy*> portals;
    // rows and birds are filled in step: birds[g] holds the birds of rows[g], in the order the row
    // keeps them.
    std::vector<GroupDelay*> rows;
    std::vector<std::vector<Enemy*>> birds;
};

// Reads the server's enemy layer right after the build. Rows and birds are looked up through the
// reserves of the queue and of the rows, so those not yet let out are found too.
BlackHolesBuilt findBlackHoles(GameController* gc) {
    BlackHolesBuilt b;
    const OqaBase* enemies = gc->getLayer(LAYER_ENEMIES);
    const std::vector<GroupFirstN*> queues = WaveTree::childrenOf<GroupFirstN>(enemies);
    b.portals = WaveTree::childrenOf<PortalEnemy>(enemies);
    // Without exactly one queue the result keeps a null queue and no rows, though portals is
    // already filled. Callers must check queue or birds before they index anything.
    if (queues.size() != 1) return b;
    b.queue = queues[0];
    for (OqaBase* row : WaveTree::members(b.queue, b.queue->pReserve.get())) {
        auto* delay = dynamic_cast<GroupDelay*>(row);
        // A member of another kind is dropped here, so it shows up later as a wrong row count and
        // not as a crash.
        if (!delay) continue;
        b.rows.push_back(delay);
        std::vector<Enemy*> birds;
        for (OqaBase* bird : WaveTree::members(delay, delay->pReserve.get()))
            if (auto* e = dynamic_cast<Enemy*>(bird)) birds.push_back(e);
        b.birds.push_back(birds);
    }
    return b;
}

// The bird's six or eight commands in list order, the running one first.
std::vector<NavStatic*> blackHolesCycle(const Enemy* bird) {
    // The running command is held in currentCommand and may be absent from the navigator's
    // children. It is put in front only when it is absent, so it is not counted twice.
    const Navigator* nav = bird->navigator.get();
    std::vector<NavStatic*> out = WaveTree::childrenOf<NavStatic>(nav);
    auto* running = dynamic_cast<NavStatic*>(nav->currentCommand.get());
    if (running && std::find(out.begin(), out.end(), running) == out.end()) out.insert(out.begin(), running);
    return out;
}

// Compares addresses, so the portal must come from the same peer as b, the server. An attachment
// to anything else gives -1, which matches no entry of portalOrder.
int blackHolesPortal(const BlackHolesBuilt& b, const Enemy* portal) {
    for (size_t p = 0; p < b.portals.size(); ++p)
        if (b.portals[p] == portal) return static_cast<int>(p);
    return -1;
}

// What one wave index should build. With n portals, startX, bandLeft, rowKinds and chickenFrames
// have n entries and portalOrder has 2n, one for each command of a bird.
struct BlackHolesForm {
    int32_t index;
    float zoom;
    // In world units, spread evenly from edge to edge: four portals over -500 to 500 stand 1000 /
    // 3 apart. The bands below are fractions of the half-width and half-height instead.
    std::vector<float> startX;
    float startY;
    // Band of portal p: x from left[p] to left[p] + half-width.
    std::vector<float> bandLeft;
    // Fractions of the half-height: at 240 the band runs from -96 to 216, at 300 from -120 to 270.
    float bandBottom, bandTop;
    // Even entries are the portals a bird shows up at, odd entries those it glides to. {0, 1, 2,
    // 0, 1, 2} reads as 0 to 1, skip to 2, 2 to 0, skip to 1, 1 to 2, then round again from 0.
    std::vector<int> portalOrder;
    // Birds by class per row.
    std::vector<uint32_t> rowKinds;
    // One list per row, in bird order, with entries only for plain chickens: five in an
    // alternating row, ten in a full one, none for chicks or saucers.
    std::vector<std::vector<int32_t>> chickenFrames;
    // In the layers after the build: the queue, the portals, the first row
    // out with its first chick (the rest wait in reserves).
    WaveHarness::Counts built;
};

// The second form is the first scaled by 1.25 (400 to 500, 276 to 345) with a fourth portal and a
// fourth row, the saucers. Its counts after the build differ only by that one portal.
const BlackHolesForm kBlackHolesForms[] = {
    {7,
     1.0f,
     {-400.0f, 0.0f, 400.0f},
     276.0f,
     {-1.0f, -0.5f, 0.0f},
     -0.4f,
     0.9f,
     {0, 1, 2, 0, 1, 2},
     {0, 1, 2},
     {{}, {18, 22, 26, 30, 34}, {32, 34, 36, 38, 40, 42, 44, 46, 48, 50}},
     {{"_9de66903", 1}, {"_cd544c45", 3}, {"_a78b27bc", 1}, {"_04f73d02", 1}}},
    {98,
     1.25f,
     {-500.0f, -500.0f / 3.0f, 500.0f / 3.0f, 500.0f},
     345.0f,
     {-1.0f, -2.0f / 3.0f, -1.0f / 3.0f, 0.0f},
     -0.4f,
     0.9f,
     {0, 1, 2, 3, 0, 1, 2, 3},
     {0, 1, 2, 3},
     {{}, {18, 22, 26, 30, 34}, {32, 34, 36, 38, 40, 42, 44, 46, 48, 50}, {}},
     {{"_9de66903", 1}, {"_cd544c45", 4}, {"_a78b27bc", 1}, {"_04f73d02", 1}}},
};

// Row kinds: 0 chicks, 1 chick / chicken alternating, 2 chickens, 3 saucers.
uint32_t blackHolesBirdClass(uint32_t kind, int i) {
    // In the alternating kind the even birds are chicks, so bird 0 is a chick and birds 1, 3, 5, 7
    // and 9 are the five chickens whose frames the table lists.
    if (kind == 0 || (kind == 1 && i % 2 == 0)) return 0x04f73d02u;
    return kind == 3 ? 0xe293ad02u : 0x1fba92f5u;
}

}  // namespace

// Checks the wave as built, before any step is played: first the portals with their two commands,
// then the rows, then each bird's command list against the table.
TEST(WaveBlackHoles, BuildsPortalsAboveTheTopEdgeAndRowsOfBirdsCyclingThroughThem) {
    for (const BlackHolesForm& c : kBlackHolesForms) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        WaveHarness wave(c.index);
        ASSERT_TRUE(wave.build());
        const Wave* w = wave.serverWave();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0xdb74924bu);
        EXPECT_FALSE(w->bCleanSweep);
        EXPECT_EQ(w->zoom, c.zoom);
        EXPECT_EQ(wave.clientWave()->zoom, c.zoom);
        EXPECT_EQ(wave.countsAfterBuild, c.built);
        const BlackHolesBuilt b = findBlackHoles(wave.serverController());
        ASSERT_NE(b.queue, nullptr);
        EXPECT_EQ(b.queue->numberN, 1);
        const size_t n = c.startX.size();
        // Has to stop the test on a mismatch, as the loop below indexes the portals and the
        // table's vectors with the same p.
        ASSERT_EQ(b.portals.size(), n);
        for (size_t p = 0; p < n; ++p) {
            SCOPED_TRACE(testing::Message() << "portal " << p);
            const PortalEnemy* portal = b.portals[p];
            EXPECT_EQ(portal->color, 0xFFFF0000u);
            EXPECT_FALSE(portal->bBlocksWaveEnd);
            EXPECT_EQ(portal->navigator->loopMode, 2);
            const NavStatic* jump = WaveTree::command<NavStatic>(portal->navigator.get());
            ASSERT_NE(jump, nullptr);
            // Compared with a few units of rounding allowed, since thirds such as 500 / 3 have no
            // exact float. The heights are exact and use plain equality.
            EXPECT_FLOAT_EQ(jump->targetPosition.x, c.startX[p]);
            EXPECT_EQ(jump->targetPosition.y, c.startY);
            EXPECT_EQ(jump->targetAngle, 0.0f);
            const NavGotoBezierCustom* leg = WaveTree::command<NavGotoBezierCustom>(portal->navigator.get());
            ASSERT_NE(leg, nullptr);
            EXPECT_FALSE(leg->bTimeBased);
            EXPECT_EQ(leg->speed, 75.0f);
            EXPECT_EQ(leg->tangentLength, 200.0f);
            // Corner A is the left and top of the box, corner B the right and bottom. Bands are
            // one half-width wide but start closer together, so neighbours overlap: with three
            // portals they cover -1 to 0, -0.5 to 0.5 and 0 to 1.
            EXPECT_FLOAT_EQ(leg->targetBoxA[0], c.bandLeft[p]);
            EXPECT_FLOAT_EQ(leg->targetBoxB[0], c.bandLeft[p] + 1.0f);
            EXPECT_EQ(leg->targetBoxA[1], c.bandTop);
            EXPECT_EQ(leg->targetBoxB[1], c.bandBottom);
        }
        ASSERT_EQ(b.rows.size(), n);
        for (size_t g = 0; g < n; ++g) {
            SCOPED_TRACE(testing::Message() << "row " << g);
            EXPECT_EQ(b.rows[g]->batchCount, 1);
            EXPECT_FALSE(b.rows[g]->bForceSpawnIfEmpty);
            // Equal bounds leave nothing to chance: the gap between two birds of a row is fixed at
            // a quarter of a second.
            EXPECT_EQ(b.rows[g]->separationDelayMin, 0.25);
            EXPECT_EQ(b.rows[g]->separationDelayMax, 0.25);
            ASSERT_EQ(b.birds[g].size(), 10u);
            std::vector<int32_t> frames;
            for (int i = 0; i < 10; ++i) {
                SCOPED_TRACE(testing::Message() << "bird " << i);
                const Enemy* bird = b.birds[g][i];
                EXPECT_EQ(bird->getRuntimeClass()->classID, blackHolesBirdClass(c.rowKinds[g], i));
                EXPECT_EQ(bird->navigator->loopMode, 1);
                // The cast also accepts classes derived from Razizor, so the class ID is compared
                // as well. Otherwise such a bird would add its frame to the list and upset the
                // comparison after the loop.
                if (const auto* chicken = dynamic_cast<const Razizor*>(bird);
                    chicken && bird->getRuntimeClass()->classID == 0x1fba92f5u) {
                    EXPECT_EQ(chicken->bodyStyle, 0);
                    EXPECT_EQ(chicken->lookMode, 2);
                    frames.push_back(chicken->bodyFrame);
                }
                // Appear for 0.1 s, glide for 2 s on curve 6 at 0.5 per s,
                // through the portals in order.
                const std::vector<NavStatic*> cycle = blackHolesCycle(bird);
                // Guards the indexing of portalOrder by k below: six commands for three portals,
                // eight for four.
                ASSERT_EQ(cycle.size(), c.portalOrder.size());
                for (size_t k = 0; k < cycle.size(); ++k) {
                    SCOPED_TRACE(testing::Message() << "command " << k);
                    const NavStatic* s = cycle[k];
                    EXPECT_EQ(blackHolesPortal(b, s->pAttachedFormation.get()), c.portalOrder[k]);
                    // The target is an offset from the attached portal, so zero means the bird
                    // aims at the portal's own centre wherever that drifts.
                    EXPECT_EQ(s->targetPosition.x, 0.0f);
                    EXPECT_EQ(s->targetPosition.y, 0.0f);
                    EXPECT_EQ(s->duration, k % 2 == 0 ? 0.1 : 2.0);
                    EXPECT_EQ(s->influenceInterpolation, k % 2 == 0 ? 0 : 6);
                    if (k % 2 == 1) {
                        // Half per second over the 2 s of the glide adds up to 1, so the influence
                        // runs its whole course just as the glide ends.
                        EXPECT_EQ(s->influenceRate, 0.5f);
                    }
                }
            }
            // Compares the frames in bird order. Rows without plain chickens must leave the list
            // empty.
            EXPECT_EQ(frames, c.chickenFrames[g]);
        }
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}

// Follows the first bird of the first row for 1100 frames while nothing is shot. It collects three
// things on the way: when the bird shows up at portal 0, how well its glides end on their portals,
// and where the portals' legs lead on both peers.
TEST(WaveBlackHoles, ABirdLandsOnItsMovingPortalAtEachGlidesEndAndRepeatsItsRoundEvery6Point3Or4Point2Seconds) {
    struct Case {
        int32_t index;
        // Seconds for one round, at 0.1 + 2.0 per pair of commands. Three portals need three
        // pairs, 6.3 s. With four the order 0, 1, 2, 3 already repeats after two pairs, 4.2 s,
        // though the list holds eight commands.
        double cycle;
        // Commands in one round.
        int commands;
        // Portal p's band: x from (p / (n - 1) - 1) half-widths, one half-width wide.
        std::vector<float> bandLeft;
        // Half the size of the play field in world units: 400 by 240, and 1.25 times that at index
        // 98.
        float halfWidth, halfHeight;
    };
    const Case cases[] = {{7, 6.3, 6, {-400.0f, -200.0f, 0.0f}, 400.0f, 240.0f},
                          {98, 4.2, 4, {-500.0f, -1000.0f / 3.0f, -500.0f / 3.0f, 0.0f}, 500.0f, 300.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        WaveHarness wave(c.index);
        ASSERT_TRUE(wave.build());
        const BlackHolesBuilt b = findBlackHoles(wave.serverController());
        ASSERT_FALSE(b.birds.empty());
        const Enemy* bird = b.birds[0][0];
        std::vector<int> atPortal0;
        // The command seen running on the frame before. Only its address is compared, to notice
        // when the next command takes over.
        const NavCommand* last = nullptr;
        int glideEnds = 0;
        float portalTravel = 0.0f;
        Vector glideStartPortal;
        // Leg ends by peer (0 server, 1 client) and then by portal, so that the two peers can be
        // compared at the end.
        std::vector<WanderTargets> legs[2];
        legs[0].resize(b.portals.size());
        legs[1].resize(b.portals.size());
        NetRole* roles[2] = {wave.server, wave.client};
        for (int frame = 0; frame < 1100; ++frame) {
            WaveHarness::shelterShips(wave.serverController());
            // The birds ride ahead of the portals in the tick, on where
            // the portals stood at the end of the last frame.
            std::vector<Vector> portalsBefore;
            for (const PortalEnemy* portal : b.portals) portalsBefore.push_back(portal->position);
            wave.step();
            // Each portal's leg ends, as each peer drew them.
            for (int r = 0; r < 2; ++r)
                for (size_t p = 0; p < b.portals.size(); ++p) {
                    // Looked up by objectUID on each peer, because the pointers in b belong to the
                    // server only.
                    const auto* portal = GameRig::twin<PortalEnemy>(roles[r], b.portals[p]->objectUID);
                    ASSERT_NE(portal, nullptr);
                    const auto* leg = dynamic_cast<const NavGotoBezierCustom*>(portal->navigator->currentCommand.get());
                    // While the portal is still on its opening jump the cast gives null, and a leg
                    // without a segment has no end to read yet. Both are passed over.
                    if (!leg || leg->path.getSegmentCount() < 1) continue;
                    Vector end, control;
                    // Knot 0 is where the leg starts and knot 1 where its first segment ends,
                    // which is the drawn target. The control point is not needed.
                    leg->path.getKnot(1, &end, &control);
                    legs[r][p].insert({end.x, end.y});
                }
            const auto* now = dynamic_cast<const NavStatic*>(bird->navigator->currentCommand.get());
            ASSERT_NE(now, nullptr) << frame;
            if (now != last) {
                const int p = blackHolesPortal(b, now->pAttachedFormation.get());
                // Interpolation 0 marks the appear commands, 6 the glides. Portal 0 also ends a
                // glide in the three-portal round, so without the first test that round would be
                // counted twice.
                if (now->influenceInterpolation == 0 && p == 0) atPortal0.push_back(frame);
                // Where the destination stood as the glide began, kept to measure how far it
                // drifts before the bird arrives.
                if (now->influenceInterpolation == 6) glideStartPortal = now->pAttachedFormation->position;
                last = now;
            }
            // The glide's last frame: on the portal it glided to, wherever
            // that has drifted.
            if (now->influenceInterpolation == 6 && now->bFinished) {
                const Vector portal = portalsBefore[blackHolesPortal(b, now->pAttachedFormation.get())];
                EXPECT_NEAR(bird->navigator->position.x, portal.x, 0.01f) << frame;
                EXPECT_NEAR(bird->navigator->position.y, portal.y, 0.01f) << frame;
                const Vector moved = portal - glideStartPortal;
                // Keeps the largest drift over all glides. At a speed of 75 a portal can cover
                // about 150 units in 2 s, so the 50 asked for below leaves room for curved legs
                // and turns.
                portalTravel = std::max(portalTravel, std::hypot(moved.x, moved.y));
                ++glideEnds;
            }
        }
        for (size_t p = 0; p < b.portals.size(); ++p) {
            SCOPED_TRACE(testing::Message() << "portal " << p);
            // Two ends show that the portal went on to a further leg and did not stop after the
            // first.
            EXPECT_GE(legs[0][p].size(), 2u);
            EXPECT_EQ(legs[0][p], legs[1][p]);
            expectWanderTargetsWithin(legs[0][p], c.bandLeft[p], c.bandLeft[p] + c.halfWidth, -0.4f * c.halfHeight,
                                      0.9f * c.halfHeight);
        }
        // Without this count the landing checks inside the loop could pass by never having run.
        EXPECT_GE(glideEnds, 7);
        // The portals drift well away during a glide.
        EXPECT_GT(portalTravel, 50.0f);
        // Three arrivals give at least two full rounds to time.
        ASSERT_GE(atPortal0.size(), 3u);
        // The allowed span is lopsided: with six commands it runs from one frame under 6.3 s to
        // seven frames over, with four from one frame under 4.2 s to five over.
        for (size_t k = 1; k < atPortal0.size(); ++k)
            // A finished command gives way at the next tick: up to a frame
            // more per command.
            EXPECT_NEAR((atPortal0[k] - atPortal0[k - 1]) * GameRig::FRAME, c.cycle + c.commands * 0.5 * GameRig::FRAME,
                        (c.commands * 0.5 + 1) * GameRig::FRAME)
                << k;
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}

TEST(WaveBlackHoles, PortalsVanishTwoSecondsAfterTheLastBirdAndTheWaveEndsWithoutACleanSweep) {
    for (int32_t index : {7, 98}) {
        SCOPED_TRACE(testing::Message() << "index " << index);
        WaveHarness wave(index);
        ASSERT_TRUE(wave.build());
        GameController* gc = wave.serverController();
        const BlackHolesBuilt b = findBlackHoles(gc);
        // The IDs of all birds, those in reserves included, are taken before the first shot,
        // because the pointers in b do not outlive the birds.
        std::vector<int32_t> birds;
        for (const auto& row : b.birds)
            for (const Enemy* e : row) birds.push_back(e->objectUID);
        const size_t portals = b.portals.size();
        const int sweepTally = static_cast<int>(TALLY_BONUSES) + static_cast<int>(PlayerInfo::BONUS_CLEANSWEEP);
        // Read before play, so the check at the end sees only what this wave adds.
        const int32_t sweepsBefore = gc->getAwards().tallies[sweepTally];
        // Every blocker shot as soon as it is out: the birds as their rows
        // let them out, and what a shot saucer drops.
        auto blockers = [&] {
            // Walks the enemy layer depth first with a stack of its own. Groups are opened but not
            // returned, and the portals stay out because they do not block the wave's end.
            std::vector<Enemy*> out;
            std::vector<OqaBase*> open = {gc->getLayer(LAYER_ENEMIES)};
            while (!open.empty()) {
                OqaBase* o = open.back();
                open.pop_back();
                for (OqaBase* child : WaveTree::children(o)) {
                    open.push_back(child);
                    auto* e = dynamic_cast<Enemy*>(child);
                    // Enemies already asked to be destroyed are left out, so one that lingers in
                    // the tree is not shot and counted again.
                    if (e && !dynamic_cast<EnemyGroup*>(e) && e->bBlocksWaveEnd && !e->bDestroyRequested &&
                        !e->bInactive)
                        out.push_back(e);
                }
            }
            return out;
        };
        bool bLeft = true;
        for (int frame = 0; frame < 2000 && bLeft; ++frame) {
            WaveHarness::shelterShips(gc);
            // The list is complete before the first hit, so the tree is not being walked while the
            // damage changes it.
            const std::vector<Enemy*> live = blockers();
            wave.onServer([&] {
                for (Enemy* e : live) e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
            });
            // Counts one kill per hit, which relies on the huge damage felling whatever it
            // strikes.
            wave.kills += static_cast<int>(live.size());
            // Play goes on while anything was shot this frame, enemies wait in the deferred list,
            // or a listed bird still exists on the server. The last test bridges the gaps when the
            // layer is empty of targets but birds remain in reserves.
            bLeft = !live.empty() || gc->getDeferredEnemies()->firstChild;
            for (int32_t uid : birds)
                if (GameRig::twin<Enemy>(wave.server, uid)) bLeft = true;
            wave.step();
        }
        // Still true here would mean that 2000 frames were not enough to clear the wave.
        ASSERT_FALSE(bLeft);
        // The later form's saucers each leave a wreck and a chicken.
        EXPECT_EQ(wave.kills, index == 7 ? 30 : 60);
        const WaveHarness::Departure d = wave.watchDeparture("_cd544c45");
        ASSERT_GE(d.gone, 0);
        ASSERT_GE(d.ended, 0);
        // The portals go together: the lowest count seen standing is still the full number.
        EXPECT_EQ(d.fewestStanding, static_cast<int>(portals));
        // A window around 2 s, with more room above than below.
        EXPECT_GT(d.gone * GameRig::FRAME, 1.95);
        EXPECT_LT(d.gone * GameRig::FRAME, 2.2);
        EXPECT_GE(d.ended, d.gone);
        // An unchanged tally shows that no clean sweep was awarded, although every bird was shot.
        EXPECT_EQ(gc->getAwards().tallies[sweepTally], sweepsBefore);
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}
