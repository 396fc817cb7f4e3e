// The portal spawner on a server and a client: batches in cycles, the
// active limit, the spawn effect and the members' start at the portal.
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupSpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/Skin.h"
#include "game/enemies/GroupRig.h"
#include "game/enemies/GroupSpawnerRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/MeshSkin.h"

using namespace grouprig;

namespace {

// GameRig with the spawner's pictures and sounds.
struct SpawnerRig : GameRig {
    // Kept so that tests can count how often the spawn effect started.
    Sound* spawnSound = nullptr;

    // The pictures must be registered before a spawner is made. The 64 by 48 quad also sets the
    // size that the portal's mesh is checked against.
    SpawnerRig() {
        addSkin(L"spawner:0");
        addQuad(L"spawner:1", 64.0f, 48.0f);
        addSkin(L"flareSmall:0");
        spawnSound = addSound(L"spawnerSpawn");
        addSound(L"vanish");
    }

    // The parameters are in a different order from the construct call: the counts come first here,
    // the times first there. A negative first limit value means that no limit call is sent.
    GroupSpawner* make(int32_t perCycle, int32_t count, double initial, double pause, double separation, int members,
                       std::pair<int32_t, int32_t> limit = {-1, -1}) {
        GroupSpawner* spawner = nullptr;
        onServer([&] {
            spawner = makeGroup<GroupSpawner>(controllerOf(server), [&](GroupSpawner* s) {
                GroupSpawnerConstructRPC::send(s, initial, pause, separation, perCycle, count);
            });
            // The limit is set before the members are added and before any step, so it already
            // holds for the first batch.
            if (limit.first >= 0) GroupSpawnerSetActiveLimitRPC::send(spawner, limit.first, limit.second);
            fill(spawner, members);
        });
        return spawner;
    }
};

int32_t waiting(GroupSpawner* s) { return static_cast<int32_t>(s->pReserve->getChildCount()); }

// The frames (from 1) at which the reserve shrank, and by how much.
std::vector<std::pair<int, int>> releases(SpawnerRig& rig, GroupSpawner* s, int frames) {
    std::vector<std::pair<int, int>> out;
    // Read before the first step, so a release in frame 1 is noticed too.
    int before = waiting(s);
    for (int f = 1; f <= frames; ++f) {
        rig.step(1);
        const int now = waiting(s);
        if (now != before) out.emplace_back(f, before - now);
        before = now;
    }
    return out;
}

}  // namespace

