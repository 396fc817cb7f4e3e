// The shock wave in a game-test session: it grows on the server, hits each
// enemy circle on screen at its start once as the disc reaches it, with a
// damage falling from the centre to the edge, and every peer applies the same
// hits and adds them to the owner's tally. Peers' bad calls are refused.
#include "game/effects/Shockwave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/NetRole.h"
#include "game/effects/ShockwaveRPCs.h"
#include "game/effects/ShockwaveTarget.h"
#include "game/enemies/EnemyProbes.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/vocabulary/PlayLayer.h"
#include "support/GameRig.h"

namespace {

// An enemy stand-in with one circle: notes every hit it takes on each peer
// and takes all of it.
class BlastProbe : public GameObject {
    OQA_DECLARE_CLASS();

public:
    struct Hit {
        int32_t amount;
        int32_t type;
        Vector at;
    };
    std::vector<Hit> hits;

    // On every peer: one circle of that radius at the centre.
    void local_construct(float radius) { CollisionCircle::create(this, Vector(), radius); }
    int takeDamage(ReceivedPacket*, GameObject*, int32_t amount, int32_t damageType, bool, CollisionCircle*,
                   const Vector& at) override {
        hits.push_back(Hit{amount, damageType, at});
        return amount;
    }
};

OQA_IMPLEMENT_CLASS_ID(BlastProbe, 0x5b1a5701, OQA_PARENT(GameObject), OQA_LINK_FACTORY(BlastProbe))
OQA_RPC(BlastProbeConstructRPC, BlastProbe, local_construct, 0x5b1a5702, RPC::RUNS_EVERYWHERE | RPC::ONCE, float);

struct Blast {
    GameRig rig{fullGame()};
    PlayerInfo* owner = nullptr;

    Blast() {
        rig.onServer([&] { owner = registerInOrder(new PlayerInfo()); });
        rig.step(2);
    }

    // On the server: a probe at (x, y) with a circle of that radius, listed
    // among the enemy circles, on screen or not.
    BlastProbe* addProbe(float x, float y, float radius, bool bOnScreen = true, float z = 0.0f) {
        BlastProbe* probe = nullptr;
        rig.onServer([&] {
            PlayField* field = PlayField::getCurrent();
            probe = createInOrder(new BlastProbe(), field->getLayer(LAYER_ENEMIES),
                                  [&](BlastProbe* p) { BlastProbeConstructRPC::send(p, radius); });
            auto* circle = static_cast<CollisionCircle*>(probe->collisionCircles.firstChild);
            GameObjectSetPositionRPC::send(probe, Vector(x, y));
            probe->position.z = z;
            probe->updateVisuals();
            circle->bOnScreen = bOnScreen;
            field->getEnemyCircles()->appendChild(new CollisionCircleEntry(circle));
        });
        return probe;
    }

    // On the server, at (0, 0).
    Shockwave* blast(PlayerInfo* by, int32_t a, int32_t b, int32_t type, float radius, double rate) {
        Shockwave* shock = nullptr;
        rig.onServer([&] { shock = Shockwave::create(by, a, b, type, Vector(0, 0), 5.0f, radius, rate); });
        return shock;
    }

    template <class T>
    T* onClient(T* object) const {
        return rig.twinOnClient(object);
    }
    int32_t tally(NetRole* role) const { return GameRig::twin<PlayerInfo>(role, owner->objectUID)->damageTally; }
};

}  // namespace

TEST(Shockwave, DamageFallsFromTheCentreToTheEdge) {
    Blast b;
    Shockwave* rocket = b.blast(b.owner, 1000, 100, 2, 1000, 0.5);
    Shockwave* glop = b.blast(b.owner, 700, 100, 0x80, 250, 1.0);
    struct Case {
        Shockwave* shock;
        float progress;
        int32_t damage;
    };
    const Case cases[] = {{rocket, 0.0f, 1000}, {rocket, 0.5f, 550}, {rocket, 1.0f, 100},
                          {glop, 0.96f, 124},   {glop, 0.02f, 688},  {glop, 1.0f, 100}};
    for (const Case& c : cases) EXPECT_EQ(c.shock->damageAt(c.progress), c.damage) << c.progress;
}

