// Gifts, atoms, keys and fruit in a game session: made on the server, each
// exists on every peer under the same UID from the same shared draws, moves
// bit for bit alike every frame, and reaches a late joiner to half-float
// precision.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PickupRig.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/NetRandom.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/collectibles/CollectibleKey.h"
#include "game/collectibles/CollectiblePlantFruit.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "platform/Platform.h"

namespace {

// Position and velocity bits (the fruit has no velocity: zeros).
struct PowerupBits {
    uint32_t bits[4];
    bool operator==(const PowerupBits&) const = default;
};

Vector sessionVelocityOf(const Collectible* c) {
    if (auto* g = dynamic_cast<const CollectibleGift*>(c)) return g->velocity;
    if (auto* a = dynamic_cast<const CollectibleAtom*>(c)) return a->velocity;
    if (auto* k = dynamic_cast<const CollectibleKey*>(c)) return k->velocity;
    return Vector(0, 0, 0);
}

PowerupBits sessionBitsOf(const Collectible* c) {
    const Vector v = sessionVelocityOf(c);
    return PowerupBits{{std::bit_cast<uint32_t>(c->position.x), std::bit_cast<uint32_t>(c->position.y),
                       std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y)}};
}

// Equal within what a half float keeps of the value.
void expectLateNear(double late, double server) {
    EXPECT_NEAR(late, server, std::max(std::fabs(server) / 1024.0, 1e-3));
}

bool sessionSameGenerators(const NetRandom* a, const NetRandom* b) {
    return a->index == b->index && std::memcmp(a->state, b->state, sizeof(a->state)) == 0;
}

// A key that counts the corrections it receives.
class CountingKey : public CollectibleKey {
    OQA_DECLARE_CLASS();

public:
    int corrections = 0;
    void local_setPositionAndVelocity(Vector where, Vector v) override {
        ++corrections;
        CollectibleKey::local_setPositionAndVelocity(where, v);
    }
};
OQA_IMPLEMENT_CLASS_ID(CountingKey, 0x5eed4731, OQA_PARENT(CollectibleKey), OQA_LINK_FACTORY(CountingKey))

// Words drawn since the last regeneration (none before the first draw).
int32_t sessionWordsUsed(const NetRandom* random) {
    return random->index >= NetRandom::indexRegenerate ? 0 : random->index;
}

struct PowerupSessionRow {
    const char* name;
    // Draws its construct call takes from the shared generator.
    int32_t draws;
    std::function<Collectible*(PickupRig&, PlayerInfo*)> make;
};

const PowerupSessionRow powerupSessionRows[] = {
    {"gift", 1,
     [](PickupRig& p, PlayerInfo*) {
         return p.make<CollectibleGift>([](CollectibleGift* g) { g->construct(9, Vector(-120.5f, 200.25f)); });
     }},
    {"reserved atom", 1,
     [](PickupRig& p, PlayerInfo* ann) {
         return p.make<CollectibleAtom>([&](CollectibleAtom* a) { a->construct(ann, Vector(60.75f, 210.5f)); });
     }},
    {"fruit", 3,
     [](PickupRig& p, PlayerInfo*) {
         return p.make<CollectiblePlantFruit>(
             [](CollectiblePlantFruit* f) { f->construct(0xff30a0e0u, Vector(10.5f, -20.25f), 1.25f, 120.0f); });
     }},
};

}  // namespace

TEST(PowerupKeyFruitSession, SameUidsDrawsAndMotionOnEveryPeer) {
    for (const PowerupSessionRow& row : powerupSessionRows) {
        SCOPED_TRACE(row.name);
        PickupRig p;
        p.rig.addDataSetStubs(8);
        PlayerInfo* ann = p.addPlayer(0);
        p.rig.step(1);
        NetRandom* serverRandom = &p.rig.server->netRandom;
        NetRandom* clientRandom = &p.rig.client->netRandom;
        ASSERT_TRUE(sessionSameGenerators(serverRandom, clientRandom));
        const int32_t before = sessionWordsUsed(serverRandom);
        ASSERT_LE(before + row.draws, NetRandom::indexRegenerate);
        Collectible* made = row.make(p, ann);
        const int32_t uid = made->objectUID;
        p.rig.step(1);
        EXPECT_EQ(serverRandom->index, before + row.draws);
        EXPECT_TRUE(sessionSameGenerators(serverRandom, clientRandom));
        EXPECT_TRUE(p.rig.inLockStep());
        // Every frame of its life alike, until the server removes it.
        int frames = 0;
        for (; frames < 400; ++frames) {
            auto* s = GameRig::twin<Collectible>(p.rig.server, uid);
            auto* c = GameRig::twin<Collectible>(p.rig.client, uid);
            if (!s) break;
            ASSERT_NE(c, nullptr) << frames;
            ASSERT_EQ(sessionBitsOf(s), sessionBitsOf(c)) << frames;
            p.rig.step(1);
        }
        EXPECT_GT(frames, 10);
        p.rig.step(2);
        EXPECT_TRUE(p.rig.inLockStep());
    }
}

