// A hostile host against a client's crab arms: cargo types outside 0 and 1,
// a target that is no player, numbers no writer makes and speeds that would
// stop time, in calls and in the state a joining client copies. The client
// ends the game with the reason logged; nothing else runs. The program's own
// wrong cargo type is fatal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CrabArmRig.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "game/enemies/CrabSegment5RPCs.h"
#include "game/enemies/CrabTentacle5LaunchB.h"
#include "support/ExpectFatal.h"
#include "support/SpoiledHalf.h"

namespace {

// One way of lying to the client. The write function runs on the server's side and fills the
// packet with a single call or state copy; reason is a piece of text that must turn up in the log,
// so it has to match the refusal's wording exactly.
struct CrabHostileCase {
    const char* name;
    std::function<void(CrabArmRig&, CrabTentacle5LaunchB*, Packet&)> write;
    const char* reason;
};

using CrabWrite = std::function<void(CrabArmRig&, CrabTentacle5LaunchB*, Packet&)>;

// The call the writer queues, with one of its halves spoiled.
CrabWrite crabSpoiledCall(const CrabWrite& queue, float value, uint16_t code) {
    // The captures are copies because the returned function runs long after these parameters are
    // gone. The honest call is queued first, and then its half equal to value is overwritten with
    // code. The count must be 1, so each case picks a value that occurs once among its arguments:
    // 1.25 beside 0.75 and 3.5, for instance.
    return [queue, value, code](CrabArmRig& g, CrabTentacle5LaunchB* arm, Packet& p) {
        queue(g, arm, p);
        // A failed ASSERT leaves only this lambda. The case still goes on to deliver the packet.
        ASSERT_EQ(spoilHalfOf(p, value, code), 1) << value;
    };
}

// A call of the record on the target with the arguments, queued.
#define CRAB_QUEUE(Record, target, ...)                                         \
    [](CrabArmRig& g, CrabTentacle5LaunchB* arm, Packet& p) {                   \
        Record call(target, __VA_ARGS__);                                       \
        g.rig.server->queueRPC(&call, &p);                                      \
    }

CrabSegment5Launch* hostileTip(CrabTentacle5LaunchB* arm) { return arm->getLaunchSegment(); }
// The first link serves as the target; the construct case below casts it to CrabSegment5Metal
// unchecked, so it must stay one.
CrabSegment5* hostileLink(CrabTentacle5LaunchB* arm) { return CrabArmRig::links(arm).front(); }

}  // namespace

