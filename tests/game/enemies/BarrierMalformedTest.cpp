// What a hostile or broken host may send about barriers: wrong-class and
// self references and numbers that are not finite end the client's game as
// malformed, logged, without a crash.
#include <gtest/gtest.h>

#include <functional>

#include "BarrierRig.h"
#include "engine/core/io/Packet.h"
#include "support/ConstructCallsForgotten.h"

namespace {

// Spoils the half float that ends `back` bytes before the packet's end with
// a code no writer makes.
void spoilHalf(Packet& packet, int back) {
    packet.buffer[packet.usedLength() - back - 2] = 0xFF;
    packet.buffer[packet.usedLength() - back - 1] = 0x7F;
}

struct Scene {
    Barrier5A1* segment = nullptr;
    BarrierSphere* sphere = nullptr;
};

}  // namespace

TEST(BarrierMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        std::function<void(GameRig&, Scene&, Packet&)> write;
        const char* reason;
    };
    // The construct call carries anchor, factor, scale, bend and offset: the
    // last four halves end 6, 4, 2 and 0 bytes before the end.
    auto spoiled = [](int back) {
        return [back](GameRig& rig, Scene& s, Packet& p) {
            Barrier5A1ConstructRPC call(s.segment, nullptr, 1.0f, 1.0f, 0.0f, 0.0f);
            rig.server->queueRPC(&call, &p);
            spoilHalf(p, back);
        };
    };
    const Case cases[] = {
        {"the segment its own anchor",
         [](GameRig& rig, Scene& s, Packet& p) {
             Barrier5A1ConstructRPC call(s.segment, s.segment, 1.0f, 1.0f, 0.0f, 0.0f);
             rig.server->queueRPC(&call, &p);
         },
         "its own anchor"},
        {"the sphere its own anchor",
         [](GameRig& rig, Scene& s, Packet& p) {
             BarrierSphereConstructRPC call(s.sphere, s.sphere, 1.0f, 1.0f, 0.0f, 0.0f);
             rig.server->queueRPC(&call, &p);
         },
         "its own anchor"},
        {"an anchor that is a navigator",
         [](GameRig& rig, Scene& s, Packet& p) {
             Barrier5A1ConstructRPC call(s.segment, nullptr, 1.0f, 1.0f, 0.0f, 0.0f);
             std::get<0>(call.arguments) = s.segment->navigator.get();
             rig.server->queueRPC(&call, &p);
         },
         "wrong class"},
        {"a factor past the half floats", spoiled(6), "bad half float"},
        {"a scale past the half floats", spoiled(4), "bad half float"},
        {"a bend past the half floats", spoiled(2), "bad half float"},
        {"an offset past the half floats", spoiled(0), "bad half float"},
        {"a state whose anchor is the barrier",
         [](GameRig& rig, Scene& s, Packet& p) {
             s.segment->anchor.set(s.segment);
             rig.server->sendCopyObject(s.segment, &p);
             s.segment->anchor.set(nullptr);
         },
         "its own anchor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarrierRig b;
        GameRig& rig = b.rig;
        Scene scene;
        scene.segment = b.make<Barrier5A1>();
        scene.sphere = b.make<BarrierSphere>();
        rig.step(3);
        ASSERT_NE(rig.twinOnClient(scene.segment), nullptr);
        Packet hostile(PACKET_NETWORK);
        rig.onServer([&] { c.write(rig, scene, hostile); });
        forgetConstructCalls(*rig.client);
        EXPECT_FALSE(RolePair::deliver(hostile, rig.client));
        EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(rig.readLog().find(c.reason), std::string::npos) << rig.readLog();
        rig.step(3);
    }
}
