// What a hostile or broken host may send about chicks, egg shells and their
// shots: a content a shell may not hold and values past the half floats end
// the client's game as malformed; hits by nothing the client takes. Either
// way the client neither crashes nor stalls.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ChickenRig.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickFrozen.h"
#include "game/enemies/ChickFrozenRPCs.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EggshellRPCs.h"
#include "game/projectiles/BulletDroppings.h"
#include "game/projectiles/BulletDroppingsRPCs.h"
#include "game/projectiles/Egg5.h"
#include "game/projectiles/Egg5RPCs.h"
#include "support/ExpectFatal.h"

namespace {

// The pointers are the server's objects. A case names them when it writes its packet, while the
// checks on the client go through `twinOnClient`.
struct ChickHostileScene {
    EggshellCoin* shell = nullptr;
    // In the enemy layer, so it has a parent.
    Chick* chick = nullptr;
    ChickFrozen* frozen = nullptr;
    BulletDroppings* droppings = nullptr;
    Egg5* egg = nullptr;
};

// Spoils the half float that ends `back` bytes before the packet's end with
// a code no writer makes.
void spoilChickHalf(Packet& packet, int back) {
    // A half float takes two bytes, so with `back` at 0 the last two bytes are overwritten, and
    // with `back` at 4 the two before a pair of trailing half floats. Read low byte first the code
    // is 0x7FFF, whose exponent bits are all set, so it stands for no finite number. The packet
    // must be fully written before this runs, as the place is counted from its used length.
    packet.buffer[packet.usedLength() - back - 2] = 0xFF;
    packet.buffer[packet.usedLength() - back - 1] = 0x7F;
}

// Runs on the server and gives each object its parent layer and its construct call in one go, so
// that the client can build a twin of it in the following steps. The shell stays empty here; the
// cases depend on that when they put a content in and when the loop checks that the client's shell
// holds nothing.
ChickHostileScene makeChickHostileScene(ChickenRig& chickens) {
    ChickHostileScene s;
    chickens.rig.onServer([&] {
        OqaBase* enemies = chickens.serverLayer(LAYER_ENEMIES);
        OqaBase* shots = chickens.serverLayer(LAYER_ENEMY_BULLETS);
        s.shell = createInOrder<EggshellCoin>(new EggshellCoin(), enemies,
                                              [](EggshellCoin* e) { e->construct(0, 0.8f); });
        s.chick = createInOrder<Chick>(new Chick(), enemies, [](Chick* c) { ChickConstructRPC::send(c); });
        s.frozen = createInOrder<ChickFrozen>(new ChickFrozen(), enemies,
                                              [](ChickFrozen* c) { ChickFrozenConstructRPC::send(c); });
        s.droppings = createInOrder<BulletDroppings>(new BulletDroppings(), shots, [](BulletDroppings* d) {
            BulletDroppingsConstructRPC::send(d, Vector(0.0f, 50.0f), -1.5f, 80.0f, 1.0f);
        });
        s.egg = createInOrder<Egg5>(new Egg5(), shots, [](Egg5* e) {
            e->construct(true, Vector(0.0f, 50.0f), 0.0f, -1.5f, 60.0f, 1.0f);
        });
    });
    return s;
}

}  // namespace

