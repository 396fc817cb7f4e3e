// The campaign's first wave played in the wave harness: three lattices of
// chicks and chickens, each flown in as one stream in serpentine order and
// swaying on its knots; the next one comes only after the last bird of the
// one before is dead, and the 29th kill ends the wave.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"

namespace {

// What the build made, found from the server's enemy layer.
struct WaveFirstBuilt {
    GroupFirstN* queue = nullptr;
    // Per stage, by creation order.
    std::vector<EnemyGroup*> stages;
    std::vector<EnemyGroup*> birdGroups;
    std::vector<HelperGrid*> lattices;
    std::vector<std::vector<GroupDelay*>> rows;
    // Per stage, the birds in the order their rows release them.
    std::vector<std::vector<Enemy*>> birds;
};

std::vector<OqaBase*> waveFirstChildren(OqaBase* parent) {
    std::vector<OqaBase*> out;
    for (BasicLink* link = parent ? parent->firstChild : nullptr; link; link = link->next)
        out.push_back(static_cast<OqaBase*>(link));
    return out;
}

// Members out, then those waiting in the reserve.
std::vector<OqaBase*> waveFirstMembers(OqaBase* group, OqaBase* reserve) {
    std::vector<OqaBase*> out = waveFirstChildren(group);
    for (OqaBase* waiting : waveFirstChildren(reserve)) out.push_back(waiting);
    return out;
}

WaveFirstBuilt findWaveFirst(GameController* gc) {
    WaveFirstBuilt b;
    const std::vector<OqaBase*> top = waveFirstChildren(gc->getLayer(LAYER_ENEMIES));
    if (top.size() != 1 || !(b.queue = dynamic_cast<GroupFirstN*>(top[0]))) return b;
    for (OqaBase* s : waveFirstMembers(b.queue, b.queue->pReserve.get())) {
        const std::vector<OqaBase*> parts = waveFirstChildren(s);
        if (parts.size() != 2) return b;
        b.stages.push_back(static_cast<EnemyGroup*>(s));
        b.birdGroups.push_back(dynamic_cast<EnemyGroup*>(parts[0]));
        b.lattices.push_back(dynamic_cast<HelperGrid*>(parts[1]));
        b.rows.emplace_back();
        b.birds.emplace_back();
        for (OqaBase* r : waveFirstChildren(parts[0])) {
            auto* row = dynamic_cast<GroupDelay*>(r);
            if (!row) continue;
            b.rows.back().push_back(row);
            for (OqaBase* bird : waveFirstMembers(row, row->pReserve.get()))
                b.birds.back().push_back(static_cast<Enemy*>(bird));
        }
    }
    return b;
}

NavGlueToGrid* waveFirstHold(Enemy* bird) {
    for (OqaBase* c : waveFirstChildren(bird->navigator.get()))
        if (auto* hold = dynamic_cast<NavGlueToGrid*>(c)) return hold;
    return dynamic_cast<NavGlueToGrid*>(bird->navigator->currentCommand.get());
}

NavGotoBezier* waveFirstEntry(Enemy* bird) {
    for (OqaBase* c : waveFirstChildren(bird->navigator.get()))
        if (auto* entry = dynamic_cast<NavGotoBezier*>(c)) return entry;
    return nullptr;
}

// "chick 2,0" or "chicken 1,1 frame 12 look 2": the kind, the knot it holds.
std::string describeWaveFirstBird(Enemy* bird) {
    const NavGlueToGrid* hold = waveFirstHold(bird);
    char text[96];
    const int column = hold ? hold->knotX : -1, row = hold ? hold->knotY : -1;
    if (auto* chicken = dynamic_cast<Razizor*>(bird))
        std::snprintf(text, sizeof text, "chicken %d,%d frame %d look %d", column, row, chicken->bodyFrame,
                      chicken->lookMode);
    else if (dynamic_cast<Chick*>(bird))
        std::snprintf(text, sizeof text, "chick %d,%d", column, row);
    else
        std::snprintf(text, sizeof text, "? %d,%d", column, row);
    return text;
}

// The knots' rest places in the world by stage: x by column, y by row.
const std::vector<float> kWaveFirstRestX[3] = {{-30, 30}, {-60, 0, 60}, {-90, -30, 30, 90}};
const std::vector<float> kWaveFirstRestY[3] = {{109, 59}, {134, 84, 34}, {159, 109, 59, 9}};

}  // namespace