// Each case is a packet the client must refuse whole: delivery fails, the exit reason is
// malformed, the log names the cause and no ball appears.
TEST(CrabArmMalformed, HostValuesOnAClient) {
    using spoiled::INF;
    using spoiled::NEG_INF;
    using spoiled::NOT_A_NUMBER;
    using Arm = CrabTentacle5LaunchB*;
    std::vector<CrabHostileCase> cases = {
        {"setCargoType 2",
         [](CrabArmRig& g, Arm arm, Packet& p) {
             // 2 is the first number past the valid 0 and 1. The record is only queued, never run
             // on the server's own tip, where the same value is fatal.
             CrabSegment5LaunchSetCargoTypeRPC call(hostileTip(arm), 2);
             g.rig.server->queueRPC(&call, &p);
         },
         "Unknown cargo type."},
        {"launch loading cargo -1",
         [](CrabArmRig& g, Arm arm, Packet& p) {
             // The other side of the range. Swing speed 0.5 and delay 0 are valid, so only the
             // cargo can be refused.
             CrabTentacle5LaunchLaunchRPC call(arm, 0.5f, 0.0, 3, -1);
             g.rig.server->queueRPC(&call, &p);
         },
         "Unknown cargo type."},
        {"setTargetPlayer naming an arm",
         [](CrabArmRig& g, Arm arm, Packet& p) {
             // The record is built with null and its first argument then swapped for the arm. The
             // client has a twin of that arm, so the object is found and its class is what fails.
             CrabSegment5LaunchSetTargetPlayerRPC call(hostileTip(arm), nullptr);
             std::get<0>(call.arguments) = arm;
             g.rig.server->queueRPC(&call, &p);
         },
         "Pointer to an object of the wrong class."},
        {"setAngle: a NaN angle",
         crabSpoiledCall(CRAB_QUEUE(CrabSegment5SetAngleRPC, hostileLink(arm), 1.25f, 0.75, 3.5f), 1.25f, NOT_A_NUMBER),
         "bad half float"},
        {"setAngle: an infinite delay",
         crabSpoiledCall(CRAB_QUEUE(CrabSegment5SetAngleRPC, hostileLink(arm), 1.25f, 0.75, 3.5f), 0.75f, INF),
         "bad half float"},
        {"launchCargo: an infinite x",
         crabSpoiledCall(CRAB_QUEUE(CrabSegment5LaunchLaunchCargoRPC, hostileTip(arm), Vector(111.0f, 222.0f), 1.25f), 111.0f, NEG_INF),
         "bad half float"},
        {"setPose: an infinite angle",
         crabSpoiledCall(CRAB_QUEUE(CrabTentacle5SetPoseRPC, arm, 0.25f, 0.5f, 0.75f, 1.25f, 2.5f), 0.75f, INF),
         "bad half float"},
        {"setPose: speed 0",
         [](CrabArmRig& g, Arm arm, Packet& p) {
             // Zero is a proper half float and needs no spoiling: it passes the number check and
             // must be caught by the pose's own rule.
             CrabTentacle5SetPoseRPC call(arm, 0.25f, 0.5f, 0.75f, 1.25f, 0.0f);
             g.rig.server->queueRPC(&call, &p);
         },
         "A crab arm's pose speed is not above 0."},
        {"launch: a NaN swing speed",
         crabSpoiledCall(CRAB_QUEUE(CrabTentacle5LaunchLaunchRPC, arm, 0.625f, 1.5, 3, 1), 0.625f, NOT_A_NUMBER),
         "bad half float"},
        {"launch: swing speed 0",
         [](CrabArmRig& g, Arm arm, Packet& p) {
             CrabTentacle5LaunchLaunchRPC call(arm, 0.0f, 1.5, 3, 1);
             g.rig.server->queueRPC(&call, &p);
         },
         "A crab arm's swing speed is not above 0."},
        {"launch: a negative delay",
         [](CrabArmRig& g, Arm arm, Packet& p) {
             // The swing speed is valid here, which leaves the finite but negative delay as the
             // only thing to refuse.
             CrabTentacle5LaunchLaunchRPC call(arm, 0.5f, -2.0, 3, 1);
             g.rig.server->queueRPC(&call, &p);
         },
         "A crab arm's launch delay is not a time in seconds."},
        {"construct: a NaN arm position",
         crabSpoiledCall(CRAB_QUEUE(CrabTentacle5LaunchConstructRPC, arm, Vector(333.0f, 30.0f), 1.25f, 2), 333.0f, NOT_A_NUMBER),
         "bad half float"},
        {"construct: an infinite link scale",
         crabSpoiledCall(CRAB_QUEUE(CrabSegment5MetalConstructRPC, static_cast<CrabSegment5Metal*>(hostileLink(arm)), Vector(3.0f, 0.0f), 1.875f, 1.0f, false), 1.875f, INF),
         "bad half float"},
        // State copies.
        {"a tip's state with cargo type 7",
         [](CrabArmRig& g, Arm arm, Packet& p) {
             // A state copy is written from the live object, so the wrong type sits in the field
             // only while it is written. It is put back because the server steps on after
             // delivery, and a wrong type is fatal in its own code.
             CrabSegment5Launch* tip = hostileTip(arm);
             tip->cargoType = 7;
             g.rig.server->sendCopyObject(tip, &p);
             tip->cargoType = 0;
         },
         "Unknown cargo type."},
        {"a link's state with a NaN pending angle",
         [](CrabArmRig& g, Arm arm, Packet& p) {
             CrabSegment5* link = hostileLink(arm);
             const float kept = link->pendingAngle;
             // 2.875 is exact in half precision, so it can be found again in the packet and
             // spoiled.
             link->pendingAngle = 2.875f;
             g.rig.server->sendCopyObject(link, &p);
             // Restored before the ASSERT, whose early return would otherwise leave the marker in
             // the server's link.
             link->pendingAngle = kept;
             ASSERT_EQ(spoilHalfOf(p, 2.875f, NOT_A_NUMBER), 1);
         },
         "bad half float"},
        {"an arm's state with swing speed 0",
         [](CrabArmRig& g, Arm arm, Packet& p) {
             arm->swingSpeed = 0.0f;
             g.rig.server->sendCopyObject(arm, &p);
             // Any speed above 0 will do for the server's remaining frames.
             arm->swingSpeed = 1.0f;
         },
         "A crab arm's swing speed is not above 0."},
        {"an arm's state loading cargo 3",
         [](CrabArmRig& g, Arm arm, Packet& p) {
             arm->cargoToLoad = 3;
             g.rig.server->sendCopyObject(arm, &p);
             arm->cargoToLoad = 0;
         },
         "Unknown cargo type."},
    };
    for (const CrabHostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pair of peers for every case, since each one ends the client's game.
        CrabArmRig g;
        auto* arm = g.makeThrowingArm<CrabTentacle5LaunchB>(2, Vector(90.0f, 30.0f), 0.0f);
        // The client needs its twin of the arm first, or the calls would name an object it doesn't
        // know.
        g.rig.step(3);
        ASSERT_NE(g.rig.twinOnClient(arm), nullptr);
        const std::string before = GameRig::describeTree(*g.rig.client, false);
        Packet hostile(PACKET_NETWORK);
        g.rig.onServer([&] { c.write(g, arm, hostile); });
        EXPECT_FALSE(RolePair::deliver(hostile, g.rig.client));
        EXPECT_EQ(g.rig.client->exitReason, NetRole::EXIT_MALFORMED);
        // Checking the text proves the packet was refused for the intended cause and not for some
        // other fault in it.
        EXPECT_NE(g.rig.readLog().find(c.reason), std::string::npos) << g.rig.readLog();
        EXPECT_EQ(g.balls(g.rig.client).size(), 0u);
        // Both peers must survive further frames after the refusal; nothing is compared here.
        g.rig.step(3);
    }
}