TEST(ChickMalformed, HostValuesOnAClient) {
    using Write = std::function<void(GameRig&, ChickHostileScene&, Packet&)>;
    // `write` fills the packet on the server. `reason` is a piece of text looked for in the log,
    // and is left empty and unread where `bMalformed` is false.
    struct Case {
        const char* name;
        Write write;
        bool bMalformed;
        const char* reason;
    };
    const Case cases[] = {
        {"a shell's content that is no enemy",
         [](GameRig& rig, ChickHostileScene& s, Packet& p) {
             EggshellSetContentRPC call(s.shell, nullptr);
             // The call is made with no content and its stored argument replaced afterwards. The
             // object put in is one of the shell's own collision circles, which the client can
             // find but which is no enemy, so the refusal comes from its class and not from an
             // unknown pointer.
             std::get<0>(call.arguments) = static_cast<OqaBase*>(s.shell->collisionCircles.firstChild);
             rig.server->queueRPC(&call, &p);
         },
         true, "Pointer to an object of the wrong class."},
        {"a shell holding itself",
         [](GameRig& rig, ChickHostileScene& s, Packet& p) {
             // Queued straight into the packet instead of through `send`, which would end the test
             // itself: the last test in this file shows `send` treating this same content as
             // fatal.
             EggshellSetContentRPC call(s.shell, s.shell);
             rig.server->queueRPC(&call, &p);
         },
         true, "A shell cannot hold itself."},
        {"a shell's content with a place in the game",
         [](GameRig& rig, ChickHostileScene& s, Packet& p) {
             EggshellSetContentRPC call(s.shell, s.chick);
             rig.server->queueRPC(&call, &p);
         },
         true, "A shell's content has a place in the game already."},
        {"a shell's state holding itself",
         [](GameRig& rig, ChickHostileScene& s, Packet& p) {
             // The content is wrong only while the state is being copied into the packet. It is
             // taken out again at once, so that the server's own shell does not go on holding
             // itself during the later steps.
             s.shell->content.set(s.shell);
             rig.server->sendCopyObject(s.shell, &p);
             s.shell->content.set(nullptr);
         },
         true, "A shell's content must be another enemy without a place in the game."},
        {"a shell's state with a content in the enemy layer",
         [](GameRig& rig, ChickHostileScene& s, Packet& p) {
             // This chick has the enemy layer as its parent, which is what rules it out as a
             // content. As above, the server's shell is emptied once its state is written.
             s.shell->content.set(s.chick);
             rig.server->sendCopyObject(s.shell, &p);
             s.shell->content.set(nullptr);
         },
         true, "A shell's content must be another enemy without a place in the game."},
        // The wire carries the scale first, then the coin type in one byte.
        {"a shell's scale past the half floats",
         [](GameRig& rig, ChickHostileScene& s, Packet& p) {
             EggshellConstructRPC call(s.shell, 0.8f, 0);
             rig.server->queueRPC(&call, &p);
             spoilChickHalf(p, 1);
         },
         true, "bad half float"},
        {"a shell's spin past the half floats",
         [](GameRig& rig, ChickHostileScene& s, Packet& p) {
             EggshellSyncSpinRPC call(s.shell, 1.0f, 2.0f);
             rig.server->queueRPC(&call, &p);
             // The second spin value closes the packet, so nothing is skipped.
             spoilChickHalf(p, 0);
         },
         true, "bad half float"},
        {"a chick's attack position past the half floats",
         [](GameRig& rig, ChickHostileScene& s, Packet& p) {
             EnemyAttackRPC call(s.chick, Vector(5.0f, 60.0f), 0);
             rig.server->queueRPC(&call, &p);
             // One byte follows the position, so the spoiled half float is the position's second
             // coordinate.
             spoilChickHalf(p, 1);
         },
         true, "bad half float"},
        {"droppings' speed past the half floats",
         [](GameRig& rig, ChickHostileScene& s, Packet& p) {
             BulletDroppingsConstructRPC call(s.droppings, Vector(), 0.0f, 80.0f, 1.0f);
             rig.server->queueRPC(&call, &p);
             // Skips the one half float after the speed, which is the trailing 1.0f.
             spoilChickHalf(p, 2);
         },
         true, "bad half float"},
        {"an egg's angle past the half floats",
         [](GameRig& rig, ChickHostileScene& s, Packet& p) {
             Egg5ConstructRPC call(s.egg, true, Vector(), 0.0f, 1.0f, 60.0f, 1.0f);
             rig.server->queueRPC(&call, &p);
             // Skips two half floats, those of 60.0f and 1.0f, and so hits the angle given as
             // 1.0f.
             spoilChickHalf(p, 4);
         },
         true, "bad half float"},
        {"a shell hit by nothing",
         [](GameRig& rig, ChickHostileScene& s, Packet& p) {
             // A null attacker is well formed on the wire. The client has to read the call and
             // carry on without leaving the game.
             EnemyOnDamageTakenRPC call(s.shell, nullptr, Vector(10.0f, 0.0f), false);
             rig.server->queueRPC(&call, &p);
         },
         false, ""},
        {"a chick hit by nothing",
         [](GameRig& rig, ChickHostileScene& s, Packet& p) {
             EnemyOnDamageTakenRPC call(s.chick, nullptr, Vector(0.0f, 0.0f), false);
             rig.server->queueRPC(&call, &p);
         },
         false, ""},
        {"a frozen chick killed by nothing",
         [](GameRig& rig, ChickHostileScene& s, Packet& p) {
             EnemyOnDeathRPC call(s.frozen, nullptr);
             rig.server->queueRPC(&call, &p);
         },
         false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, because a malformed packet ends the client's game and would
        // spoil the cases after it.
        ChickenRig chickens;
        GameRig& rig = chickens.rig;
        rig.step(2);
        ChickHostileScene scene = makeChickHostileScene(chickens);
        rig.step(3);
        // Fetched before the hostile packet goes out. Without twins on the client a case could be
        // refused for an unknown object instead of for the value under test.
        EggshellCoin* shellTwin = rig.twinOnClient(scene.shell);
        ASSERT_NE(shellTwin, nullptr);
        ASSERT_NE(rig.twinOnClient(scene.egg), nullptr);

        Packet hostile(PACKET_NETWORK);
        rig.onServer([&] { c.write(rig, scene, hostile); });
        // `deliver` returns false for a packet the client refuses, hence the negation.
        EXPECT_EQ(RolePair::deliver(hostile, rig.client), !c.bMalformed);
        EXPECT_EQ(rig.client->exitReason, c.bMalformed ? NetRole::EXIT_MALFORMED : NetRole::EXIT_NONE);
        if (c.bMalformed) {
            EXPECT_NE(rig.readLog().find(c.reason), std::string::npos) << rig.readLog();
        }
        // The client's shell still holds nothing and the game goes on.
        EXPECT_EQ(shellTwin->content.get(), nullptr);
        // Run after refused packets too, so that a crash or stall that only shows in a later tick
        // still fails the case.
        rig.step(3);
    }
}

TEST(ChickMalformed, ABadContentIsFatalInTheProgramsOwnCode) {
    // Declared before the shell so that it is also destroyed after it.
    Oqa engine{Oqa::BareTag{}};
    Eggshell shell;
    // The expected text is a regular expression here, hence the escaped full stop, unlike the
    // plain search of the log above.
    EXPECT_FATAL(EggshellSetContentRPC::send(&shell, &shell), "A shell cannot hold itself\\.");
}
