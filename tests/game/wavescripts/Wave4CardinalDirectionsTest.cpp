// The four-stage compass wave played in the wave harness: per stage a scroll
// turn, from stage 2 on a danger ring, and 24 birds (six shells with pilots
// inside, six pilots, six chickens, six chicks) flown onto a waving 6 x 4
// lattice; the server moves on one stage at a time once the enemy layer and
// the controller's waiting enemies are empty. A freed pilot joins a tick
// after its shell breaks and flies to random points alike on both peers. A
// host's stage outside the table ends the client's game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/waves/Wave.h"
#include "game/wavescripts/Wave4CardinalDirections.h"
#include "support/GameRig.h"
#include "support/HostSentWave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// One stage as a role holds it: outer group, inner group, lattice, rows of
// members (shells, pilots, chickens, chicks in creation order).
struct CardinalStage {
    // The three pointers stay null where the tree doesn't have the expected shape, so callers
    // assert them, or the sizes below, before going on.
    EnemyGroup* outer = nullptr;
    EnemyGroup* inner = nullptr;
    HelperGrid* lattice = nullptr;
    std::vector<GroupDelay*> rows;
    // members[i] belongs to rows[i]; a member that is no Enemy stands as null in its place.
    std::vector<std::vector<Enemy*>> members;
};

// Reads the tree strictly by position: one group on the enemy layer, in it the inner group first
// and the lattice second. It has to be called as a stage begins, because a freed pilot becomes a
// second child of the layer and the result then comes back empty.
CardinalStage findStage(GameController* gc) {
    CardinalStage s;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    if (top.size() != 1 || !(s.outer = dynamic_cast<EnemyGroup*>(top[0]))) return s;
    const std::vector<OqaBase*> parts = WaveTree::children(s.outer);
    if (parts.size() != 2) return s;
    s.inner = dynamic_cast<EnemyGroup*>(parts[0]);
    s.lattice = dynamic_cast<HelperGrid*>(parts[1]);
    if (!s.inner) return s;
    // Children that are no GroupDelay are passed over, so row indices count the rows alone.
    for (OqaBase* r : WaveTree::children(s.inner)) {
        auto* row = dynamic_cast<GroupDelay*>(r);
        if (!row) continue;
        s.rows.push_back(row);
        s.members.emplace_back();
        for (OqaBase* m : WaveTree::members(row, row->pReserve.get())) s.members.back().push_back(dynamic_cast<Enemy*>(m));
    }
    return s;
}

// Live enemies of the server's enemy layer that hold the wave open.
void collectCardinalBlockers(OqaBase* object, std::vector<Enemy*>* found) {
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        auto* child = static_cast<OqaBase*>(link);
        auto* enemy = dynamic_cast<Enemy*>(child);
        // Groups and lattices are not counted as birds themselves, but the walk still goes down
        // into them, since the birds hang below the rows.
        const bool bContainer = dynamic_cast<EnemyGroup*>(child) || dynamic_cast<HelperGrid*>(child);
        // An enemy already marked for destruction can still be linked in the tree; leaving it out
        // keeps it from being hit and counted a second time.
        if (enemy && !bContainer && enemy->bBlocksWaveEnd && !enemy->bDestroyRequested && !enemy->bInactive)
            found->push_back(enemy);
        collectCardinalBlockers(child, found);
    }
}

