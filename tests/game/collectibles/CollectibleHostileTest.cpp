// A hostile host against the pick-ups: a type outside its kind's table in a
// record or in a joining client's copy, a position beyond what the halves
// encode, a collect naming something that is no circle. The client ends its
// game with the reason logged and nothing crashes. The program's own bad
// type is a bug: "Unknown type.".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PickupRig.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/NetRole.h"
#include "game/collectibles/CollectibleCoinRPCs.h"
#include "game/collectibles/CollectibleFloatingCoinRPCs.h"
#include "game/collectibles/CollectibleFoodRPCs.h"
#include "game/collectibles/CollectibleGiftRPCs.h"
#include "game/collectibles/CollectibleGravityBounceRPCs.h"
#include "game/collectibles/CollectiblePopcorn.h"
#include "game/collectibles/CollectiblePopcornRPCs.h"
#include "game/collectibles/CollectibleRPCs.h"
#include "game/session/GameClient.h"
#include "support/ExpectFatal.h"

namespace {

// The pick-ups a hostile host aims at, made soundly first.
struct HostileTargets {
    // Pointers to the server's objects, which the game owns; they are good only as long as the rig
    // of the case.
    CollectibleCoin* coin = nullptr;
    CollectibleFloatingCoin* floatingCoin = nullptr;
    CollectibleFood* food = nullptr;
    CollectibleGift* gift = nullptr;
    CollectiblePopcorn* popcorn = nullptr;
    ProbeShip* ship = nullptr;
};

// One pick-up of each kind, all with valid types, so whatever is refused later comes from the
// record or copy under test and not from the setup.
HostileTargets makeTargets(PickupRig& p) {
    HostileTargets t;
    t.coin = p.make<CollectibleCoin>([](CollectibleCoin* c) { c->construct(0, Vector(0, 100)); });
    t.floatingCoin = p.make<CollectibleFloatingCoin>(
        [](CollectibleFloatingCoin* c) { c->construct(1, Vector(0, 100), Vector(0, 0)); });
    t.food = p.make<CollectibleFood>([](CollectibleFood* f) { f->construct(0, Vector(0, 100)); });
    t.gift = p.make<CollectibleGift>([](CollectibleGift* g) { CollectibleGiftConstructRPC::send(g, 0, Vector(0, 100)); });
    t.popcorn = p.make<CollectiblePopcorn>([](CollectiblePopcorn* c) { c->construct(Vector(0, 100), 1.0f); });
    // Far from the pick-ups: nothing is collected meanwhile.
    t.ship = p.addShip(nullptr, -350, -200, 5);
    return t;
}

// A record written as the server writes it, its arguments as given.
template <class Record>
void writeRecord(PickupRig& p, Record& call, Packet& payload) {
    // The record goes into the caller's own packet instead of the usual traffic, so the client
    // sees it only when the test delivers it.
    p.rig.onServer([&] { p.rig.server->queueRPC(&call, &payload); });
}

}  // namespace