// Rocket: radius 500 after 1 s, 1000 after 2 s and then gone on every peer.
TEST(Shockwave, GrowsOnTheServerInThePlayerBulletsLayerAndEndsEverywhere) {
    Blast b;
    Shockwave* shock = b.blast(b.owner, 1000, 100, 2, 1000, 0.5);
    ASSERT_NE(shock, nullptr);
    b.rig.onServer([&] { EXPECT_EQ(shock->parent, PlayField::getCurrent()->getLayer(LAYER_PLAYER_BULLETS)); });
    b.rig.step(1);
    Shockwave* twin = b.onClient(shock);
    ASSERT_NE(twin, nullptr);
    for (Shockwave* peer : {shock, twin}) {
        EXPECT_FLOAT_EQ(peer->radius, 1000.0f);
        EXPECT_EQ(peer->damageAtCentre, 1000);
        EXPECT_EQ(peer->damageAtEdge, 100);
        EXPECT_EQ(peer->damageType, 2);
        EXPECT_DOUBLE_EQ(peer->rate, 0.5);
        // z is not sent: 0 everywhere.
        EXPECT_FLOAT_EQ(peer->position.z, 0.0f);
        EXPECT_EQ(peer->getOwningPlayer() != nullptr, true);
        EXPECT_EQ(peer->pSkin, nullptr);
    }
    // 50 frames of 0.02 s make a second.
    b.rig.step(49);
    EXPECT_NEAR(shock->radius * shock->progress, 500.0f, 0.5f);
    b.rig.step(50);
    const int32_t uid = shock->objectUID;
    b.rig.step(3);
    EXPECT_EQ(b.rig.server->lookupObject(uid), nullptr);
    EXPECT_EQ(b.rig.client->lookupObject(uid), nullptr);
    EXPECT_TRUE(b.rig.inLockStep());
}

// Glop (radius 250, a second): a circle of radius 20 at 300 needs r > 280
// and is never hit; one at 260 is hit when r passes 240 (progress 0.96),
// with at most 124; one over the centre in the first tick at the centre with
// nearly the whole 700; each once; the hit points at z 0; both peers alike.
TEST(Shockwave, HitsEachCircleOnceWhenTheDiscReachesItAlikeOnEveryPeer) {
    Blast b;
    BlastProbe* far = b.addProbe(300, 0, 20);
    BlastProbe* near = b.addProbe(0, -260, 20, true, 40.0f);
    BlastProbe* centre = b.addProbe(10, 0, 30);
    BlastProbe* offScreen = b.addProbe(50, 0, 20, false);
    Shockwave* shock = b.blast(b.owner, 700, 100, 0x80, 250, 1.0);
    ASSERT_EQ(shock->pTargets.getChildCount(), 3u);
    BlastProbe* late = b.addProbe(-50, 0, 20);
    b.rig.step(60);

    int32_t total = 0;
    for (NetRole* role : {static_cast<NetRole*>(b.rig.server), static_cast<NetRole*>(b.rig.client)}) {
        SCOPED_TRACE(role == b.rig.server ? "server" : "client");
        auto onRole = [&](BlastProbe* p) { return GameRig::twin<BlastProbe>(role, p->objectUID); };
        EXPECT_TRUE(onRole(far)->hits.empty());
        EXPECT_TRUE(onRole(offScreen)->hits.empty());
        EXPECT_TRUE(onRole(late)->hits.empty());
        ASSERT_EQ(onRole(centre)->hits.size(), 1u);
        // The first tick's damage: 688 after 0.02 s.
        EXPECT_GE(onRole(centre)->hits[0].amount, 680);
        EXPECT_LE(onRole(centre)->hits[0].amount, 700);
        EXPECT_EQ(onRole(centre)->hits[0].type, 0x80);
        EXPECT_EQ(onRole(centre)->hits[0].at, Vector(0, 0, 0));
        ASSERT_EQ(onRole(near)->hits.size(), 1u);
        EXPECT_LE(onRole(near)->hits[0].amount, 124);
        EXPECT_GE(onRole(near)->hits[0].amount, 100);
        // The edge point facing the centre, at z 0.
        EXPECT_NEAR(onRole(near)->hits[0].at.y, -240.0f, 0.5f);
        EXPECT_FLOAT_EQ(onRole(near)->hits[0].at.z, 0.0f);
        const int32_t dealt = onRole(centre)->hits[0].amount + onRole(near)->hits[0].amount;
        EXPECT_EQ(b.tally(role), dealt);
        total = dealt;
    }
    EXPECT_GT(total, 780);
    // The near probe's depth is the server's own.
    EXPECT_TRUE(b.rig.inLockStep(false));
}

