// What a hostile or broken host may send about ice rocks, jellyfish and
// thunders: sizes and shapes out of range, spoiled half floats, a call
// aimed at the wrong class and a path past its cap end the client's game as
// malformed, logged, without a crash.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "IceRig.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "game/enemies/IceRockRPCs.h"
#include "game/enemies/JellyfishRPCs.h"
#include "game/enemies/ThunderRPCs.h"
#include "game/session/GameClient.h"

namespace {

struct IceScene {
    IceRock* rock = nullptr;
    Jellyfish* fish = nullptr;
    Thunder* thunder = nullptr;
};

// Writes for the victim client the hostile packet.
using IceWriter = std::function<void(GameRig&, GameClient*, IceScene&, Packet&)>;

// Spoils the half float that ends `back` bytes before the packet's end with
// a code no writer makes.
void iceSpoilHalf(Packet& packet, int back) {
    packet.buffer[packet.usedLength() - back - 2] = 0xFF;
    packet.buffer[packet.usedLength() - back - 1] = 0x7F;
}

IceWriter rockConstruct(int32_t size, int spoilBack = -1) {
    return [=](GameRig& rig, GameClient*, IceScene& s, Packet& p) {
        IceRockConstructRPC call(s.rock, size, Vector(10.0f, 20.0f), 100.0f, 0.5f);
        rig.server->queueRPC(&call, &p);
        if (spoilBack >= 0) iceSpoilHalf(p, spoilBack);
    };
}

// A bounce whose normal angle (the last half) is spoiled, or aimed at another class.
IceWriter rockBounce(bool bSpoil, bool bAtJellyfish) {
    return [=](GameRig& rig, GameClient*, IceScene& s, Packet& p) {
        IceRockBounceRPC call(s.rock, Vector(0.0f, 0.0f), Vector(100.0f, -100.0f), HALF_PI);
        if (bAtJellyfish) call.target = s.fish;
        rig.server->queueRPC(&call, &p);
        if (bSpoil) iceSpoilHalf(p, 0);
    };
}

// The rock's state with a field changed while it is written.
IceWriter rockState(std::function<void(IceRock&)> spoil) {
    return [=](GameRig& rig, GameClient*, IceScene& s, Packet& p) {
        IceRock& e = *s.rock;
        const int32_t size = e.chunkSize;
        const int32_t shape = e.shape;
        spoil(e);
        rig.server->sendCopyObject(&e, &p);
        e.chunkSize = size;
        e.shape = shape;
    };
}

// Its spin, the last half of its state, spoiled.
IceWriter rockSpoiledSpin() {
    return [](GameRig& rig, GameClient*, IceScene& s, Packet& p) {
        rig.server->sendCopyObject(s.rock, &p);
        iceSpoilHalf(p, 0);
    };
}

IceWriter jellyfishHit(int spoilBack) {
    return [=](GameRig& rig, GameClient*, IceScene& s, Packet& p) {
        JellyfishOnDamageTakenRPC call(s.fish, nullptr, Vector(1.0f, 2.0f), false);
        rig.server->queueRPC(&call, &p);
        // The position's y ends the packet: the flag's bit travels apart.
        iceSpoilHalf(p, spoilBack);
    };
}

// setPath with the half that ends `back` bytes before the end spoiled.
IceWriter thunderPath(int spoilBack) {
    return [=](GameRig& rig, GameClient*, IceScene& s, Packet& p) {
        ThunderSetPathRPC call(s.thunder, Vector(0.0f, 0.0f), Vector(10.0f, 0.0f), Vector(50.0f, 0.0f),
                               Vector(10.0f, 0.0f));
        rig.server->queueRPC(&call, &p);
        iceSpoilHalf(p, spoilBack);
    };
}

// One more setPath after the client's path was filled to the cap.
IceWriter thunderPastTheCap() {
    return [](GameRig& rig, GameClient* victim, IceScene& s, Packet& p) {
        Thunder* twin = rig.twinOnClient(s.thunder, victim);
        for (int32_t i = twin->path.getSegmentCount(); i < BezierPath::maxPeerSegments - 1; ++i)
            twin->path.addKnot(Vector(static_cast<float>(i), 0.0f), Vector(1.0f, 0.0f));
        ThunderSetPathRPC call(s.thunder, Vector(0.0f, 0.0f), Vector(10.0f, 0.0f), Vector(50.0f, 0.0f),
                               Vector(10.0f, 0.0f));
        rig.server->queueRPC(&call, &p);
    };
}

// The thunder's state, whose last knot's y ends the packet, spoiled.
IceWriter thunderSpoiledState() {
    return [](GameRig& rig, GameClient*, IceScene& s, Packet& p) {
        rig.server->sendCopyObject(s.thunder, &p);
        iceSpoilHalf(p, 0);
    };
}

}  // namespace