// Each case changes one thing about an otherwise proper record and names the reason expected for
// it, so a refusal on other grounds fails the test.
TEST(CollectibleHostile, MalformedRecordsEndTheClientsGame) {
    struct Case {
        const char* name;
        std::function<void(PickupRig&, HostileTargets&, Packet&)> write;
        std::string reason;
    };
    // The bad types of coins and food lie just past their tables: falling coins end at 2, floating
    // coins at 3 and food at 9. A check that is off by one would let them through.
    const Case cases[] = {
        {"coin type 3",
         [](PickupRig& p, HostileTargets& t, Packet& payload) {
             // The record is built directly, since construct would stop the program on type 3
             // before anything was written.
             CollectibleCoinConstructRPC call(t.coin, 3, Vector(0, 0));
             writeRecord(p, call, payload);
         },
         "remote-call argument out of its range"},
        {"food kind 10",
         [](PickupRig& p, HostileTargets& t, Packet& payload) {
             CollectibleFoodConstructRPC call(t.food, 10, Vector(0, 0));
             writeRecord(p, call, payload);
         },
         "remote-call argument out of its range"},
        {"weapon 13",
         [](PickupRig& p, HostileTargets& t, Packet& payload) {
             CollectibleGiftConstructRPC call(t.gift, 13, Vector(0, 0));
             writeRecord(p, call, payload);
         },
         "remote-call argument out of its range"},
        {"floating coin type 4",
         [](PickupRig& p, HostileTargets& t, Packet& payload) {
             CollectibleFloatingCoinConstructRPC call(t.floatingCoin, 4, Vector(0, 0), Vector(0, 0));
             writeRecord(p, call, payload);
         },
         "remote-call argument out of its range"},
        {"a coin's record on food",
         [](PickupRig& p, HostileTargets& t, Packet& payload) {
             // The target is left null at first and then replaced by the food. Type 0 and the
             // position are valid, so only the class of the target can be refused.
             CollectibleCoinConstructRPC call(nullptr, 0, Vector(0, 0));
             call.target = t.food;
             writeRecord(p, call, payload);
         },
         "remote call on an object of the wrong class"},
        {"a position half beyond the clamp",
         [](PickupRig&, HostileTargets& t, Packet& payload) {
             // Written piece by piece in the order the client reads: the command in two bits, the
             // class of the record, the target, then the arguments. A piece missing or out of
             // place would be refused for another reason than the half.
             uint8_t code = static_cast<uint8_t>(RoleCommand::RPC);
             payload.doBits(&code, 2);
             RuntimeClass* record = &CollectibleGravityBounceSetPositionAndVelocityRPC::classRecord;
             payload.doClassID(&record);
             OqaBase* target = t.coin;
             payload.doPointer2(&target);
             // x = 1, then 0xffff for y: a code no writer makes.
             float x = 1.0f;
             payload.doHalf(&x);
             // As an IEEE half these bits are not a number. Both bytes are the same, so their
             // order does not matter.
             uint8_t beyond[2] = {0xff, 0xff};
             payload.doBytes(beyond, 2);
             // The velocity completes the record at its full length, so the client cannot be
             // stopping merely because the data ran out.
             float rest[2] = {0.0f, 0.0f};
             payload.doHalfPair(rest);
         },
         "bad half float"},
        {"a collect naming a ship",
         [](PickupRig& p, HostileTargets& t, Packet& payload) {
             // Built with null and then given the ship through the argument slot: the ship is a
             // real object known to the client, just not of the class a collect may name.
             CollectibleCollectRPC call(t.coin, nullptr);
             std::get<0>(call.arguments) = t.ship;
             writeRecord(p, call, payload);
         },
         "Pointer to an object of the wrong class."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, as every case ends its client's game.
        PickupRig p;
        p.rig.addDataSetStubs(10);
        HostileTargets targets = makeTargets(p);
        // The client needs these frames to receive the targets; a record naming an object it does
        // not know yet would test something else.
        p.rig.step(2);
        ASSERT_EQ(p.rig.client->exitReason, NetRole::EXIT_NONE);
        Packet payload(PACKET_NETWORK);
        c.write(p, targets, payload);
        EXPECT_FALSE(RolePair::deliver(payload, p.rig.client));
        EXPECT_EQ(p.rig.client->exitReason, NetRole::EXIT_MALFORMED);
        // The whole sentence is searched for, reason included, so the exit code alone is not
        // enough to pass.
        EXPECT_NE(p.rig.readLog().find("Leaving the game: malformed packet from the server (" + c.reason + ")."),
                  std::string::npos)
            << p.rig.readLog();
        // The client's pick-ups are as they were; both go on to the end.
        CollectibleCoin* twin = p.rig.twinOnClient(targets.coin);
        ASSERT_NE(twin, nullptr);
        // Matters most for the first case, which aims type 3 at this very coin: the record must be
        // refused before any of it is applied.
        EXPECT_EQ(twin->coinType, 0);
        // The server has to carry on for a few frames with a client that has left the game.
        p.rig.step(3);
    }
}

TEST(CollectibleHostile, MalformedCopiesStopTheJoiningClient) {
    struct Case {
        const char* name;
        // Writes into the server's live object, past the check in construct, so the bad value
        // travels in the copy made for a joining client and not in a record.
        std::function<void(HostileTargets&)> spoil;
        std::string reason;
    };
    // The kind -1 covers the lower end: a check against the size of the table alone, made on a
    // signed number, would accept it.
    const Case cases[] = {
        {"coin type 3", [](HostileTargets& t) { t.coin->coinType = 3; }, "Unknown type."},
        {"food kind 10", [](HostileTargets& t) { t.food->foodKind = 10; }, "Unknown type."},
        {"food kind -1", [](HostileTargets& t) { t.food->foodKind = -1; }, "Unknown type."},
        {"popcorn frame 99", [](HostileTargets& t) { t.popcorn->frame = 99; }, "Unknown popcorn frame."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickupRig p;
        p.rig.addDataSetStubs(10);
        HostileTargets targets = makeTargets(p);
        p.rig.step(2);
        // Spoiled only after the first client has its own sound copies, so the late client is the
        // only one to receive the bad value.
        c.spoil(targets);
        p.rig.joinLateClient();
        // An assertion, as lateClients[0] is read next.
        ASSERT_EQ(p.rig.lateClients.size(), 1u);
        EXPECT_EQ(p.rig.lateClients[0]->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(p.rig.readLog().find("Leaving the game: malformed packet from the server (" + c.reason + ")."),
                  std::string::npos)
            << p.rig.readLog();
        // The first client plays on.
        EXPECT_EQ(p.rig.client->exitReason, NetRole::EXIT_NONE);
    }
}

// GoogleTest runs suites whose names end in DeathTest before the others.
TEST(CollectibleHostileDeathTest, OwnBadTypeIsUnknownType) {
    struct Case {
        const char* name;
        std::function<void(PickupRig&)> call;
    };
    // Type 0 is fine for a falling coin but not for a floating one, whose numbering starts at 1,
    // so this case guards the lower end.
    const Case cases[] = {
        {"coin type 3",
         [](PickupRig& p) { p.make<CollectibleCoin>([](CollectibleCoin* c) { c->construct(3, Vector(0, 0)); }); }},
        {"floating coin type 0",
         [](PickupRig& p) {
             p.make<CollectibleFloatingCoin>(
                 [](CollectibleFloatingCoin* c) { c->construct(0, Vector(0, 0), Vector(0, 0)); });
         }},
        {"food kind 10",
         [](PickupRig& p) { p.make<CollectibleFood>([](CollectibleFood* f) { f->construct(10, Vector(0, 0)); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rig is made inside the statement that is expected to die, so nothing outside depends
        // on it. The message is a pattern, hence the escaped full stop.
        EXPECT_FATAL(
            {
                PickupRig p;
                p.rig.addDataSetStubs(10);
                c.call(p);
            },
            "Unknown type\\.");
    }
}