// No owner, or an owner gone: it grows and ends and damages nothing. A target
// deleted before the disc reaches it is skipped.
TEST(Shockwave, WithoutOwnerNothingAndADeletedTargetIsSkipped) {
    struct Case {
        const char* name;
        bool bOwner, bOwnerGoes, bTargetGoes;
        size_t hitsOnSurvivor;
    };
    const Case cases[] = {
        {"no owner", false, false, false, 0},
        {"owner gone", true, true, false, 0},
        {"target gone", true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Blast b;
        BlastProbe* doomed = b.addProbe(0, 100, 20);
        BlastProbe* survivor = b.addProbe(0, -150, 20);
        Shockwave* shock = b.blast(c.bOwner ? b.owner : nullptr, 700, 100, 0x80, 250, 1.0);
        b.rig.step(2);
        const int32_t shockUid = shock->objectUID;
        b.rig.onServer([&] {
            if (c.bOwnerGoes) b.owner->requestDelete();
            if (c.bTargetGoes) doomed->requestDelete();
        });
        b.rig.step(60);
        EXPECT_EQ(b.rig.server->lookupObject(shockUid), nullptr);
        EXPECT_EQ(survivor->hits.size(), c.hitsOnSurvivor);
        EXPECT_EQ(b.rig.twinOnClient(survivor)->hits.size(), c.hitsOnSurvivor);
        if (!c.bTargetGoes) {
            EXPECT_TRUE(doomed->hits.empty());
        }
        EXPECT_TRUE(b.rig.inLockStep());
    }
}

// A client joining while the wave grows takes its copy from the state: the
// same numbers, its progress as a half float.
TEST(Shockwave, ALateJoinerCopiesTheGrowingWave) {
    Blast b;
    Shockwave* shock = b.blast(b.owner, 1000, 100, 2, 1000, 0.5);
    b.rig.step(30);
    GameClient* late = b.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<Shockwave>(late, shock->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->radius, 1000.0f);
    EXPECT_EQ(copy->damageAtCentre, 1000);
    EXPECT_EQ(copy->damageAtEdge, 100);
    EXPECT_EQ(copy->damageType, 2);
    EXPECT_DOUBLE_EQ(copy->rate, 0.5);
    EXPECT_GT(copy->progress, 0.1f);
    EXPECT_LE(copy->progress, shock->progress);
    EXPECT_EQ(copy->playerOwner.target, GameRig::twin<PlayerInfo>(late, b.owner->objectUID));
    EXPECT_EQ(copy->pTargets.getChildCount(), 0u);
    EXPECT_TRUE(b.rig.inLockStep());
}

// A server that names a non-circle in a hit, or sends a rate or a hit point
// no writer makes: the client ends its game and nothing runs.
TEST(Shockwave, MalformedCallsEndTheClientsGame) {
    enum Kind { HIT_NON_CIRCLE, BAD_RATE, BAD_POINT };
    struct Case {
        const char* name;
        Kind kind;
        const char* reason;
    };
    const Case cases[] = {
        {"hit naming a non-circle", HIT_NON_CIRCLE, "Pointer to an object of the wrong class."},
        {"construct with a rate past the half floats", BAD_RATE, "bad half float"},
        {"hit point past the half floats", BAD_POINT, "bad half float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Blast b;
        BlastProbe* probe = b.addProbe(0, 0, 20);
        Shockwave* shock = b.blast(nullptr, 700, 100, 0x80, 250, 0.5);
        b.rig.step(3);
        Shockwave* twin = b.onClient(shock);
        ASSERT_NE(twin, nullptr);

        Packet hostile(PACKET_NETWORK);
        b.rig.onServer([&] {
            CollisionCircle* circle = static_cast<CollisionCircle*>(probe->collisionCircles.firstChild);
            if (c.kind == HIT_NON_CIRCLE) {
                ShockwaveHitRPC call(shock, circle, 10, 0.0f, 0.0f);
                std::get<0>(call.arguments) = probe;
                b.rig.server->queueRPC(&call, &hostile);
            } else if (c.kind == BAD_POINT) {
                ShockwaveHitRPC call(shock, circle, 10, 1.0f, 1.0f);
                b.rig.server->queueRPC(&call, &hostile);
                hostile.buffer[hostile.usedLength() - 1] = 0x7F;
                hostile.buffer[hostile.usedLength() - 2] = 0xFF;
            } else {
                ShockwaveConstructRPC call(shock, nullptr, 0.0f, 0.0f, 250.0f, 700, 100, 0x80, 1.0);
                b.rig.server->queueRPC(&call, &hostile);
                hostile.buffer[hostile.usedLength() - 1] = 0x7F;
                hostile.buffer[hostile.usedLength() - 2] = 0xFF;
            }
        });
        EXPECT_FALSE(RolePair::deliver(hostile, b.rig.client));
        EXPECT_EQ(b.rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(b.rig.readLog().find(c.reason), std::string::npos) << b.rig.readLog();
        EXPECT_TRUE(b.rig.twinOnClient(probe)->hits.empty());
        EXPECT_DOUBLE_EQ(twin->rate, 0.5);
    }
}
