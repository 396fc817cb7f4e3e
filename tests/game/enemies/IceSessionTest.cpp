// Rocks, jellyfish and thunders built in a handler that runs on every peer
// of the game-test session: the peers' UID maps and trees agree after the
// build, a terrain impact's chunks, a shot rock's split and a strike; a
// late joiner gets the rocks and the thunder's path to half precision.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "IceRig.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/MathConstants.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/IceRockMinion.h"
#include "game/enemies/JellyfishMinion.h"
#include "game/session/GameClient.h"
#include "support/HalfNear.h"

namespace {

// Builds on every peer in one order: four rocks (one heading right into
// the terrain), a jellyfish and a minion, and two thunders, the second
// with a long path through the probe's place.
class IceBuilder : public GameObject {
    OQA_DECLARE_CLASS();

public:
    void local_build() {
        OqaBase* layer = PlayField::getCurrent()->getLayer(LAYER_ENEMIES);
        auto rock = [&](IceRock* r, int32_t size, const Vector& at, float speed, float heading) {
            createInOrder<IceRock>(r, layer, [&](IceRock* e) { e->construct(size, at, speed, heading); });
        };
        rock(new IceRock(), 2, Vector(-100.0f, 150.0f), 120.0f, 0.0f);
        rock(new IceRock(), 2, Vector(100.0f, 150.0f), 80.0f, PI);
        rock(new IceRockMinion(), 1, Vector(200.0f, 100.0f), 60.0f, PI);
        rock(new IceRock(), 0, Vector(0.0f, 200.0f), 30.0f, 3.0f);
        for (Jellyfish* j : {new Jellyfish(), static_cast<Jellyfish*>(new JellyfishMinion())}) {
            const Vector at(j->bCountedInStatistics ? -200.0f : 250.0f, -50.0f);
            createInOrder<Jellyfish>(
                j, layer, [](Jellyfish* e) { e->construct(); },
                [&](Jellyfish* e) { NavigatorJumpToRPC::send(e->navigator.get(), at, 0.0f, nullptr); });
        }
        const float ys[2] = {-150.0f, -200.0f};
        for (float y : ys) {
            Thunder* t =
                createInOrder<Thunder>(new Thunder(), layer, [](Thunder* e) { EnemyConstructRPC::send(e); });
            t->setPath(Vector(-300.0f, y), Vector(100.0f, 20.0f), Vector(300.0f, y), Vector(100.0f, -20.0f));
        }
    }
};

OQA_IMPLEMENT_CLASS_ID(IceBuilder, 0x5eed7401, OQA_PARENT(GameObject), OQA_LINK_FACTORY(IceBuilder))
OQA_RPC(IceBuilderBuildRPC, IceBuilder, local_build, 0x5eed7402, RPC::RUNS_EVERYWHERE | RPC::ONCE);

std::map<int32_t, IceRock*> rocksOn(NetRole* role) {
    std::map<int32_t, IceRock*> found;
    for (IceRock* r : IceRig::liveIn<IceRock>(role, LAYER_ENEMIES)) found[r->objectUID] = r;
    return found;
}

// Same rocks by UID at bit-identical places and velocities.
void expectSameRocks(NetRole* server, NetRole* client) {
    const auto a = rocksOn(server);
    const auto b = rocksOn(client);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [uid, rock] : a) {
        auto twin = b.find(uid);
        ASSERT_NE(twin, b.end()) << uid;
        EXPECT_EQ(twin->second->position.x, rock->position.x) << uid;
        EXPECT_EQ(twin->second->position.y, rock->position.y) << uid;
        EXPECT_EQ(twin->second->velocity.x, rock->velocity.x) << uid;
        EXPECT_EQ(twin->second->shape, rock->shape) << uid;
        EXPECT_EQ(twin->second->chunkSize, rock->chunkSize) << uid;
    }
}

}  // namespace