// One hit far above what a bird can take, dealt on the server alone. No frame is stepped here, so
// a test can look at the state between the kill and the next tick.
void kill(WaveHarness& wave, Enemy* enemy) {
    wave.onServer([&] { enemy->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
}

// Frames of play, each first killing every blocker on the server (but the
// spared), until the server's wave reaches the state; whether it did.
bool killUntilState(WaveHarness& wave, int32_t target, int* kills, int32_t spared = 0, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && wave.serverWave()->state != target; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        // The blockers are gathered before the first is hit, because a kill may change the links
        // the walk follows. A pilot freed by this frame's kills is not in the list and gets its
        // turn in a later frame.
        std::vector<Enemy*> live;
        collectCardinalBlockers(wave.serverController()->getLayer(LAYER_ENEMIES), &live);
        for (Enemy* enemy : live)
            if (enemy->objectUID != spared) {
                kill(wave, enemy);
                // Counts hits, which equals birds only as long as one hit is enough for each. The
                // total of 120 in the stage test depends on that.
                ++*kills;
            }
        wave.step();
    }
    return wave.serverWave()->state == target;
}

// Lets the wave play on for n frames without shooting anything.
void stepSheltered(WaveHarness& wave, int n) {
    for (int i = 0; i < n; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

// Looks only at the layer's direct children. It is asked of both peers, as the server is expected
// to have no ring at all.
std::vector<const DangerZoneStrip*> dangerRings(GameController* gc) {
    std::vector<const DangerZoneStrip*> rings;
    for (BasicLink* link = gc->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
        if (const auto* ring = dynamic_cast<const DangerZoneStrip*>(static_cast<const Renderable*>(link)))
            rings.push_back(ring);
    return rings;
}

// The stage table at the logical 800 x 480, with the entry curve's knots:
// from 360 out, a quarter turn off the axis (rows 0 and 2 one way, 1 and 3
// the other), pulled 400 towards the centre; onto the lattice centre,
// arriving across the axis.
struct StageRow {
    int32_t state;
    // In radians. The tests compare it modulo a full turn, so -1.57 and 4.71 count as the same
    // direction.
    float scroll;
    float latticeX, latticeY, heading;
    // Where this is false the ring's position below is not read.
    bool bRing;
    float ringX, ringY;
    // The body frame shared by the stage's pilots, those inside shells included, and its chickens;
    // it goes up by 6 a stage.
    int32_t frame;
    // The first index is the row's number modulo 2, here and in the arrival; the pull is common to
    // both kinds of row.
    float entry[2][2];
    float pull[2];
    float arrival[2][2];
};
// 360 times the cosine of 45 degrees, so (kE, kE) lies 360 from the centre on the diagonal.
constexpr float kE = 254.55844f;
// Each stage is the one before turned by a quarter, (x, y) becoming (-y, x): entry (kE, kE) gives
// (-kE, kE), pull (0, -400) gives (400, 0), arrival (-100, 0) gives (0, -100). Only the distances
// of lattice and ring don't follow, being fitted to the screen's sides.
const StageRow kStages[4] = {
    {1, 1.5707964f, 0, 120, 0, false, 0, 0, 6, {{kE, kE}, {-kE, kE}}, {0, -400}, {{-100, 0}, {100, 0}}},
    {2, 3.1415927f, -200, 0, 1.5707964f, true, -300, 0, 12, {{-kE, kE}, {-kE, -kE}}, {400, 0}, {{0, -100}, {0, 100}}},
    {3, -1.5707964f, 0, -120, -3.1415927f, true, 0, -180, 18, {{-kE, -kE}, {kE, -kE}}, {0, 400}, {{100, 0}, {-100, 0}}},
    {4, 0, 200, 0, -1.5707964f, true, 300, 0, 24, {{kE, -kE}, {kE, kE}}, {-400, 0}, {{0, 100}, {0, -100}}},
};

// Where row i's member j is glued.
int32_t columnOf(int32_t row, int32_t j) { return row % 2 == 0 ? j : 5 - j; }

}  // namespace

// One wave is played through the four stages in turn, so a stage is checked in the state the
// previous one left behind. Both peers are held against the same table row.
TEST(Wave4CardinalDirections, EachStageTurnsTheScrollMarksItsSideAndBuildsTwentyFourBirdsOnItsLattice) {
    WaveHarness wave(45);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0x11fb9999u);
    EXPECT_EQ(w->introLine2, 1449);
    EXPECT_FALSE(w->bCleanSweep);
    int kills = 0;
    for (const StageRow& st : kStages) {
        SCOPED_TRACE(testing::Message() << "stage " << st.state);
        // Stage 1 stands with the build; the later ones are reached by shooting the stage before
        // empty.
        if (st.state > 1) {
            ASSERT_TRUE(killUntilState(wave, st.state, &kills));
        }
        ASSERT_EQ(wave.serverWave()->state, st.state);
        ASSERT_EQ(wave.clientWave()->state, st.state);
        wave.onServer([&] { EXPECT_FALSE(wave.serverWave()->isFinished()); });
        for (GameController* gc : {wave.serverController(), wave.clientController()}) {
            // The same direction, the turn taken the short way round.
            EXPECT_NEAR(std::remainder(gc->getScrollTargetAngle() - st.scroll, 6.2831853), 0.0, 1e-5);
            const CardinalStage s = findStage(gc);
            ASSERT_NE(s.inner, nullptr);
            ASSERT_NE(s.lattice, nullptr);
            // 6 by 4 places for 24 birds, so each bird has a knot of its own.
            EXPECT_EQ(s.lattice->knotsX, 6);
            EXPECT_EQ(s.lattice->knotsY, 4);
            EXPECT_EQ(s.lattice->gridWidth, 250.0f);
            EXPECT_EQ(s.lattice->gridHeight, 150.0f);
            EXPECT_TRUE(s.lattice->bColumnMajorHeadings);
            EXPECT_FALSE(s.lattice->bInvertHeadings);
            EXPECT_TRUE(s.lattice->postEffectWaveLocal_bEnable);
            EXPECT_FLOAT_EQ(static_cast<float>(s.lattice->postEffectWaveLocal_timeFactor), 3.1415927f);
            EXPECT_EQ(s.lattice->postEffectWaveLocal_amplitude, 20.0f);
            EXPECT_FLOAT_EQ(s.lattice->postEffectWaveLocal_cycles1, 3.1415927f);
            EXPECT_FLOAT_EQ(s.lattice->postEffectWaveLocal_cycles2, 3.1415927f);
            EXPECT_EQ(s.lattice->postEffectWaveLocal_intensityTL.x, 1.0f);
            EXPECT_EQ(s.lattice->postEffectWaveLocal_intensityTR.y, 1.0f);
            EXPECT_EQ(s.lattice->postEffectWaveLocal_intensityBL.x, 0.0f);
            EXPECT_EQ(s.lattice->postEffectWaveLocal_intensityBR.y, 0.0f);
            // The jump that places the lattice is already over when the test looks, which is why
            // it is found as the previous command and not the current one.
            const auto* jump = dynamic_cast<const NavStatic*>(s.lattice->navigator->previousCommand.get());
            ASSERT_NE(jump, nullptr);
            EXPECT_NEAR(jump->targetPosition.x, st.latticeX, 1e-3f);
            EXPECT_NEAR(jump->targetPosition.y, st.latticeY, 1e-3f);
            EXPECT_FLOAT_EQ(jump->targetAngle, st.heading);
            ASSERT_EQ(s.rows.size(), 4u);
            for (size_t i = 0; i < 4; ++i) {
                SCOPED_TRACE(testing::Message() << "row " << i);
                EXPECT_EQ(s.rows[i]->batchCount, 1);
                EXPECT_FALSE(s.rows[i]->bForceSpawnIfEmpty);
                EXPECT_EQ(s.rows[i]->separationDelayMin, 0.1);
                EXPECT_EQ(s.rows[i]->separationDelayMax, 0.1);
                ASSERT_EQ(s.members[i].size(), 6u);
                // Rows 0 and 2 use the first entry and arrival of the table, rows 1 and 3 the
                // second.
                const size_t p = i % 2;
                for (int32_t j = 0; j < 6; ++j) {
                    Enemy* m = s.members[i][static_cast<size_t>(j)];
                    ASSERT_NE(m, nullptr);
                    const Navigator* nav = m->navigator.get();
                    const NavGotoBezier* entry = WaveTree::command<NavGotoBezier>(nav);
                    ASSERT_NE(entry, nullptr);
                    EXPECT_TRUE(entry->bTimeBased);
                    EXPECT_EQ(entry->speed, 0.5f);
                    EXPECT_EQ(entry->duration, 1.0);
                    ASSERT_EQ(entry->path.getSegmentCount(), 1);
                    Vector at, control;
                    entry->path.getKnot(0, &at, &control);
                    EXPECT_NEAR(at.x, st.entry[p][0], 1e-3f);
                    EXPECT_NEAR(at.y, st.entry[p][1], 1e-3f);
                    EXPECT_NEAR(control.x, st.pull[0], 1e-3f);
                    EXPECT_NEAR(control.y, st.pull[1], 1e-3f);
                    entry->path.getKnot(1, &at, &control);
                    EXPECT_NEAR(at.x, st.latticeX, 1e-3f);
                    EXPECT_NEAR(at.y, st.latticeY, 1e-3f);
                    EXPECT_NEAR(control.x, st.arrival[p][0], 1e-3f);
                    EXPECT_NEAR(control.y, st.arrival[p][1], 1e-3f);
                    const NavGlueToGrid* glue = WaveTree::command<NavGlueToGrid>(nav);
                    ASSERT_NE(glue, nullptr);
                    EXPECT_EQ(glue->pGrid.get(), s.lattice);
                    // Members come out in the order of j, so even rows fill from column 0 upwards
                    // and odd rows from column 5 down: member 0 of row 1 is glued to column 5.
                    EXPECT_EQ(glue->knotX, columnOf(static_cast<int32_t>(i), j));
                    EXPECT_EQ(glue->knotY, static_cast<int32_t>(i));
                    EXPECT_FALSE(glue->bUseLocalCoordinates);
                    EXPECT_EQ(glue->influenceInterpolation, 2);
                    EXPECT_EQ(glue->influenceRate, 1.0f);
                    // Null for shells and chicks; only the cases for rows 1 and 2 use it, after an
                    // assertion that the member is of the right kind.
                    const auto* razizor = dynamic_cast<const Razizor*>(m);
                    switch (i) {
                        case 0: {
                            const auto* shell = dynamic_cast<const EggshellCoin*>(m);
                            ASSERT_NE(shell, nullptr);
                            EXPECT_EQ(shell->scale.x, 0.8f);
                            const auto* pilot = dynamic_cast<const RazizorPilot*>(shell->content.get());
                            ASSERT_NE(pilot, nullptr);
                            // The pilot exists from the start but hangs nowhere in the tree while
                            // its shell is whole, so neither the walk for blockers nor the kill
                            // count sees it yet.
                            EXPECT_EQ(pilot->getParentObject(), nullptr);
                            EXPECT_EQ(pilot->bodyStyle, 1);
                            EXPECT_EQ(pilot->bodyFrame, st.frame);
                            EXPECT_EQ(pilot->faceStyle, 1);
                            EXPECT_EQ(pilot->lookMode, 2);
                            EXPECT_EQ(pilot->navigator->orientation, 1);
                            EXPECT_EQ(pilot->navigator->loopMode, 2);
                            const NavGotoBezierCustom* flight =
                                WaveTree::command<NavGotoBezierCustom>(pilot->navigator.get());
                            ASSERT_NE(flight, nullptr);
                            EXPECT_FALSE(flight->bTimeBased);
                            EXPECT_EQ(flight->speed, 100.0f);
                            // The box is given in parts of half the screen: 0.8 of 400 is 320
                            // across, 0.8 of 240 is 192 and -0.5 of 240 is -120 up and down. The
                            // test of the freed pilot checks its targets against these limits.
                            EXPECT_FALSE(flight->bAbsolute);
                            EXPECT_EQ(flight->targetBoxA[0], -0.8f);
                            EXPECT_EQ(flight->targetBoxA[1], 0.8f);
                            EXPECT_EQ(flight->targetBoxB[0], 0.8f);
                            EXPECT_EQ(flight->targetBoxB[1], -0.5f);
                            EXPECT_EQ(flight->tangentLength, 200.0f);
                            break;
                        }
                        case 1:
                            ASSERT_NE(dynamic_cast<const RazizorPilot*>(m), nullptr);
                            EXPECT_EQ(razizor->bodyStyle, 1);
                            EXPECT_EQ(razizor->bodyFrame, st.frame);
                            EXPECT_EQ(razizor->faceStyle, 1);
                            EXPECT_EQ(razizor->lookMode, 2);
                            break;
                        case 2:
                            ASSERT_NE(razizor, nullptr);
                            // A cast to Razizor would let a pilot through as well, so the exact
                            // class is asked for by its ID.
                            EXPECT_EQ(m->getRuntimeClass()->classID, 0x1fba92f5u);
                            EXPECT_EQ(razizor->bodyStyle, 0);
                            EXPECT_EQ(razizor->bodyFrame, st.frame);
                            EXPECT_EQ(razizor->lookMode, 2);
                            break;
                        default:
                            EXPECT_NE(dynamic_cast<const Chick*>(m), nullptr);
                    }
                }
            }
        }
        // The ring on the client only, from stage 2 on.
        EXPECT_TRUE(dangerRings(wave.serverController()).empty());
        const std::vector<const DangerZoneStrip*> rings = dangerRings(wave.clientController());
        // Exactly one, so the ring of the stage before must be gone by the time the next stands.
        ASSERT_EQ(rings.size(), st.bRing ? 1u : 0u);
        if (st.bRing) {
            EXPECT_EQ(rings[0]->position.x, st.ringX);
            EXPECT_EQ(rings[0]->position.y, st.ringY);
        }
        // The scroll has turned within 1 s.
        stepSheltered(wave, 51);
        for (GameController* gc : {wave.serverController(), wave.clientController()})
            EXPECT_NEAR(std::remainder(gc->getScrollAngle() - st.scroll, 6.2831853), 0.0, 1e-4);
    }
    // State 5 follows the last stage, and only there does the wave call itself finished.
    ASSERT_TRUE(killUntilState(wave, 5, &kills));
    wave.onServer([&] { EXPECT_TRUE(wave.serverWave()->isFinished()); });
    ASSERT_TRUE(wave.killUntilEnd());
    // Per stage 18 birds and 6 shells, then the shells' 6 pilots.
    EXPECT_EQ(kills + wave.kills, 4 * 30);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave4CardinalDirections, RowsComeOutOneSecondIntoTheStageThenEverySixTenths) {
    WaveHarness wave(45);
    ASSERT_TRUE(wave.build());
    const double kRowTimes[4] = {1.0, 1.6, 2.2, 2.8};
    int kills = 0;
    for (int32_t stage : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        // Stage 1 counted from its build, stage 2 from the frame it began.
        if (stage > 1) {
            ASSERT_TRUE(killUntilState(wave, stage, &kills));
        }
        // The row and member pointers are kept over the next 200 frames, which works because no
        // bird is shot during them.
        const CardinalStage s = findStage(wave.serverController());
        ASSERT_EQ(s.rows.size(), 4u);
        std::vector<int> out(4, -1);
        // 200 frames are 4 s, enough for the last row at 2.8 s. The look comes before the step, so
        // frame 0 is the stage as it was built.
        for (int frame = 0; frame < 200; ++frame) {
            // A row counts as out when its first member has left the reserve and become the row's
            // child; the others follow 0.1 s apart.
            for (size_t i = 0; i < 4; ++i)
                if (out[i] < 0 && s.members[i][0]->getParentObject() == s.rows[i]) out[i] = frame;
            stepSheltered(wave, 1);
        }
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            ASSERT_GE(out[i], 0);
            // One frame of 0.02 s either way: row 1, due at 1.6 s, may come in frame 79, 80 or 81.
            EXPECT_NEAR(out[i] * GameRig::FRAME, kRowTimes[i], 0.021);
        }
        // Nothing left the stage early.
        EXPECT_EQ(wave.serverWave()->state, stage);
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave4CardinalDirections, AFreedPilotJoinsATickLaterWhereItsShellBrokeFliesAlikeAndHoldsItsStage) {
    WaveHarness wave(45);
    ASSERT_TRUE(wave.build());
    int kills = 0;
    ASSERT_TRUE(killUntilState(wave, 2, &kills));
    GameController* gs = wave.serverController();
    GameController* gc = wave.clientController();
    const CardinalStage s = findStage(gs);
    ASSERT_EQ(s.members.size(), 4u);
    auto* shell = dynamic_cast<EggshellCoin*>(s.members[0][0]);
    ASSERT_NE(shell, nullptr);
    RazizorPilot* pilot = dynamic_cast<RazizorPilot*>(shell->content.get());
    ASSERT_NE(pilot, nullptr);
    // The UIDs are noted while both objects are at hand; they are the key for finding the same
    // objects again on either peer.
    const int32_t shellUid = shell->objectUID;
    const int32_t pilotUid = pilot->objectUID;
    // Every other bird of stage 2 shot; the shell alone holds the stage.
    stepSheltered(wave, 250);
    // Expected to run out of frames: the spared shell must keep stage 3 from starting. The last
    // row began at 2.8 s and needs half a second to empty, so after the 250 frames (5 s) before
    // this the whole stage is out and can be shot.
    EXPECT_FALSE(killUntilState(wave, 3, &kills, shellUid, 150));
    ASSERT_EQ(wave.serverWave()->state, 2);
    // Looking the shell up by UID shows that the pointer still stands for a living object before
    // it is read.
    ASSERT_EQ(GameRig::twin<EggshellCoin>(wave.server, shellUid), shell);
    // Copied before the kill, since the shell can't be asked for its place afterwards.
    const Vector place = shell->position;
    kill(wave, shell);
    // Broken, the shell's pilot waits outside the layer until the next tick.
    EXPECT_TRUE(gs->hasDeferredEnemies());
    EXPECT_NE(pilot->getParentObject(), gs->getLayer(LAYER_ENEMIES));
    EXPECT_EQ(wave.serverWave()->state, 2);
    // The next tick it is in the enemy layer where the shell was, on both
    // peers, its first leg starting there (a frame's flight on).
    stepSheltered(wave, 1);
    EXPECT_EQ(wave.serverWave()->state, 2);
    EXPECT_FALSE(gs->hasDeferredEnemies());
    ASSERT_EQ(pilot->getParentObject(), gs->getLayer(LAYER_ENEMIES));
    RazizorPilot* twin = GameRig::twin<RazizorPilot>(wave.client, pilotUid);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->getParentObject(), gc->getLayer(LAYER_ENEMIES));
    for (const RazizorPilot* p : {static_cast<const RazizorPilot*>(pilot), static_cast<const RazizorPilot*>(twin)}) {
        // At speed 100 a frame's flight is about 2 units, so 8 leaves room for the first step. The
        // start of the leg is fixed and is held to 0.01 below.
        EXPECT_NEAR(p->position.x, place.x, 8.0f);
        EXPECT_NEAR(p->position.y, place.y, 8.0f);
        const auto* leg = dynamic_cast<const NavGotoBezierCustom*>(p->navigator->currentCommand.get());
        ASSERT_NE(leg, nullptr);
        Vector from, control;
        leg->path.getKnot(0, &from, &control);
        EXPECT_NEAR(from.x, place.x, 0.01f);
        EXPECT_NEAR(from.y, place.y, 0.01f);
    }
    // 20 s of legs: the same points on both peers, all in the box; the
    // stage waits for the pilot even with its groups and lattice gone.
    std::vector<std::pair<float, float>> targets[2];
    for (int frame = 0; frame < 1000; ++frame) {
        stepSheltered(wave, 1);
        ASSERT_EQ(wave.serverWave()->state, 2) << frame;
        // Both pointers hold for the whole 20 s because nothing shoots the pilot here.
        const RazizorPilot* peers[2] = {pilot, twin};
        for (int k = 0; k < 2; ++k) {
            const auto* leg = dynamic_cast<const NavGotoBezierCustom*>(peers[k]->navigator->currentCommand.get());
            // A peer may have no leg under way in a given frame; that frame is passed over without
            // ending the test.
            if (!leg || leg->path.getSegmentCount() < 1) continue;
            Vector at, control;
            leg->path.getKnot(1, &at, &control);
            // The leg is looked at in each frame but noted only when its end changes, so the list
            // holds one entry per leg and the two peers' lists can be compared whole.
            if (targets[k].empty() || targets[k].back() != std::make_pair(at.x, at.y))
                targets[k].push_back({at.x, at.y});
        }
    }
    const std::vector<OqaBase*> left = WaveTree::children(gs->getLayer(LAYER_ENEMIES));
    // The groups and the lattice have gone by now, which leaves the pilot as the one thing that
    // can hold the stage.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], pilot);
    EXPECT_GE(targets[0].size(), 4u);
    EXPECT_EQ(targets[0], targets[1]);
    // The server's targets are enough, since the line above has found the client's to be the same.
    // The lower limits belong to the box and the upper ones don't.
    for (const auto& [x, y] : targets[0]) {
        EXPECT_GE(x, -320.0f);
        EXPECT_LT(x, 320.0f);
        EXPECT_GE(y, -120.0f);
        EXPECT_LT(y, 192.0f);
    }
    // Put back among the waiting, it still holds the stage in the tick that
    // finds the enemy layer empty.
    wave.onServer([&] { gs->addEnemyDeferred(pilot); });
    // Deferring the pilot takes it out of the layer at once. An empty layer alone would let the
    // stage end here, so the wave must ask for waiting enemies too.
    EXPECT_EQ(gs->getLayer(LAYER_ENEMIES)->firstChild, nullptr);
    EXPECT_TRUE(gs->hasDeferredEnemies());
    stepSheltered(wave, 1);
    EXPECT_EQ(wave.serverWave()->state, 2);
    EXPECT_EQ(pilot->getParentObject(), gs->getLayer(LAYER_ENEMIES));
    // Shot, it lets stage 3 begin.
    kill(wave, pilot);
    stepSheltered(wave, 3);
    EXPECT_EQ(wave.serverWave()->state, 3);
    EXPECT_EQ(wave.clientWave()->state, 3);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave4CardinalDirections, AClientJoiningInStageTwoReadsItsStageAndFollows) {
    WaveHarness wave(45);
    ASSERT_TRUE(wave.build());
    int kills = 0;
    ASSERT_TRUE(killUntilState(wave, 2, &kills));
    // 100 frames put the stage 2 s along, so a joining client that started the stage afresh would
    // show a time in state near 0.
    stepSheltered(wave, 100);
    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    const Wave* copy = GameRig::controllerOf(late)->getCurrentWave();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getRuntimeClass()->classID, 0x11fb9999u);
    EXPECT_EQ(copy->state, 2);
    EXPECT_EQ(copy->stateGoto, 2);
    // Half a frame's tolerance: the copy must be at the same tick as the server, not merely close.
    EXPECT_NEAR(copy->timeInState, wave.serverWave()->timeInState, 0.01);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    // It builds stage 3 with the others, under the same UIDs.
    ASSERT_TRUE(killUntilState(wave, 3, &kills));
    // One more frame for the change of stage to reach the late client before its state is read.
    wave.step();
    EXPECT_EQ(copy->state, 3);
    EXPECT_TRUE(GameRig::sameTrees(*wave.server, *late, false));
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_EQ(late->exitReason, NetRole::EXIT_NONE);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave4CardinalDirectionsFromAHost, AStageOutsideTheTableEndsTheClientsGame) {
    // The states that pass are 3 and 5, the latter being where the wave stands after its last
    // stage. One case pairs a good current stage with a bad one to go to, so both numbers have to
    // be checked; the last four send a change of state instead of a copy.
    const HostSentWave::StageCase cases[] = {
        {"copy in stage 3", 3, 3, 1.5, HostSentWave::NONE_SENT, false},
        {"copy in state 5", 5, 5, 0.0, HostSentWave::NONE_SENT, false},
        {"copy in state 7", 7, 7, 0.0, HostSentWave::NONE_SENT, true},
        {"copy in state 99", 99, 99, 0.0, HostSentWave::NONE_SENT, true},
        {"copy in state -1", -1, -1, 0.0, HostSentWave::NONE_SENT, true},
        {"copy heading to 99", 2, 99, 0.0, HostSentWave::NONE_SENT, true},
        {"change to 5", 0, 0, 0.0, 5, false},
        {"change to 7", 0, 0, 0.0, 7, true},
        {"change to 99", 0, 0, 0.0, 99, true},
        {"change to -1", 0, 0, 0.0, -1, true},
    };
    for (const HostSentWave::StageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a rig of its own, because a refused stage ends the client's game and
        // nothing more could be sent to it.
        HostSentWave rig;
        ASSERT_TRUE(rig.create(45, 0x11fb9999u));
        // No wave comes back when there is none to look at, so the time is compared only where
        // there is a copy.
        const Wave* copy = rig.sendStage(c);
        if (copy) {
            // A copy brings its time along, 1.5 in the first case, while a change of state starts
            // the count again at 0.
            EXPECT_EQ(copy->timeInState, c.sent == HostSentWave::NONE_SENT ? c.timeInState : 0.0);
        }
    }
}

// The halves carry no NaN: a host's time in state in the code past the
// clamp, where one would sit, spoils the copy; the same copy with a time is
// taken with its stage.
TEST(Wave4CardinalDirectionsFromAHost, AStateCopyWhoseTimeIsNoUsableNumberIsMalformed) {
    GameRig rig(GameRig::joinByHand());
    // The two passes send the same state and differ only in the time, so the good one shows that
    // the rest of the copy is well formed.
    for (bool bNaN : {false, true}) {
        SCOPED_TRACE(bNaN);
        Wave4CardinalDirections sent;
        sent.state = 3;
        sent.stateGoto = 3;
        sent.timeInState = 1.5;
        std::unique_ptr<Packet> in = HostSentWave::stateCopy(sent, bNaN);
        Wave4CardinalDirections copy;
        copy.netSerializeState(*in);
        EXPECT_EQ(in->hasError(), bNaN);
        // A spoiled copy leaves nothing half taken: the state stays at 0 although the 3 sent with
        // it was a valid stage.
        EXPECT_EQ(copy.state, bNaN ? 0 : 3);
        EXPECT_EQ(copy.timeInState, bNaN ? 0.0 : 1.5);
    }
}
