// Game objects and their circles made, changed and deleted during play:
// every peer ends with the same world.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "support/GameRig.h"

namespace {

// A game object whose construct call, run on every peer, gives it two circles.
class Craft : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // Counts on this peer alone, so a test can tell whether the hook ran here and how often.
    int stateChanges = 0;

    // Only issues the call; the circles are made in local_construct when the record runs on each
    // peer.
    void construct();
    void local_onStateChange(ReceivedPacket*) override { ++stateChanges; }
    // Every peer makes the circles in this order, so index 0 is the circle of radius 10 and index
    // 1 the passive one of radius 4, on the server and on each twin. circleOf depends on that
    // order.
    void local_construct() {
        CollisionCircle::create(this, Vector(0.0f, 0.0f), 10.0f);
        CollisionCircle::create(this, Vector(12.0f, 0.0f), 4.0f,
                                [](CollisionCircle* c) { CircleSetPassiveRPC::send(c, true); });
    }
};

OQA_IMPLEMENT_CLASS_ID(Craft, 0x5eed2310, OQA_PARENT(GameObject), OQA_LINK_FACTORY(Craft))
OQA_RPC(CraftConstructRPC, Craft, local_construct, 0x5eed2311, RPC::RUNS_EVERYWHERE | RPC::ONCE);

void Craft::construct() { CraftConstructRPC(this).call(); }

// The cast is unchecked, so n has to name an existing child that really is a circle.
CollisionCircle* circleOf(GameObject* g, int n) { return static_cast<CollisionCircle*>(g->collisionCircles.getChild(n)); }

}  // namespace

TEST(GameObjectSession, ScriptedSequenceKeepsEveryPeerInLockStep) {
    GameRig rig;
    ASSERT_NE(GameRig::controllerOf(rig.client), nullptr);
    ASSERT_TRUE(rig.inLockStep());

    // Made, with its circles, on every peer.
    Craft* craft = nullptr;
    // The call runs with the server's role current, and createInOrder runs construct as part of
    // making the object, so the caller gets a craft that already has its circles.
    rig.onServer([&] {
        craft = createInOrder(new Craft(), GameRig::controllerOf(rig.server), [](Craft* c) { c->construct(); });
    });
    rig.step(3);
    ASSERT_EQ(craft->collisionCircles.getChildCount(), 2u);
    // The twin is the client's own object for the same craft. It can be looked up only after the
    // steps above have carried the calls across.
    Craft* twin = rig.twinOnClient(craft);
    ASSERT_NE(twin, nullptr);
    ASSERT_EQ(twin->collisionCircles.getChildCount(), 2u);
    EXPECT_TRUE(circleOf(twin, 1)->bPassive);
    // The owner has to be the client's twin, not the server's craft: a pointer in a call resolves
    // to the receiving peer's own object.
    EXPECT_EQ(circleOf(twin, 0)->pOwner.get(), twin);
    EXPECT_TRUE(rig.inLockStep());

    // Flags set and moved.
    rig.onServer([&] {
        CircleSetEnabledRPC::send(circleOf(craft, 0), false);
        CircleSetDamageFactorRPC::send(circleOf(craft, 1), 0.5f);
        GameObjectSetIntangibleRPC::send(craft, true);
        // Neither 30.3 nor -41.7 is exact in binary, so the peers agree to the last bit only if
        // the server keeps the same rounded value it sends. The call carries x and y alone, which
        // is why z = 9 arrives as 0.
        GameObjectSetPositionRPC::send(craft, Vector(30.3f, -41.7f, 9.0f));
    });
    rig.step(3);
    EXPECT_FALSE(circleOf(twin, 0)->bEnabled);
    EXPECT_EQ(circleOf(twin, 1)->damageFactor, 0.5f);
    EXPECT_TRUE(twin->bIntangible);
    EXPECT_EQ(twin->position.z, 0.0f);
    // Circle 1 sits 12 to the side of its owner, so this compares the sum of position and offset,
    // about 42.3, and not just the position sent.
    EXPECT_EQ(circleOf(twin, 1)->worldPosition.x, circleOf(craft, 1)->worldPosition.x);
    EXPECT_TRUE(rig.inLockStep());

    // A late joiner gets the same tree; its circles start without motion.
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(GameRig::sameTrees(*rig.server, *late, false));
    Craft* lateTwin = rig.twinOnClient(craft, late);
    ASSERT_NE(lateTwin, nullptr);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CollisionCircle* mine = circleOf(craft, i);
        const CollisionCircle* theirs = circleOf(lateTwin, i);
        EXPECT_EQ(theirs->pOwner.get(), lateTwin);
        // Comparing bits is stricter than ==, which would let 0.0 pass for -0.0.
        EXPECT_EQ(std::bit_cast<uint32_t>(theirs->worldPosition.x), std::bit_cast<uint32_t>(mine->worldPosition.x));
        EXPECT_EQ(std::bit_cast<uint32_t>(theirs->worldPosition.y), std::bit_cast<uint32_t>(mine->worldPosition.y));
        EXPECT_EQ(theirs->worldRadius, mine->worldRadius);
        EXPECT_EQ(theirs->radius, mine->radius);
        EXPECT_EQ(theirs->bEnabled, mine->bEnabled);
        EXPECT_EQ(theirs->bPassive, mine->bPassive);
        EXPECT_EQ(theirs->damageFactor, mine->damageFactor);
        // Compared with the late peer's own place: a previous position left elsewhere would look
        // like a move the circle never made.
        EXPECT_EQ(theirs->previousPosition, theirs->worldPosition);
    }

    // One circle deleted, then the object: gone everywhere.
    rig.onServer([&] { circleOf(craft, 1)->requestDelete(); });
    rig.step(3);
    EXPECT_EQ(twin->collisionCircles.getChildCount(), 1u);
    EXPECT_TRUE(rig.inLockStep());
    // Taken before the deletion, since neither craft nor its twins may be read once the object is
    // gone.
    const int32_t uid = craft->objectUID;
    rig.onServer([&] { craft->requestDelete(); });
    rig.step(3);
    EXPECT_EQ(rig.client->lookupObject(uid), nullptr);
    EXPECT_EQ(late->lookupObject(uid), nullptr);
    EXPECT_TRUE(rig.inLockStep());
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
    EXPECT_EQ(late->exitReason, NetRole::EXIT_NONE);
}

