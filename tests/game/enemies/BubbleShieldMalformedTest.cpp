// What a hostile or broken host may send about bubble shields: wrong-class
// and self references, numbers that are not finite and negative times end
// the client's game as malformed, logged, without a crash.
#include <gtest/gtest.h>

#include <functional>

#include "BubbleRig.h"
#include "engine/core/io/Packet.h"
#include "game/enemies/BubbleShieldRPCs.h"
#include "support/ConstructCallsForgotten.h"

namespace {

// Spoils the half float that ends `back` bytes before the packet's end with
// a code no writer makes.
void bubbleSpoilHalf(Packet& packet, int back) {
    packet.buffer[packet.usedLength() - back - 2] = 0xFF;
    packet.buffer[packet.usedLength() - back - 1] = 0x7F;
}

struct BubbleScene {
    ProbeEnemy* bound = nullptr;
    ProbeEnemy* partner = nullptr;
    BubbleShield* bubble = nullptr;
};

using BubbleWriter = std::function<void(GameRig&, BubbleScene&, Packet&)>;

// The construct call with the given values, changed by `edit` before it is written.
BubbleWriter bubbleConstruct(float radius, double delay, double shown, double popped,
                 std::function<void(BubbleScene&, BubbleShieldConstructRPC&)> edit = {}) {
    return [=](GameRig& rig, BubbleScene& s, Packet& p) {
        BubbleShieldConstructRPC call(s.bubble, s.bound, s.partner, radius, delay, shown, popped);
        if (edit) edit(s, call);
        rig.server->queueRPC(&call, &p);
    };
}

// The construct call with the half that ends `back` bytes before the end spoiled.
BubbleWriter bubbleSpoiled(int back) {
    return [back](GameRig& rig, BubbleScene& s, Packet& p) {
        bubbleConstruct(20.0f, 1.0, 1.0, 1.0)(rig, s, p);
        bubbleSpoilHalf(p, back);
    };
}

// The bubble's state with a field changed while it is written; the
// server's own values are put back afterwards.
BubbleWriter bubbleState(std::function<void(BubbleShield&)> spoil) {
    return [=](GameRig& rig, BubbleScene& s, Packet& p) {
        BubbleShield& e = *s.bubble;
        Enemy* bound = e.boundObject.get();
        Enemy* partner = e.partnerObject.get();
        const double shown = e.shownTime;
        const double popped = e.poppedTime;
        const float size = e.size;
        spoil(e);
        rig.server->sendCopyObject(&e, &p);
        e.boundObject.set(bound);
        e.partnerObject.set(partner);
        e.shownTime = shown;
        e.poppedTime = popped;
        e.size = size;
    };
}

// The bubble's state with the half that ends `back` bytes before the end
// spoiled: its shown and popped times and its size end 4, 2 and 0 bytes
// before the end.
BubbleWriter bubbleSpoiledState(int back) {
    return [back](GameRig& rig, BubbleScene& s, Packet& p) {
        rig.server->sendCopyObject(s.bubble, &p);
        bubbleSpoilHalf(p, back);
    };
}

}  // namespace

TEST(BubbleShieldMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        BubbleWriter write;
        const char* reason;
    };
    // The construct call's radius, delay, shown and popped times are the
    // halves ending 6, 4, 2 and 0 bytes before the end.
    const Case cases[] = {
        {"bound to itself", bubbleConstruct(20.0f, 1.0, 1.0, 1.0, [](BubbleScene& s, auto& c) { std::get<0>(c.arguments) = s.bubble; }),
         "bound to itself"},
        {"its own partner", bubbleConstruct(20.0f, 1.0, 1.0, 1.0, [](BubbleScene& s, auto& c) { std::get<1>(c.arguments) = s.bubble; }),
         "bound to itself"},
        {"bound to a navigator",
         bubbleConstruct(20.0f, 1.0, 1.0, 1.0,
                   [](BubbleScene& s, auto& c) { std::get<0>(c.arguments) = s.bound->navigator.get(); }),
         "wrong class"},
        {"a navigator for a partner",
         bubbleConstruct(20.0f, 1.0, 1.0, 1.0,
                   [](BubbleScene& s, auto& c) { std::get<1>(c.arguments) = s.bound->navigator.get(); }),
         "wrong class"},
        {"a radius past the half floats", bubbleSpoiled(6), "bad half float"},
        {"a delay past the half floats", bubbleSpoiled(4), "bad half float"},
        {"a shown time past the half floats", bubbleSpoiled(2), "bad half float"},
        {"a popped time past the half floats", bubbleSpoiled(0), "bad half float"},
        {"a negative delay", bubbleConstruct(20.0f, -1.0, 1.0, 1.0), "non-negative"},
        {"a negative shown time", bubbleConstruct(20.0f, 1.0, -0.5, 1.0), "non-negative"},
        {"a negative popped time", bubbleConstruct(20.0f, 1.0, 1.0, -2.0), "non-negative"},
        {"a state bound to itself", bubbleState([](BubbleShield& e) { e.boundObject.set(&e); }), "bound to itself"},
        {"a state that is its own partner", bubbleState([](BubbleShield& e) { e.partnerObject.set(&e); }),
         "bound to itself"},
        {"a state with a negative shown time", bubbleState([](BubbleShield& e) { e.shownTime = -1.0; }),
         "non-negative"},
        {"a state with a shown time past the half floats", bubbleSpoiledState(4), "bad half float"},
        {"a state with a popped time past the half floats", bubbleSpoiledState(2), "bad half float"},
        {"a state with a size past the half floats", bubbleSpoiledState(0), "bad half float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BubbleRig b;
        GameRig& rig = b.rig;
        BubbleScene scene;
        scene.bound = b.probe();
        scene.partner = b.probe();
        rig.step(2);
        scene.bubble = b.make(scene.bound, scene.partner);
        rig.step(3);
        ASSERT_NE(rig.twinOnClient(scene.bubble), nullptr);
        Packet hostile(PACKET_NETWORK);
        rig.onServer([&] { c.write(rig, scene, hostile); });
        forgetConstructCalls(*rig.client);
        EXPECT_FALSE(RolePair::deliver(hostile, rig.client));
        EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(rig.readLog().find(c.reason), std::string::npos) << rig.readLog();
        rig.step(3);
    }
}