TEST(GroupSpawner, ReleasesBatchesInCycles) {
    struct Case {
        const char* name;
        int32_t perCycle;
        // Frames of 0.02 s between releases, with one frame of slack for
        // the sums of steps.
        std::vector<int> gaps;
    };
    // With a separation of 0.1 s and a pause of 0.6 s the gaps are 5 and 30 frames. Four batches
    // per cycle have three short gaps between them, then the pause, then three short gaps again.
    const Case cases[] = {
        {"four batches per cycle", 4, {5, 5, 5, 30, 5, 5, 5}},
        {"one batch per cycle", 1, {30, 30, 30}},
        {"no batch per cycle acts as one", 0, {30, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpawnerRig rig;
        // 16 members in batches of 2 make 8 releases. The first comes after 4.0 s, which is 200
        // frames.
        GroupSpawner* s = rig.make(c.perCycle, 2, 4.0, 0.6, 0.1, 16);
        // The slowest case needs about 200 + 7 * 30 = 410 frames, so 515 frames see every release.
        const std::vector<std::pair<int, int>> got = releases(rig, s, 200 + 45 * 5 + 30 * 3);
        // N gaps lie between N + 1 releases; stopping here also keeps the indexing below within
        // the list.
        ASSERT_GE(got.size(), c.gaps.size() + 1);
        EXPECT_NEAR(got[0].first, 200, 1);
        for (size_t i = 0; i < c.gaps.size(); ++i) {
            EXPECT_NEAR(got[i + 1].first - got[i].first, c.gaps[i], 1) << i;
            EXPECT_EQ(got[i].second, 2);
        }
        EXPECT_EQ(rig.soundStarts(rig.spawnSound), static_cast<int>(got.size()));
        EXPECT_TRUE(rig.inLockStep());
    }
}

TEST(GroupSpawner, ActiveLimitWaitsUntilAllAreGoneThenTopsUp) {
    SpawnerRig rig;
    // The limit pair is {0, 40}: release stops with 40 out and resumes only when the number out is
    // down to 0.
    GroupSpawner* s = rig.make(1, 40, 0.0, 0.02, 0.02, 50, {0, 40});
    rig.step(2);
    EXPECT_EQ(s->getChildCount(), 40u);
    EXPECT_EQ(s->state, 2);
    rig.step(10);
    EXPECT_EQ(s->getChildCount(), 40u);
    // All but one gone: still waiting.
    rig.onServer([&] {
        // Walking by index needs the dead to stay in the child list until the next step. If each
        // were unlinked at once, the indexes would shift and members would be skipped.
        for (int i = 0; i < 39; ++i) EnemyOnDeathRPC::send(static_cast<Enemy*>(s->getChild(i)), nullptr);
    });
    rig.step(3);
    EXPECT_EQ(s->getChildCount(), 1u);
    EXPECT_EQ(waiting(s), 10);
    rig.onServer([&] { EnemyOnDeathRPC::send(static_cast<Enemy*>(s->firstChild), nullptr); });
    rig.step(4);
    // The batch size is 40 but only 10 are left, so the last batch is a short one.
    EXPECT_EQ(waiting(s), 0);
    EXPECT_EQ(s->getChildCount(), 10u);
    EXPECT_TRUE(rig.inLockStep());
}

TEST(GroupSpawner, LimitIsTestedAfterTheBatch) {
    SpawnerRig rig;
    GroupSpawner* s = rig.make(1, 2, 0.0, 0.02, 0.02, 5, {0, 1});
    rig.step(1);
    EXPECT_EQ(s->getChildCount(), 2u);
    // The batch of 2 goes out whole although the limit is 1, which leaves 1 - 2 = -1. Code that
    // reads this field must expect negative values.
    EXPECT_EQ(s->remainingToRelease, -1);
    EXPECT_EQ(s->state, 2);
}

TEST(GroupSpawner, EmptyReserveStepSendsNoEffectButAdvances) {
    SpawnerRig rig;
    GroupSpawner* s = rig.make(3, 1, 0.0, 1.0, 0.1, 1);
    rig.step(1);
    EXPECT_EQ(s->getChildCount(), 1u);
    EXPECT_EQ(s->batchIndex, 1);
    rig.step(6);
    // The second batch falls due after 0.1 s, 5 frames, and finds nobody left. The index still
    // moves on, so the cycle keeps its timing.
    EXPECT_EQ(s->batchIndex, 2);
    EXPECT_EQ(rig.soundStarts(rig.spawnSound), 1);
}

TEST(GroupSpawner, LeavingSpawnerNeverRemovesItselfWhenEmpty) {
    for (bool bLeaves : {true, false}) {
        SCOPED_TRACE(bLeaves);
        SpawnerRig rig;
        GroupSpawner* s = rig.make(1, 1, 0.0, 0.02, 0.02, 0);
        // An empty reserve and no children would normally end the group, as the false case shows.
        // The leave flag must prevent that on both peers.
        if (bLeaves) rig.onServer([&] { EnemySetLeaveAtWaveEndRPC::send(s); });
        const int32_t uid = s->objectUID;
        rig.step(3);
        EXPECT_EQ(alive(rig.server, uid), bLeaves);
        EXPECT_EQ(alive(rig.client, uid), bLeaves);
    }
}

TEST(GroupSpawner, ReleasedMemberStartsFromThePortal) {
    SpawnerRig rig;
    GroupSpawner* s = rig.make(1, 1, 0.04, 1.0, 1.0, 1);
    // Taken from the reserve now, because after its release the member is no longer there.
    Enemy* member = static_cast<Enemy*>(s->pReserve->firstChild);
    // The portal moves before the release at 0.04 s, so a start at the portal cannot be confused
    // with one at the origin.
    rig.onServer([&] { NavigatorJumpToRPC::send(s->navigator.get(), Vector(120.0f, -40.0f, 0.0f), 0.5f, nullptr); });
    rig.step(4);
    ASSERT_EQ(member->parent, s);
    EXPECT_FALSE(member->bIntangible);
    for (Enemy* m : {member, rig.twinOnClient(member)}) {
        NavStatic* start = dynamic_cast<NavStatic*>(m->navigator->previousCommand.get());
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->targetPosition.x, 120.0f);
        EXPECT_EQ(start->targetPosition.y, -40.0f);
    }
    EXPECT_TRUE(rig.inLockStep());
}

namespace {

std::vector<Vector> portalKnots(const GroupSpawner* s) {
    std::vector<Vector> out;
    const MeshSkin* mesh = s->portalMesh();
    // Knots are stored row by row, so knot (r, c) has index r * 7 + c.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) out.push_back(mesh->knotPosition(r, c));
    return out;
}

}  // namespace

TEST(GroupSpawner, PortalIsASevenBySevenLatticeOverItsPicture) {
    SpawnerRig rig;
    // The wait of 100 s keeps releases out of this test.
    GroupSpawner* s = rig.make(1, 1, 100.0, 1.0, 1.0, 1);
    rig.step(1);
    for (GroupSpawner* peer : {s, rig.twinOnClient(s)}) {
        ASSERT_NE(peer, nullptr);
        EXPECT_TRUE(peer->portal.bOwnsSkin);
        const MeshSkin* mesh = dynamic_cast<const MeshSkin*>(peer->portal.pSkin);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->_knotsX, 7);
        EXPECT_EQ(mesh->_knotsY, 7);
        EXPECT_EQ(mesh->meshWidth, 64.0f);
        EXPECT_EQ(mesh->meshHeight, 48.0f);
        EXPECT_EQ(mesh->frozenGrid.size(), 49u);
    }
    // The server never ripples: its lattice keeps the rest shape.
    const std::vector<Vector> rest = portalKnots(s);
    struct Corner {
        int index;
        float x, y;
    };
    // Index 6 is the end of the first row, 42 the start of the last and 48 its end. The lattice
    // runs from x = 0 to the width of 64 and is centred vertically, at 48 / 2 = 24 above and
    // below.
    for (const Corner& c : {Corner{0, 0, 24}, Corner{6, 64, 24}, Corner{42, 0, -24}, Corner{48, 64, -24}}) {
        EXPECT_EQ(rest[c.index].x, c.x) << c.index;
        EXPECT_EQ(rest[c.index].y, c.y) << c.index;
    }
    rig.step(30);
    EXPECT_EQ(portalKnots(s), rest);
}

TEST(GroupSpawner, ClientPortalRipplesWithoutAccumulating) {
    SpawnerRig rig;
    GroupSpawner* s = rig.make(1, 1, 100.0, 1.0, 1.0, 1);
    rig.step(1);
    // The server's lattice serves as the rest shape, since the client's may already be moving.
    const std::vector<Vector> rest = portalKnots(s);
    GroupSpawner* twin = rig.twinOnClient(s);
    ASSERT_NE(twin, nullptr);
    float largest = 0.0f;
    for (int f = 0; f < 40; ++f) {
        rig.step(1);
        const std::vector<Vector> now = portalKnots(twin);
        for (size_t i = 0; i < now.size(); ++i) {
            const float d = std::hypot(now[i].x - rest[i].x, now[i].y - rest[i].y);
            // Amplitude 8: each frame starts again from the rest shape.
            ASSERT_LE(d, 8.001f) << "frame " << f << " knot " << i;
            largest = std::max(largest, d);
        }
    }
    // Without this lower bound a portal that never moved would pass the test.
    EXPECT_GT(largest, 0.5f);
}
