// What a hostile or broken host may send about a corn cob, a firework or a
// food bubble: numbers that are not finite, food types outside the table
// and wrong-class references end the client's game as malformed, logged,
// without a crash.
#include <gtest/gtest.h>

#include <functional>

#include "CornRig.h"
#include "engine/core/io/Packet.h"
#include "game/enemies/CornRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/FoodBubbleRPCs.h"

namespace {

// Spoils the half float that ends `back` bytes before the packet's end with
// a code no writer makes.
void spoilCornHalf(Packet& packet, int back) {
    // The offset counts back from the packet's used length, so a back of 0 overwrites the last two
    // bytes and a back of 6 the eighth and seventh from the end. The packet must already hold back
    // + 2 bytes. Its length stays the same, so the reader meets a bad value and not a short
    // packet.
    packet.buffer[packet.usedLength() - back - 2] = 0xFF;
    packet.buffer[packet.usedLength() - back - 1] = 0x7F;
}

}  // namespace

// Each case writes one payload by hand, delivers it straight to the client and expects both the
// exit reason and a matching log text.
TEST(CornMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        std::function<void(CornRig&, Corn*, Packet&)> write;
        const char* reason;
    };
    // The construct call ends with speed, heading, scale and heat rate; the
    // motion call with rotation and spin.
    auto spoiledConstruct = [](int back) {
        // The offset is captured by value because the returned function runs long after this call
        // has ended.
        return [back](CornRig& c, Corn* corn, Packet& p) {
            // Four half floats of 2 bytes close the call, so 6 reaches the speed, 4 the heading, 2
            // the scale and 0 the heat rate. The values given here are all plain, which leaves the
            // spoiled one as the only cause of a refusal.
            CornConstructRPC call(corn, Vector(0.0f, 0.0f), 50.0f, 0.0f, 1.0f, 0.5f);
            c.rig.server->queueRPC(&call, &p);
            // This has to follow the queueing, since the offset is taken from the end of what has
            // been written.
            spoilCornHalf(p, back);
        };
    };
    auto spoiledMotion = [](int back) {
        return [back](CornRig& c, Corn* corn, Packet& p) {
            // Rotation and spin are the last two halves, at 2 and 0; the position and the velocity
            // before them stay intact.
            CornSetMotionRPC call(corn, Vector(0.0f, 0.0f), Vector(10.0f, 10.0f), 0.0f, 0.0f);
            c.rig.server->queueRPC(&call, &p);
            spoilCornHalf(p, back);
        };
    };
    const Case cases[] = {
        {"a construct speed past the half floats", spoiledConstruct(6), "bad half float"},
        {"a construct heading past the half floats", spoiledConstruct(4), "bad half float"},
        {"a construct scale past the half floats", spoiledConstruct(2), "bad half float"},
        {"a construct heat rate past the half floats", spoiledConstruct(0), "bad half float"},
        {"a motion rotation past the half floats", spoiledMotion(2), "bad half float"},
        {"a motion spin past the half floats", spoiledMotion(0), "bad half float"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new game for each case, because the client has left the previous one by the end of its
        // case.
        CornRig c;
        Corn* corn = c.makeCorn(Vector(0.0f, 0.0f));
        // The cob must reach the client first, so that the payload refers to an object the client
        // knows.
        c.rig.step(3);
        ASSERT_NE(c.rig.twinOnClient(corn), nullptr);
        Packet hostile(PACKET_NETWORK);
        c.rig.onServer([&] { k.write(c, corn, hostile); });
        EXPECT_FALSE(RolePair::deliver(hostile, c.rig.client));
        EXPECT_EQ(c.rig.client->exitReason, NetRole::EXIT_MALFORMED);
        // The exit reason is the same in every case; the log text tells which check refused the
        // payload.
        EXPECT_NE(c.rig.readLog().find(k.reason), std::string::npos) << c.rig.readLog();
        // Three more frames show that both roles can still be stepped after the client's game has
        // ended.
        c.rig.step(3);
    }
}