TEST(PowerupKeyFruitSession, KeyFallsAlikeThroughItsCorrections) {
    PickupRig p;
    p.rig.addDataSetStubs(8);
    p.rig.step(1);
    NetRandom* serverRandom = &p.rig.server->netRandom;
    const int32_t before = sessionWordsUsed(serverRandom);
    CountingKey* key = p.makeDuringFrame<CountingKey>([](CountingKey* k) { k->construct(Vector(30.5f, 200)); });
    const int32_t uid = key->objectUID;
    // The throw: angle, then speed.
    EXPECT_EQ(serverRandom->index, before + 2);
    EXPECT_TRUE(sessionSameGenerators(serverRandom, &p.rig.client->netRandom));
    // Made during the server's frame, the client runs a frame ahead: its
    // state of each frame is the server's of the next, through the bounces.
    CountingKey* twin = p.rig.twinOnClient(key);
    ASSERT_NE(twin, nullptr);
    PowerupBits ahead = sessionBitsOf(twin);
    int frames = 0, corrections = 0;
    for (; frames < 2000; ++frames) {
        const int sent = key->corrections;
        p.rig.step(1);
        key = GameRig::twin<CountingKey>(p.rig.server, uid);
        twin = GameRig::twin<CountingKey>(p.rig.client, uid);
        if (!key || !twin) break;
        corrections = twin->corrections;
        // In a bounce frame the server turned; the client turns as the
        // correction arrives and is the frame ahead again after it.
        if (key->corrections == sent) {
            ASSERT_EQ(sessionBitsOf(key), ahead) << frames;
        }
        ahead = sessionBitsOf(twin);
    }
    EXPECT_EQ(key, nullptr);
    EXPECT_GT(corrections, 1);
    p.rig.step(2);
    EXPECT_EQ(PickupRig::countPickups(p.rig.client), 0);
    EXPECT_TRUE(p.rig.inLockStep(false));
}

TEST(PowerupKeyFruitSession, LateJoinerCopies) {
    PickupRig p;
    p.rig.addDataSetStubs(8);
    PlayerInfo* ann = p.addPlayer(0);
    p.rig.step(1);
    auto* gift = p.make<CollectibleGift>([](CollectibleGift* g) { g->construct(11, Vector(-100, 150)); });
    auto* atom = p.make<CollectibleAtom>([&](CollectibleAtom* a) { a->construct(ann, Vector(100, 150)); });
    auto* fruit = p.make<CollectiblePlantFruit>(
        [](CollectiblePlantFruit* f) { f->construct(0xff30a0e0u, Vector(0, 100), 2.0f, 150.0f); });
    auto* key = p.make<CollectibleKey>([](CollectibleKey* k) { k->construct(Vector(0, 150)); });
    p.rig.step(5);
    GameClient* late = p.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* lateGift = p.rig.twinOnClient(gift, late);
    auto* lateAtom = p.rig.twinOnClient(atom, late);
    auto* lateFruit = p.rig.twinOnClient(fruit, late);
    auto* lateKey = p.rig.twinOnClient(key, late);
    ASSERT_TRUE(lateGift && lateAtom && lateFruit && lateKey);
    EXPECT_EQ(lateGift->weaponType, 11);
    EXPECT_EQ(lateGift->color, 0xffff80ffu);
    EXPECT_EQ(lateGift->bow.color, 0xffffff80u);
    expectLateNear(lateGift->velocity.x, gift->velocity.x);
    expectLateNear(lateGift->velocity.y, gift->velocity.y);
    EXPECT_EQ(lateAtom->reservedPlayer.get(), p.rig.twinOnClient(ann, late));
    expectLateNear(lateAtom->velocity.y, atom->velocity.y);
    for (int i = 0; i < 2; ++i) {
        expectLateNear((&lateFruit->start.x)[i], (&fruit->start.x)[i]);
        expectLateNear((&lateFruit->end.x)[i], (&fruit->end.x)[i]);
    }
    expectLateNear(lateFruit->duration, fruit->duration);
    expectLateNear(lateFruit->swayFrequency, fruit->swayFrequency);
    expectLateNear(lateFruit->swayPhase, fruit->swayPhase);
    expectLateNear(lateFruit->elapsed, fruit->elapsed);
    EXPECT_EQ(lateFruit->color, 0xffe0a030u);
    expectLateNear(lateKey->velocity.x, key->velocity.x);
    expectLateNear(lateKey->velocity.y, key->velocity.y);
    EXPECT_TRUE(p.rig.inLockStep(false));
}