TEST(WaveFirst, BuildsThreeLatticesOfChicksAndChickensInSerpentineOrder) {
    WaveHarness wave(0);
    ASSERT_TRUE(wave.build());
    const WaveFirstBuilt b = findWaveFirst(wave.serverController());
    ASSERT_NE(b.queue, nullptr);
    EXPECT_EQ(b.queue->numberN, 1);
    ASSERT_EQ(b.stages.size(), 3u);

    const std::vector<std::string> expected[3] = {
        {"chick 1,0", "chick 0,0", "chick 0,1", "chick 1,1"},
        {"chick 2,0", "chick 1,0", "chick 0,0", "chick 0,1", "chicken 1,1 frame 12 look 2", "chick 2,1", "chick 2,2",
         "chick 1,2", "chick 0,2"},
        {"chick 3,0", "chick 2,0", "chick 1,0", "chick 0,0", "chick 0,1", "chicken 1,1 frame 44 look 2",
         "chicken 2,1 frame 44 look 2", "chick 3,1", "chick 3,2", "chicken 2,2 frame 44 look 2",
         "chicken 1,2 frame 44 look 2", "chick 0,2", "chick 0,3", "chick 1,3", "chick 2,3", "chick 3,3"},
    };
    // Lattice sizes and the row groups' first delays.
    struct StageLook {
        int knots;
        float width, height;
        std::vector<double> rowDelays;
    };
    const StageLook looks[3] = {
        {2, 60, 50, {0.0, 0.2}},
        {3, 120, 100, {0.0, 0.3, 0.6}},
        {4, 180, 150, {0.0, 0.4, 0.8, 1.2}},
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        std::vector<std::string> seen;
        for (Enemy* bird : b.birds[k]) seen.push_back(describeWaveFirstBird(bird));
        EXPECT_EQ(seen, expected[k]);
        HelperGrid* lattice = b.lattices[k];
        ASSERT_NE(lattice, nullptr);
        EXPECT_EQ(lattice->knotsX, looks[k].knots);
        EXPECT_EQ(lattice->knotsY, looks[k].knots);
        EXPECT_EQ(lattice->gridWidth, looks[k].width);
        EXPECT_EQ(lattice->gridHeight, looks[k].height);
        EXPECT_TRUE(lattice->bColumnMajorHeadings);
        EXPECT_FALSE(lattice->bInvertHeadings);
        EXPECT_TRUE(lattice->postEffectWaveLocal_bEnable);
        EXPECT_EQ(lattice->postEffectWaveLocal_timeFactor, 3.1415927410125732);
        EXPECT_EQ(lattice->postEffectWaveLocal_amplitude, 20.0f);
        EXPECT_FLOAT_EQ(lattice->postEffectWaveLocal_cycles1, 0.78539816f);
        EXPECT_FLOAT_EQ(lattice->postEffectWaveLocal_cycles2, 0.78539816f);
        EXPECT_EQ(lattice->servedGroup.get(), b.birdGroups[k]);
        EXPECT_TRUE(lattice->bBoundToGroup);
        EXPECT_EQ(lattice->group.get(), b.stages[k]);
        // Held on the centre line at y = 84, unturned.
        const NavCommand* stand = lattice->navigator->previousCommand.get();
        ASSERT_NE(stand, nullptr);
        EXPECT_EQ(stand->getRuntimeClass()->classID, 0x483a8b4du);
        EXPECT_EQ(stand->targetPosition.x, 0.0f);
        EXPECT_EQ(stand->targetPosition.y, 84.0f);
        EXPECT_EQ(stand->targetAngle, 0.0f);
        ASSERT_EQ(b.rows[k].size(), looks[k].rowDelays.size());
        for (size_t i = 0; i < b.rows[k].size(); ++i) {
            const GroupDelay* row = b.rows[k][i];
            EXPECT_EQ(row->batchCount, 1);
            EXPECT_EQ(row->separationDelayMin, 0.1);
            EXPECT_EQ(row->separationDelayMax, 0.1);
            // Stage 0's first row may have released already.
            if (k > 0) {
                EXPECT_NEAR(row->timeToNextBatch, looks[k].rowDelays[i], 1e-12) << "row " << i;
            }
        }
        // Every entry: from above the top edge on its row's side, straight
        // down, onto the knot across the row's way.
        for (Enemy* bird : b.birds[k]) {
            const NavGotoBezier* entry = waveFirstEntry(bird);
            const NavGlueToGrid* hold = waveFirstHold(bird);
            ASSERT_NE(entry, nullptr);
            ASSERT_NE(hold, nullptr);
            const bool bEven = hold->knotY % 2 == 0;
            Vector from, fromOffset, to, toOffset;
            ASSERT_EQ(entry->path.getSegmentCount(), 1);
            entry->path.getKnot(0, &from, &fromOffset);
            entry->path.getKnot(1, &to, &toOffset);
            EXPECT_EQ(from.x, bEven ? -360.0f : 360.0f);
            EXPECT_EQ(from.y, 276.0f);
            EXPECT_EQ(fromOffset.y, -400.0f);
            EXPECT_EQ(toOffset.x, bEven ? 100.0f : -100.0f);
            // The knot relative to the lattice's centre, the sway on top.
            const float restX = kWaveFirstRestX[k][hold->knotX], restY = kWaveFirstRestY[k][hold->knotY] - 84.0f;
            EXPECT_NEAR(std::hypot(to.x - restX, to.y - restY), 20.0f, 0.01f);
            EXPECT_EQ(entry->bTimeBased, true);
            EXPECT_EQ(entry->speed, 0.5f);
            EXPECT_EQ(entry->duration, 1.0);
            EXPECT_EQ(hold->pGrid.get(), lattice);
            EXPECT_FALSE(hold->bUseLocalCoordinates);
            EXPECT_EQ(hold->influenceInterpolation, 2);
            EXPECT_EQ(hold->influenceRate, 1.0f);
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

namespace {

// One bird followed through the play by its UID on every role.
struct WaveFirstBird {
    int32_t uid;
    int32_t rowUid;
    int stage, column, row;
    int releaseFrame = -1;
};

// The play of the first wave, frame by frame: releases and stage starts
// noted, every bird and knot compared with the client's after each frame.
class WaveFirstPlay {
public:
    WaveHarness& wave;
    WaveFirstBuilt built;
    std::vector<WaveFirstBird> birds;
    int frame = 0;
    int stageOutFrame[3] = {-1, -1, -1};
    int kills = 0;
    // Birds and knots compared, and where they first differed.
    int compared = 0;
    std::string firstMismatch;
    // The server's and the client's controller states as they changed.
    std::vector<int32_t> serverStates, clientStates;

    // UIDs of the stage groups and lattices, which go during play.
    std::vector<int32_t> stageUids, latticeUids;
    int32_t queueUid = 0;

    explicit WaveFirstPlay(WaveHarness& w) : wave(w), built(findWaveFirst(w.serverController())) {
        queueUid = built.queue ? built.queue->objectUID : 0;
        for (EnemyGroup* s : built.stages) stageUids.push_back(s->objectUID);
        for (HelperGrid* l : built.lattices) latticeUids.push_back(l->objectUID);
        for (int k = 0; k < static_cast<int>(built.birds.size()); ++k)
            for (Enemy* bird : built.birds[k]) {
                const NavGlueToGrid* hold = waveFirstHold(bird);
                birds.push_back({bird->objectUID, bird->group->objectUID, k, hold->knotX, hold->knotY});
            }
        note();
    }

    Enemy* onServer(const WaveFirstBird& b) const { return GameRig::twin<Enemy>(wave.server, b.uid); }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            WaveHarness::shelterShips(wave.serverController());
            wave.step();
            ++frame;
            note();
        }
    }

    // Steps until the condition holds, at most maxFrames; whether it held.
    template <class Condition>
    bool stepUntil(Condition condition, int maxFrames) {
        for (int i = 0; i < maxFrames && !condition(); ++i) step();
        return condition();
    }

    void kill(const WaveFirstBird& b) {
        Enemy* bird = onServer(b);
        ASSERT_NE(bird, nullptr) << "bird " << b.uid;
        wave.onServer([&] { bird->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
        ++kills;
    }

    std::vector<const WaveFirstBird*> stage(int k) const {
        std::vector<const WaveFirstBird*> out;
        for (const WaveFirstBird& b : birds)
            if (b.stage == k) out.push_back(&b);
        return out;
    }

    // The stage group is alive on the role and out of the queue's reserve.
    bool stageIsOut(int k, NetRole* role = nullptr) const {
        const OqaBase* stageGroup = (role ? role : wave.server)->lookupObject(stageUids[k]);
        const OqaBase* parent = stageGroup ? stageGroup->getParentObject() : nullptr;
        return parent && parent->objectUID == queueUid;
    }

    bool allReleased(int k) const {
        for (const WaveFirstBird* b : stage(k))
            if (b->releaseFrame < 0) return false;
        return true;
    }

private:
    void mismatch(const std::string& what) {
        if (firstMismatch.empty()) firstMismatch = what + " at frame " + std::to_string(frame);
    }

    void note() {
        GameController* gs = wave.serverController();
        GameController* gc = wave.clientController();
        if (serverStates.empty() || serverStates.back() != gs->state) serverStates.push_back(gs->state);
        if (gc && (clientStates.empty() || clientStates.back() != gc->state)) clientStates.push_back(gc->state);
        for (size_t k = 0; k < stageUids.size(); ++k)
            if (stageOutFrame[k] < 0 && stageIsOut(static_cast<int>(k))) stageOutFrame[k] = frame;
        for (WaveFirstBird& b : birds) {
            Enemy* s = onServer(b);
            if (!s) continue;
            if (b.releaseFrame < 0 && s->getParentObject() && s->getParentObject()->objectUID == b.rowUid) b.releaseFrame = frame;
            Enemy* c = GameRig::twin<Enemy>(wave.client, b.uid);
            ++compared;
            if (!c || c->position.x != s->position.x || c->position.y != s->position.y || c->rotation.z != s->rotation.z)
                mismatch("bird " + std::to_string(b.uid));
        }
        for (int32_t uid : latticeUids) {
            HelperGrid* s = GameRig::twin<HelperGrid>(wave.server, uid);
            if (!s) continue;
            HelperGrid* c = GameRig::twin<HelperGrid>(wave.client, uid);
            for (int i = 0; i < s->knotsY; ++i)
                for (int col = 0; col < s->knotsX; ++col) {
                    ++compared;
                    const Vector p = s->getKnotPosition(col, i, nullptr, false);
                    const Vector q = c ? c->getKnotPosition(col, i, nullptr, false) : Vector(1e9f, 1e9f);
                    if (p.x != q.x || p.y != q.y) mismatch("knot of lattice " + std::to_string(s->objectUID));
                }
        }
    }
};

}  // namespace

TEST(WaveFirst, StagesFlyInAsOneStreamSwayOnTheirKnotsAndFollowOnlyTheLastBird) {
    WaveHarness wave(0);
    ASSERT_TRUE(wave.build());
    WaveFirstPlay play(wave);
    ASSERT_EQ(play.birds.size(), 29u);
    // Seconds after its stage came out at which each row releases its first bird.
    const std::vector<double> rowStarts[3] = {{0.0, 0.2}, {0.0, 0.3, 0.6}, {0.0, 0.4, 0.8, 1.2}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int n = k + 2;
        ASSERT_TRUE(play.stepUntil([&] { return play.stageOutFrame[k] >= 0; }, 20));
        ASSERT_TRUE(play.stepUntil([&] { return play.allReleased(k); }, 200));
        const std::vector<const WaveFirstBird*> birds = play.stage(k);
        ASSERT_EQ(birds.size(), static_cast<size_t>(n * n));
        // One stream in serpentine order: each row on time, its birds 0.1 s
        // apart (the frame after, at 50 frames a second).
        for (size_t j = 0; j < birds.size(); ++j) {
            const double at = (birds[j]->releaseFrame - play.stageOutFrame[k]) * GameRig::FRAME;
            if (j % n == 0) {
                EXPECT_NEAR(at, rowStarts[k][j / n], 0.021) << "row " << j / n;
            } else {
                const double gap = (birds[j]->releaseFrame - birds[j - 1]->releaseFrame) * GameRig::FRAME;
                EXPECT_GE(gap, 0.1 - 1e-9) << "bird " << j;
                EXPECT_LE(gap, 0.12 + 1e-9) << "bird " << j;
            }
            if (j > 0) {
                EXPECT_GT(birds[j]->releaseFrame, birds[j - 1]->releaseFrame) << "bird " << j;
            }
        }
        // Each flies its entry for 1 s and blends onto its knot for 1 s.
        play.step(110);
        std::vector<Vector> now;
        for (const WaveFirstBird* b : birds) {
            // The course the bird flies (a chicken bobs about it as it flaps).
            const Enemy* bird = play.onServer(*b);
            ASSERT_NE(bird, nullptr);
            const Vector at = bird->navigator->position;
            const float restX = kWaveFirstRestX[k][b->column], restY = kWaveFirstRestY[k][b->row];
            EXPECT_NEAR(std::hypot(at.x - restX, at.y - restY), 20.0f, 0.05f) << b->column << "," << b->row;
            now.push_back(at);
        }
        // Half a turn of the sway later each stands across its rest place.
        play.step(50);
        for (size_t j = 0; j < birds.size(); ++j) {
            const Vector later = play.onServer(*birds[j])->navigator->position;
            EXPECT_NEAR((now[j].x + later.x) * 0.5f, kWaveFirstRestX[k][birds[j]->column], 0.05f) << j;
            EXPECT_NEAR((now[j].y + later.y) * 0.5f, kWaveFirstRestY[k][birds[j]->row], 0.05f) << j;
        }
        // All but the last bird down: the next stage keeps waiting.
        for (size_t j = 0; j + 1 < birds.size(); ++j) play.kill(*birds[j]);
        play.step(100);
        EXPECT_EQ(wave.serverController()->state, GC_PLAY);
        if (k < 2) {
            EXPECT_FALSE(play.stageIsOut(k + 1));
            EXPECT_FALSE(play.stageIsOut(k + 1, wave.client));
            EXPECT_NE(wave.client->lookupObject(play.stageUids[k + 1]), nullptr);
        }
        play.kill(*birds.back());
        if (k < 2) {
            const int lastKill = play.frame;
            ASSERT_TRUE(play.stepUntil([&] { return play.stageOutFrame[k + 1] >= 0; }, 10));
            EXPECT_LE(play.stageOutFrame[k + 1] - lastKill, 3);
        }
    }
    // The 29th kill ends the wave; the progress is saved and the next wave,
    // index 1's, set up.
    EXPECT_EQ(play.kills, 29);
    ASSERT_TRUE(play.stepUntil([&] { return wave.serverController()->state == GC_WAVESETUP; }, 600));
    play.step(2);
    const std::vector<int32_t> flow = {GC_PLAY, GC_WAVEEND, GC_SAVEPROGRESS, GC_WAVESETUP};
    ASSERT_GE(play.serverStates.size(), 4u);
    EXPECT_EQ(std::vector<int32_t>(play.serverStates.end() - 4, play.serverStates.end()), flow);
    ASSERT_GE(play.clientStates.size(), 4u);
    EXPECT_EQ(std::vector<int32_t>(play.clientStates.end() - 4, play.clientStates.end()), flow);
    for (Wave* next : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getRuntimeClass()->classID, 0x47545675u);
    }
    EXPECT_EQ(wave.serverController()->getWaveIndex(), 1);
    EXPECT_EQ(wave.clientController()->getWaveIndex(), 1);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
    // Birds and knots bit for bit alike on both roles, every frame.
    EXPECT_GT(play.compared, 10000);
    EXPECT_EQ(play.firstMismatch, "");
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveFirst, AClientJoiningMidStageGetsTheSameTreeAndFollowsToTheEnd) {
    WaveHarness wave(0);
    ASSERT_TRUE(wave.build());
    // Stage 0's birds on their way in, two of them still waiting.
    wave.step(8);
    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    const WaveHarness::Counts counts = WaveHarness::countLayers(*late);
    EXPECT_EQ(counts, WaveHarness::countLayers(*wave.server));
    EXPECT_GE(counts.at("_04f73d02"), 2);
    // Every chick where the server has it (those in flight within the half
    // floats their courses travel in).
    int compared = 0;
    for (const auto& [uid, object] : wave.server->objectMap)
        if (const auto* bird = dynamic_cast<const Chick*>(object)) {
            const auto* seen = GameRig::twin<Chick>(late, uid);
            ASSERT_NE(seen, nullptr) << uid;
            EXPECT_NEAR(seen->position.x, bird->position.x, 0.5f) << uid;
            EXPECT_NEAR(seen->position.y, bird->position.y, 0.5f) << uid;
            ++compared;
        }
    EXPECT_GE(compared, 2);
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_EQ(wave.kills, 29);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_TRUE(WaveHarness::countLayers(*late).empty());
}