TEST(CornFireworkMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        std::function<void(CornRig&, CornFirework*, Packet&)> write;
        const char* reason;
    };
    // The construct call ends with scale, target x and y, explosion size;
    // the state with explosion size, target x and y.
    auto spoiledConstruct = [](int back) {
        return [back](CornRig& c, CornFirework* f, Packet& p) {
            // Counted from the end, the scale lies at 6, target x at 4, target y at 2 and the
            // explosion size at 0.
            CornFireworkConstructRPC call(f, 1.0f, Vector(10.0f, 20.0f), 30.0f);
            c.rig.server->queueRPC(&call, &p);
            spoilCornHalf(p, back);
        };
    };
    auto spoiledState = [](int back) {
        return [back](CornRig& c, CornFirework* f, Packet& p) {
            // The state is written from the live firework, and its last three halves put the
            // explosion size at 4 and target y at 0.
            c.rig.server->sendCopyObject(f, &p);
            spoilCornHalf(p, back);
        };
    };
    const Case cases[] = {
        {"a construct scale past the half floats", spoiledConstruct(6), "bad half float"},
        {"a construct target x past the half floats", spoiledConstruct(4), "bad half float"},
        {"a construct target y past the half floats", spoiledConstruct(2), "bad half float"},
        {"a construct explosion size past the half floats", spoiledConstruct(0), "bad half float"},
        {"a state explosion size past the half floats", spoiledState(4), "bad half float"},
        {"a state target y past the half floats", spoiledState(0), "bad half float"},
        {"a death whose killer is a navigator",
         [](CornRig& c, CornFirework* f, Packet& p) {
             EnemyOnDeathRPC call(f, nullptr);
             // The call is built with no killer and its first argument is then replaced by the
             // firework's own navigator, so the reference names a real object of another class.
             std::get<0>(call.arguments) = f->navigator.get();
             c.rig.server->queueRPC(&call, &p);
         },
         "wrong class"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CornRig c;
        CornFirework* f = c.makeFirework(Vector(-100.0f, 0.0f), Vector(100.0f, 0.0f), 2.0);
        // Three frames of 20 ms are 0.06 s of a 2 s path, so the firework is still in flight when
        // the payload arrives.
        c.rig.step(3);
        ASSERT_NE(c.rig.twinOnClient(f), nullptr);
        Packet hostile(PACKET_NETWORK);
        c.rig.onServer([&] { k.write(c, f, hostile); });
        EXPECT_FALSE(RolePair::deliver(hostile, c.rig.client));
        EXPECT_EQ(c.rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(c.rig.readLog().find(k.reason), std::string::npos) << c.rig.readLog();
        c.rig.step(3);
    }
}

TEST(FoodBubbleMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        std::function<void(CornRig&, FoodBubble*, Packet&)> write;
        const char* reason;
    };
    auto construct = [](int32_t type) {
        return [type](CornRig& c, FoodBubble* b, Packet& p) {
            // The type goes into the call alone; the server's bubble keeps its own.
            FoodBubbleConstructRPC call(b, type);
            c.rig.server->queueRPC(&call, &p);
        };
    };
    // The state with a food type written in place of the bubble's own.
    auto state = [](int32_t type) {
        return [type](CornRig& c, FoodBubble* b, Packet& p) {
            // The state is read from the bubble itself, so its type is changed just for the
            // writing and put back at once. Otherwise the server would step on with a type outside
            // the table.
            const int32_t kept = b->foodType;
            b->foodType = type;
            c.rig.server->sendCopyObject(b, &p);
            b->foodType = kept;
        };
    };
    // A bad type is refused with a different text in the construct call than in the state, so each
    // way in is checked by its own reason.
    const Case cases[] = {
        {"a construct food type of 10", construct(10), "out of its range"},
        {"a construct food type of -1", construct(-1), "out of its range"},
        {"a state food type of 10", state(10), "Unknown type."},
        {"a state food type of -3", state(-3), "Unknown type."},
        {"a hit whose attacker is a navigator",
         [](CornRig& c, FoodBubble* b, Packet& p) {
             EnemyOnZeroDamageTakenRPC call(b, nullptr, Vector(0.0f, 0.0f));
             // As with the firework's killer, the navigator is put in after the call is built with
             // a null reference.
             std::get<0>(call.arguments) = b->navigator.get();
             c.rig.server->queueRPC(&call, &p);
         },
         "wrong class"},
        {"a hit position past the half floats",
         [](CornRig& c, FoodBubble* b, Packet& p) {
             EnemyOnZeroDamageTakenRPC call(b, nullptr, Vector(1.0f, 2.0f));
             c.rig.server->queueRPC(&call, &p);
             // The hit position ends the call, so 0 spoils its last half and leaves the null
             // reference before it untouched.
             spoilCornHalf(p, 0);
         },
         "bad half float"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CornRig c;
        // Type 5 is a valid one, so the bubble is made normally on both peers before the bad
        // payload is delivered.
        FoodBubble* b = c.makeBubble(5, Vector(0.0f, 0.0f));
        c.rig.step(3);
        ASSERT_NE(c.rig.twinOnClient(b), nullptr);
        Packet hostile(PACKET_NETWORK);
        c.rig.onServer([&] { k.write(c, b, hostile); });
        EXPECT_FALSE(RolePair::deliver(hostile, c.rig.client));
        EXPECT_EQ(c.rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(c.rig.readLog().find(k.reason), std::string::npos) << c.rig.readLog();
        c.rig.step(3);
    }
}