// The server writing the world for a late joiner, and the scroll target it
// rounds as it does, leave the server and the first client alike: pick-ups
// made before the join and after it.
TEST(PowerupKeyFruitSession, ALateJoinLeavesTheServerAndTheFirstClientAlike) {
    PickupRig p;
    p.rig.addDataSetStubs(8);
    PlayerInfo* ann = p.addPlayer(0);
    // A target that a half float does not hold exactly, on every peer.
    p.rig.onServer([&] { GameControllerSetScrollDirectionRPC::send(p.gc, 1.2345f, 0.25f); });
    p.rig.step(1);
    std::vector<int32_t> uids;
    uids.push_back(p.make<CollectibleGift>([](CollectibleGift* g) { g->construct(3, Vector(-100, 150)); })->objectUID);
    uids.push_back(p.make<CollectibleAtom>([&](CollectibleAtom* a) { a->construct(ann, Vector(100, 150)); })->objectUID);
    uids.push_back(p.make<CollectiblePlantFruit>([](CollectiblePlantFruit* f) {
                        f->construct(0xff30a0e0u, Vector(0, 100), 2.0f, 150.0f);
                    })->objectUID);
    p.rig.step(5);
    GameClient* late = p.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    // The first client kept the target the late one holds as a half float.
    EXPECT_EQ(std::bit_cast<uint32_t>(p.rig.clientController()->getScrollDirection().to), 0x3f9e0419u);
    EXPECT_EQ(std::bit_cast<uint32_t>(GameRig::controllerOf(late)->getScrollDirection().to), 0x3f9e0000u);
    const size_t madeBefore = uids.size();
    uids.push_back(p.make<CollectibleGift>([](CollectibleGift* g) { g->construct(5, Vector(0, 200)); })->objectUID);
    uids.push_back(p.make<CollectibleAtom>([](CollectibleAtom* a) { a->construct(nullptr, Vector(50, 200)); })->objectUID);
    for (int frame = 0; frame < 30; ++frame) {
        p.rig.step(1);
        for (size_t i = 0; i < uids.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " pick-up " << i);
            auto* s = GameRig::twin<Collectible>(p.rig.server, uids[i]);
            auto* c = GameRig::twin<Collectible>(p.rig.client, uids[i]);
            auto* l = GameRig::twin<Collectible>(late, uids[i]);
            ASSERT_TRUE(s && c && l);
            EXPECT_EQ(sessionBitsOf(c), sessionBitsOf(s));
            // Made after the join, the late client draws the same as well.
            if (i >= madeBefore) {
                EXPECT_EQ(sessionBitsOf(l), sessionBitsOf(s));
            }
        }
    }
}

// A wave start gives a lagging weapon its reserved atoms, and the client
// starts a new recording of its world: the atoms move alike on both peers.
TEST(PowerupKeyFruitSession, WaveStartAtomsMoveAlikeThroughTheClientsNewRecording) {
    GameRig rig;
    rig.addDataSetStubs();
    const std::wstring trace = rig.client->getCrashNetTrafficPath();
    ASSERT_TRUE(fileExists(trace));
    deleteFile(trace);
    GameController* gc = rig.serverController();
    rig.onServer([&] {
        gc->setWave(71);
        gc->gotoState(GC_WAVESETUP, 0);
    });
    rig.step(1);
    std::vector<int32_t> atoms;
    for (const auto& [uid, object] : rig.server->objectMap)
        if (auto* atom = dynamic_cast<CollectibleAtom*>(object)) {
            EXPECT_NE(atom->reservedPlayer.get(), nullptr);
            atoms.push_back(uid);
        }
    ASSERT_EQ(atoms.size(), 4u);
    const InterpolatedValue& serverScroll = gc->getScrollDirection();
    const InterpolatedValue& clientScroll = rig.clientController()->getScrollDirection();
    for (int frame = 0; frame < 60; ++frame) {
        rig.step(1);
        // The scroll direction the drift and the gravity read.
        ASSERT_EQ(std::bit_cast<uint32_t>(clientScroll.to), std::bit_cast<uint32_t>(serverScroll.to)) << frame;
        ASSERT_EQ(std::bit_cast<uint32_t>(clientScroll.value), std::bit_cast<uint32_t>(serverScroll.value)) << frame;
        for (int32_t uid : atoms) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " uid " << uid);
            auto* s = GameRig::twin<CollectibleAtom>(rig.server, uid);
            auto* c = GameRig::twin<CollectibleAtom>(rig.client, uid);
            ASSERT_TRUE(s && c);
            ASSERT_EQ(sessionBitsOf(c), sessionBitsOf(s));
        }
    }
    // The new recording was made.
    EXPECT_TRUE(fileExists(trace));
    EXPECT_TRUE(rig.inLockStep());
}
