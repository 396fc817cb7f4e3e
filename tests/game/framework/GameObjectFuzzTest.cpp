// The game objects' readers under a seeded mutation loop: states and calls
// of a game object and its circles, with bytes changed or cut, handed to a
// client. Each payload is taken or refused as malformed; nothing crashes or
// leaks, and what the client holds afterwards can still be walked.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/OqaBaseRPCs.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/session/MyRootObject.h"
#include "support/RolePair.h"

namespace {

// A server with a controller and an object with two circles, and a client
// that joined it.
struct World {
    RolePair pair;
    GameObject* object = nullptr;
    CollisionCircle* circles[2] = {nullptr, nullptr};

    World() {
        RolePair::as(pair.server, [&] {
            MyRootObject* root = static_cast<MyRootObject*>(pair.server->root);
            // A game has one controller: the root's, when it made one.
            GameController* controller = root->gameController.get();
            if (!controller) {
                controller = createInOrder(new GameController(), root, [](GameController*) {});
                root->gameController.set(controller);
            }
            object = createInOrder(new GameObject(), controller, [](GameObject*) {});
            circles[0] = CollisionCircle::create(object, Vector(0, 0), 10.0f);
            circles[1] = CollisionCircle::create(object, Vector(8, -2), 3.0f);
            GameObjectSetPositionRPC::send(object, Vector(20, 30));
            pair.server->clearOutgoing();
        });
        EXPECT_TRUE(pair.join());
    }

    // States of the object and its circles, then a call of each kind.
    Packet* write() {
        Packet* p = new Packet(PACKET_NETWORK, NetRole::OUTPACKETSIZE);
        RolePair::as(pair.server, [&] {
            pair.server->sendCopyObject(object, p);
            pair.server->sendCopyObject(circles[0], p);
            pair.server->sendCopyObject(circles[1], p);
            CircleAttachRPC attach(circles[1], object, Vector(1, 2), 4.0f);
            pair.server->queueRPC(&attach, p);
            CircleBroadcastDamageRPC damage(circles[0], object, 5, 3, true, Vector(1, 1));
            pair.server->queueRPC(&damage, p);
            CircleSetDamageFactorRPC factor(circles[0], 0.25f);
            pair.server->queueRPC(&factor, p);
            GameObjectOnCrashRPC crash(object, circles[0], circles[1]);
            pair.server->queueRPC(&crash, p);
            GameObjectSetPositionRPC move(object, Vector(-5, 7));
            pair.server->queueRPC(&move, p);
        });
        return p;
    }
};

}  // namespace

TEST(GameObjectFuzz, MutatedStatesAndCallsAreTakenOrRefused) {
    uint32_t state = 0x5eed23ffu;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    int refused = 0;
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE(run);
        World world;
        std::unique_ptr<Packet> payload(world.write());
        const int32_t used = payload->usedLength();
        ASSERT_GT(used, 8);
        // A few bytes changed, now and then the payload cut short.
        const int changes = 1 + static_cast<int>(next() % 4);
        for (int k = 0; k < changes; ++k)
            payload->buffer[next() % static_cast<uint32_t>(used)] ^= static_cast<uint8_t>(1 + next() % 255);
        const int32_t length = next() % 4 == 0 ? static_cast<int32_t>(next() % static_cast<uint32_t>(used)) : -1;

        const bool bTaken = RolePair::deliver(*payload, world.pair.client, length);
        if (!bTaken) {
            ++refused;
            EXPECT_EQ(world.pair.client->exitReason, NetRole::EXIT_MALFORMED);
        }
        // The client's objects can still be walked as the game does.
        RolePair::as(world.pair.client, [&] {
            for (const auto& [uid, o] : world.pair.client->objectMap) {
                if (GameObject* g = dynamic_cast<GameObject*>(o)) {
                    g->updateVisuals();
                    for (BasicLink* link = g->collisionCircles.firstChild; link; link = link->next)
                        if (CollisionCircle* c = GameObject::asLiveCircle(link)) c->sweepHitsPoint(Vector(), 1.0f);
                }
            }
        });
    }
    // The loop reaches the refusals it is there for.
    EXPECT_GT(refused, 30);
}

// Circle containers are outside the tree, where its cycle test cannot see:
// a peer that names an ancestor as a circle, or gives a circle a child, is
// refused before anything moves.
TEST(GameObjectFuzz, CircleListsAndCirclesAdoptNothingElse) {
    enum Kind { OBJECT_AS_ITS_OWN_CIRCLE, ROOT_AS_CIRCLE, CIRCLE_WITH_CHILD, ADD_CHILD_TO_CIRCLE };
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {
        {"object listed among its own circles", OBJECT_AS_ITS_OWN_CIRCLE},
        {"root listed among the circles", ROOT_AS_CIRCLE},
        {"circle state listing the root as its child", CIRCLE_WITH_CHILD},
        {"addChild of the root to a circle", ADD_CHILD_TO_CIRCLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Packet hostile(PACKET_NETWORK);
        // A stand-in that is written under the UID of the object it names.
        OqaBase stand;
        RolePair::as(world.pair.server, [&] {
            switch (c.kind) {
                case OBJECT_AS_ITS_OWN_CIRCLE:
                case ROOT_AS_CIRCLE:
                    stand.objectUID = c.kind == ROOT_AS_CIRCLE ? 1 : world.object->objectUID;
                    world.object->collisionCircles.appendChild(&stand);
                    world.pair.server->sendCopyObject(world.object, &hostile);
                    world.object->collisionCircles.unlinkChild(&stand);
                    break;
                case CIRCLE_WITH_CHILD:
                    stand.objectUID = 1;
                    world.circles[0]->appendChild(&stand);
                    world.pair.server->sendCopyObject(world.circles[0], &hostile);
                    world.circles[0]->unlinkChild(&stand);
                    break;
                case ADD_CHILD_TO_CIRCLE: {
                    AddChildRPC call(world.circles[0], world.pair.server->root);
                    world.pair.server->queueRPC(&call, &hostile);
                    break;
                }
            }
            stand.objectUID = -1;
        });
        NetRole* client = world.pair.client;
        GameObject* twin = dynamic_cast<GameObject*>(client->lookupObject(world.object->objectUID));
        ASSERT_NE(twin, nullptr);
        OqaBase* parentBefore = twin->getParentObject();
        EXPECT_FALSE(RolePair::deliver(hostile, client));
        EXPECT_EQ(client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_EQ(twin->getParentObject(), parentBefore);
        EXPECT_EQ(client->root->parent, static_cast<BasicLink*>(client));
        EXPECT_EQ(twin->collisionCircles.getChildCount(), 2u);
    }
}
