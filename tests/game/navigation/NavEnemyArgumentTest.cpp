// Navigation records name enemies and grids by a class they only declare;
// a server naming an object of another class is still refused.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavRig.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

namespace {

// Holds the server's objects once the build has run on both peers. The client's are found from
// these by UID.
struct NamedObjects {
    Navigator* navigator = nullptr;
    NavStatic* command = nullptr;
    NavGlueToGrid* glue = nullptr;
    Enemy* enemy = nullptr;
    HelperGrid* grid = nullptr;
};

// Runs on both peers in one fixed order, so that each object has a twin on the client. The glue
// command is left without its construct record, because that record is what the grid cases send
// later.
NamedObjects buildNamed() {
    NamedObjects o;
    o.navigator = NavRig::create<Navigator>([](Navigator*) {});
    o.command = NavRig::create<NavStatic>([](NavStatic* c) { NavStaticConstructRPC::send(c, Vector(), 0.0f); });
    o.glue = NavRig::create<NavGlueToGrid>([](NavGlueToGrid*) {});
    o.enemy = createInOrder(new Enemy(), nullptr, [](Enemy* e) { EnemyConstructRPC::send(e); });
    // A grid takes the enemy's construct record because it is an enemy too, which is also why the
    // owner record accepts it.
    o.grid = createInOrder(new HelperGrid(), nullptr, [](HelperGrid* h) { EnemyConstructRPC::send(h); });
    return o;
}

// The record with its object argument replaced, queued on the server.
template <class Record>
void queueNamingObject(Record&& call, OqaBase* object) {
    // The argument is replaced inside the finished record, as a base pointer. The record's
    // constructor takes a typed pointer and would not compile with an object of another class, so
    // this is how the wrong class gets onto the wire.
    std::get<0>(call.arguments) = object;
    call.queue();
}

}  // namespace

TEST(NavigationEnemyArguments, AnObjectOfTheWrongClassIsRefused) {
    enum Record { SET_OWNER, ATTACH_FORMATION, GLUE_TO_GRID };
    // The values index the array of objects in the loop below, so the two must keep the same
    // order.
    enum Named { ENEMY, GRID, NAVIGATOR, NONE };
    struct Case {
        const char* name;
        Record record;
        Named named;
        bool bRefused;
    };
    const Case cases[] = {
        {"owner: an enemy", SET_OWNER, ENEMY, false},
        {"owner: a grid, an enemy too", SET_OWNER, GRID, false},
        {"owner: a navigator", SET_OWNER, NAVIGATOR, true},
        {"owner: none", SET_OWNER, NONE, false},
        {"formation: a grid", ATTACH_FORMATION, GRID, false},
        {"formation: a navigator", ATTACH_FORMATION, NAVIGATOR, true},
        {"grid: a grid", GLUE_TO_GRID, GRID, false},
        {"grid: a plain enemy", GLUE_TO_GRID, ENEMY, true},
        {"grid: a navigator", GLUE_TO_GRID, NAVIGATOR, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavRig rig;
        NamedObjects objects;
        // Each case builds a new pair, since a refusal ends the client's session and would spoil
        // the cases after it.
        rig.onBoth([&] {
            NamedObjects o = buildNamed();
            if (NetRole::getCurrent()->isServer()) objects = o;
        });
        OqaBase* const named[] = {objects.enemy, objects.grid, objects.navigator, nullptr};
        OqaBase* object = named[c.named];
        RolePair::as(rig.pair.server, [&] {
            // The records are made with a null object and receive the real one in the helper. They
            // are queued only on the server, so the client learns of the object from the record
            // alone.
            if (c.record == SET_OWNER)
                queueNamingObject(NavigatorSetOwnerRPC(objects.navigator, nullptr), object);
            else if (c.record == ATTACH_FORMATION)
                queueNamingObject(NavSetAttachedFormationRPC(objects.command, nullptr), object);
            else
                queueNamingObject(NavGlueToGridConstructRPC(objects.glue, nullptr, 1, 2, false), object);
        });
        // A refusal shows twice: delivery fails, and the client gives malformed data as its reason
        // to exit.
        EXPECT_EQ(rig.pair.deliverToClient(), !c.bRefused);
        EXPECT_EQ(rig.pair.client->exitReason, c.bRefused ? NetRole::EXIT_MALFORMED : NetRole::EXIT_NONE);
        if (c.bRefused) continue;
        // The client's twin names the twin of the object.
        OqaBase* expected = object ? rig.pair.client->lookupObject(object->objectUID) : nullptr;
        // Each record writes a different reference, so the one to read depends on the case.
        const OqaBase* taken = c.record == SET_OWNER          ? rig.twin(objects.navigator)->pOwner.target
                               : c.record == ATTACH_FORMATION ? rig.twin(objects.command)->pAttachedFormation.target
                                                              : rig.twin(objects.glue)->pGrid.target;
        EXPECT_EQ(taken, expected);
    }
}