TEST(IceSession, EveryPeerAgrees) {
    IceRig r;
    // The terrain faces left: only rocks moving right break on it.
    r.addTerrain(Vector(-1.0f, 0.0f, 0.0f));
    HitProbe* ship = r.probe(0.0f, -205.0f, 20.0f);
    GameObject* shot = r.shooter();
    r.rig.step(1);
    r.rig.onServer([&] {
        createInOrder<IceBuilder>(new IceBuilder(), r.server(), [](IceBuilder* b) { IceBuilderBuildRPC::send(b); });
    });
    // The first rock breaks on the server's first tick; its chunks are made on every peer.
    EXPECT_EQ(rocksOn(r.rig.server).size(), 4u);
    r.rig.step(1);
    const size_t afterImpact = rocksOn(r.rig.server).size();
    EXPECT_GE(afterImpact, 5u);
    EXPECT_LE(afterImpact, 6u);
    r.rig.step(1);
    EXPECT_TRUE(r.rig.inLockStep(false));
    expectSameRocks(r.rig.server, r.rig.client);
    EXPECT_EQ(IceRig::liveIn<Jellyfish>(r.rig.client, LAYER_ENEMIES).size(), 2u);
    EXPECT_EQ(IceRig::liveIn<Thunder>(r.rig.client, LAYER_ENEMIES).size(), 2u);

    // A large rock shot: two medium chunks under the same UIDs everywhere.
    IceRock* target = nullptr;
    for (auto& [uid, rock] : rocksOn(r.rig.server))
        if (rock->chunkSize == 2) target = rock;
    ASSERT_NE(target, nullptr);
    r.rig.onServer([&] { target->takeDamage(nullptr, shot, 1000, 0x40, false, nullptr, target->position); });
    r.rig.step(1);
    EXPECT_EQ(rocksOn(r.rig.server).size(), afterImpact + 1);
    EXPECT_TRUE(r.rig.inLockStep(false));
    expectSameRocks(r.rig.server, r.rig.client);

    // Mid-turn: a joiner gets the rocks' motion and the thunders' paths.
    r.rig.step(20);
    GameClient* late = r.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(r.rig.inLockStep(false));
    for (auto& [uid, rock] : rocksOn(r.rig.server)) {
        SCOPED_TRACE(uid);
        auto* joined = GameRig::twin<IceRock>(late, uid);
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(joined->chunkSize, rock->chunkSize);
        EXPECT_EQ(joined->shape, rock->shape);
        EXPECT_EQ(joined->points, rock->points);
        EXPECT_EQ(joined->pSkin, rock->pSkin);
        expectHalfNear(joined->velocity.x, rock->velocity.x);
        expectHalfNear(joined->velocity.y, rock->velocity.y);
        expectHalfNear(joined->spin, rock->spin);
        expectHalfNear(joined->position.x, rock->position.x);
        expectHalfNear(joined->rotation.z, rock->rotation.z);
    }
    for (Thunder* t : IceRig::liveIn<Thunder>(r.rig.server, LAYER_ENEMIES)) {
        auto* joined = GameRig::twin<Thunder>(late, t->objectUID);
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(joined->state, Thunder::STATE_WARNING);
        EXPECT_EQ(joined->path.getSegmentCount(), 1);
        expectHalfNear(joined->path.totalLength, t->path.totalLength);
        Vector end;
        joined->path.getKnot(1, &end, nullptr);
        EXPECT_EQ(end.x, 300.0f);
    }
    for (Jellyfish* j : IceRig::liveIn<Jellyfish>(r.rig.server, LAYER_ENEMIES)) {
        auto* joined = GameRig::twin<Jellyfish>(late, j->objectUID);
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(joined->hitPoints, 2000);
        EXPECT_EQ(joined->points, j->points);
    }

    // The strikes: the ship near the second path is hit once on every peer.
    r.rig.step(40);
    EXPECT_TRUE(IceRig::liveIn<Thunder>(r.rig.server, LAYER_ENEMIES).empty());
    EXPECT_EQ(ship->hits.size(), 1u);
    EXPECT_EQ(r.rig.twinOnClient(ship)->hits.size(), 1u);
    EXPECT_EQ(GameRig::twin<HitProbe>(late, ship->objectUID)->hits.size(), 1u);
    EXPECT_TRUE(r.rig.inLockStep(false));
}