// A server that names a non-circle in a crash call or a circle list, or
// sends a half float no writer makes: the client ends its game, nothing
// runs, nothing crashes.
TEST(GameObjectSession, MalformedCallsAndStatesEndTheClientsGame) {
    // Each kind plants one bad value in a packet that the server's own writers otherwise fill.
    enum Kind { CRASH_WITH_NON_CIRCLE, BAD_HALF, NON_CIRCLE_IN_CIRCLE_LIST };
    struct Case {
        const char* name;
        Kind kind;
        const char* reason;
    };
    const Case cases[] = {
        {"onCrash naming a non-circle", CRASH_WITH_NON_CIRCLE, "Pointer to an object of the wrong class."},
        {"position past the half-float clamp", BAD_HALF, "bad half float"},
        {"state listing a player record among the circles", NON_CIRCLE_IN_CIRCLE_LIST,
         "A collision-circle list holds another object."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, because every case ends its client's game.
        GameRig rig;
        Craft* craft = nullptr;
        PlayerInfo* stray = new PlayerInfo();
        rig.onServer([&] {
            craft = createInOrder(new Craft(), GameRig::controllerOf(rig.server), [](Craft* k) { k->construct(); });
            rig.server->registerObject(stray, 0);
        });
        rig.step(3);
        Craft* twin = rig.twinOnClient(craft);
        ASSERT_NE(twin, nullptr);
        // The client must know the stray record, so that the circle-list case fails on the
        // object's class and not on an unknown object.
        ASSERT_NE(rig.twinOnClient(stray), nullptr);

        Packet hostile(PACKET_NETWORK);
        rig.onServer([&] {
            if (c.kind == BAD_HALF) {
                GameObjectSetPositionRPC call(craft, Vector(1, 1));
                rig.server->queueRPC(&call, &hostile);
                // The position is the call's only argument, so the packet's last two bytes belong
                // to it and are overwritten after queueing.
                hostile.buffer[hostile.usedLength() - 1] = 0x7F;
                hostile.buffer[hostile.usedLength() - 2] = 0xFF;
            } else if (c.kind == CRASH_WITH_NON_CIRCLE) {
                GameObjectOnCrashRPC call(craft, circleOf(craft, 0), nullptr);
                // The second circle argument is replaced in the finished record, because the
                // constructor takes circles.
                std::get<1>(call.arguments) = craft;
                rig.server->queueRPC(&call, &hostile);
            } else {
                // The stray is in the list only while the state is written, so the server's own
                // tree is whole again before the next step.
                craft->collisionCircles.appendChild(stray);
                rig.server->sendCopyObject(craft, &hostile);
                craft->collisionCircles.unlinkChild(stray);
            }
        });
        EXPECT_FALSE(RolePair::deliver(hostile, rig.client));
        EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(rig.readLog().find(c.reason), std::string::npos) << rig.readLog();
        // The bad position call asked for (1, 1), so a handler that had run would show here.
        EXPECT_EQ(twin->position, Vector(0, 0, 0));
        // Whatever the reader took in, only circles are walked as circles.
        rig.onClient([&] { twin->updateVisuals(); });
        rig.step(3);
    }
}

TEST(GameObjectSession, ScheduledStateChangesEveryPeerThenRunsTheHook) {
    GameRig rig;
    Craft* craft = nullptr;
    rig.onServer([&] {
        craft = createInOrder(new Craft(), GameRig::controllerOf(rig.server), [](Craft* k) { k->construct(); });
        craft->scheduleState(5, 0.1);
    });
    // Two steps bring the craft across but must end before the 0.1 seconds are up; the eight that
    // follow go past them.
    rig.step(2);
    Craft* twin = rig.twinOnClient(craft);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->state, 0);
    EXPECT_EQ(twin->stateChanges, 0);
    rig.step(8);
    for (Craft* peer : {craft, twin}) {
        EXPECT_EQ(peer->state, 5);
        // Exactly one: the hook runs on the server as well as the client, and on neither twice.
        EXPECT_EQ(peer->stateChanges, 1);
    }
}