// The program's own mistakes are its bugs.
TEST(CrabArmMalformed, OwnWrongValuesAreFatal) {
    // Declared first, so it is destroyed after the tip, link and arm below.
    Oqa engine{Oqa::BareTag{}};
    CrabSegment5Launch tip;
    // Called directly, not through a packet: the message that merely ends a client's game is fatal
    // here.
    EXPECT_FATAL(tip.local_setCargoType(nullptr, 2), regexLiteral("Unknown cargo type."));
    // Set past the setter, to reach the check in updateCargoSkin itself.
    tip.cargoType = 5;
    EXPECT_FATAL(tip.updateCargoSkin(), regexLiteral("Unknown cargo type."));
    // Valid again, so that the throw fails for its NaN and not for the cargo.
    tip.cargoType = 0;
    // Only y is wrong, which shows that a good x doesn't let the vector through.
    EXPECT_FATAL(tip.local_launchCargo(nullptr, Vector(0.0f, NAN), 1.0f),
                 regexLiteral("A crab arm's throw is not a finite number."));
    CrabSegment5 link;
    EXPECT_FATAL(link.local_setAngle(nullptr, NAN, 0.0, 1.0f),
                 regexLiteral("A crab segment's angle, delay or speed is not a finite number."));
    CrabTentacle5Launch arm;
    // An arm made without its construct call has no links, so asking for its tip is fatal;
    // hostileTip relies on a built arm.
    EXPECT_FATAL(arm.getLaunchSegment(), regexLiteral("cs!=NULL"));
    EXPECT_FATAL(arm.local_setPose(nullptr, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f),
                 regexLiteral("A crab arm's pose speed is not above 0."));
}