TEST(IceMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        IceWriter write;
        const char* reason;
    };
    // The rock's construct call: speed and heading are the last two halves.
    const Case cases[] = {
        {"a rock of size 3", rockConstruct(3), "size is not 0, 1 or 2"},
        {"a rock of size -1", rockConstruct(-1), "size is not 0, 1 or 2"},
        {"a rock's speed past the half floats", rockConstruct(2, 2), "bad half float"},
        {"a rock's heading past the half floats", rockConstruct(2, 0), "bad half float"},
        {"a bounce's normal past the half floats", rockBounce(true, false), "bad half float"},
        {"a bounce aimed at a jellyfish", rockBounce(false, true), "wrong class"},
        {"a rock state of size 5", rockState([](IceRock& e) { e.chunkSize = 5; }), "out of range"},
        {"a rock state of shape 7", rockState([](IceRock& e) { e.shape = 7; }), "out of range"},
        {"a rock state's spin past the half floats", rockSpoiledSpin(), "bad half float"},
        {"a jellyfish hit's position past the half floats", jellyfishHit(0), "bad half float"},
        {"a thunder's first knot past the half floats", thunderPath(12), "bad half float"},
        {"a thunder's last control past the half floats", thunderPath(0), "bad half float"},
        {"a thunder's path past its cap", thunderPastTheCap(), "too many path knots"},
        {"a thunder state's knot past the half floats", thunderSpoiledState(), "bad half float"},
    };
    // Each case spoils a fresh client of its own; a game takes three joiners.
    std::unique_ptr<IceRig> r;
    IceScene scene;
    int joined = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!r || joined == 3) {
            r.reset();
            r = std::make_unique<IceRig>();
            scene.rock = r->rock(2, Vector(0.0f, 100.0f), 50.0f, 0.0f);
            scene.fish = r->jellyfish(Vector(100.0f, 0.0f));
            scene.thunder = r->thunder(Vector(-100.0f, 0.0f), Vector(100.0f, 0.0f));
            r->rig.step(2);
            joined = 0;
        }
        GameRig& rig = r->rig;
        GameClient* victim = rig.joinLateClient();
        ++joined;
        ASSERT_NE(victim, nullptr);
        ASSERT_NE(rig.twinOnClient(scene.rock, victim), nullptr);
        ASSERT_NE(rig.twinOnClient(scene.thunder, victim), nullptr);
        const size_t logged = rig.readLog().size();
        Packet hostile(PACKET_NETWORK);
        rig.onServer([&] { c.write(rig, victim, scene, hostile); });
        EXPECT_FALSE(RolePair::deliver(hostile, victim));
        EXPECT_EQ(victim->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(rig.readLog().find(c.reason, logged), std::string::npos) << rig.readLog().substr(logged);
        rig.step(1);
        // The first client and the server play on.
        EXPECT_NE(rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(rig.server->lookupObject(scene.rock->objectUID), nullptr);
    }
}
