// What a hostile or broken host may send about chickens and bolts: values
// that would be fatal or endless end the client's game as malformed; the
// rest the client takes without a crash or a stall.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "ChickenRig.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/Texture.h"
#include "game/projectiles/BulletBolt4.h"
#include "game/projectiles/BulletBoltRPCs.h"

namespace {

// Plays a host that sends extreme or impossible values and checks how a client takes them. The
// first test builds a fresh server and client per case, lets a small writer put one call or object
// copy into a packet, hands that packet straight to the client and compares the outcome with the
// case. The second sends two tolerated values together and looks at what the client's chicken
// shows. Chicken and bolt must have reached the client before the packet does, hence the steps
// ahead of it; this struct hands the server's two objects to the writers.
struct HostileScene {
    Razizor* chicken = nullptr;
    BulletBolt4* bolt = nullptr;
};

// Spoils the half float that ends `back` bytes before the packet's end with
// a code no writer makes (beyond the clamp: not a finite number it knows).
void spoilHalf(Packet& packet, int back) {
    // Read low byte first, the pair is 0x7FFF, whose exponent bits are all set, as in no finite
    // half float. The packet must already hold at least back + 2 bytes, since the index is not
    // checked.
    packet.buffer[packet.usedLength() - back - 2] = 0xFF;
    packet.buffer[packet.usedLength() - back - 1] = 0x7F;
}

}  // namespace

TEST(ChickenMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        std::function<void(GameRig&, HostileScene&, Packet&)> write;
        // Decides the delivery's result and the exit reason expected; the log is searched for the
        // reason text only when this is true, so tolerated cases leave that text empty.
        bool bMalformed;
        const char* reason;
    };
    const Case cases[] = {
        {"body style 3", [](GameRig& rig, HostileScene& s,
                            Packet& p) { RazizorSetBodySkinRPC call(s.chicken, 3, 0); rig.server->queueRPC(&call, &p); },
         true, "argument out of its range"},
        {"body style -1",
         [](GameRig& rig, HostileScene& s, Packet& p) {
             RazizorSetBodySkinRPC call(s.chicken, -1, 0);
             rig.server->queueRPC(&call, &p);
         },
         true, "argument out of its range"},
        {"body style 5 in the chicken's state",
         [](GameRig& rig, HostileScene& s, Packet& p) {
             // Written straight into the field, the bad style travels in the object's copied state
             // instead of as a call argument, so another check catches it and the logged reason
             // differs. The field goes back to 0 so that the server's chicken goes on with a known
             // style.
             s.chicken->bodyStyle = 5;
             rig.server->sendCopyObject(s.chicken, &p);
             s.chicken->bodyStyle = 0;
         },
         true, "Unknown body skin."},
        {"body frame 2^31 - 1",
         [](GameRig& rig, HostileScene& s, Packet& p) {
             RazizorSetBodySkinRPC call(s.chicken, 0, INT_MAX);
             rig.server->queueRPC(&call, &p);
         },
         false, ""},
        {"face style 9",
         [](GameRig& rig, HostileScene& s, Packet& p) {
             RazizorSetFaceSkinRPC call(s.chicken, 9);
             rig.server->queueRPC(&call, &p);
         },
         false, ""},
        {"a brightness past the half floats",
         [](GameRig& rig, HostileScene& s, Packet& p) {
             RazizorSetBrightnessRPC call(s.chicken, 0.5f);
             rig.server->queueRPC(&call, &p);
             spoilHalf(p, 0);
         },
         true, "bad half float"},
        {"a bolt scale past the half floats",
         [](GameRig& rig, HostileScene& s, Packet& p) {
             // The scale is followed by the four bytes of the colour, so the spoiled half ends 4
             // bytes before the packet's end.
             BulletBoltConstructRPC call(s.bolt, Vector(), 0.0f, 10.0f, 1.0f, 0xffffffffu);
             rig.server->queueRPC(&call, &p);
             spoilHalf(p, 4);
         },
         true, "bad half float"},
        {"a hit by nothing",
         [](GameRig& rig, HostileScene& s, Packet& p) {
             EnemyOnDamageTakenRPC call(s.chicken, nullptr, Vector(0.0f, 0.0f), false);
             rig.server->queueRPC(&call, &p);
         },
         false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChickenRig chickens;
        GameRig& rig = chickens.rig;
        HostileScene scene;
        scene.chicken = chickens.make<Razizor>();
        rig.onServer([&] {
            scene.bolt = createInOrder(new BulletBolt4(), chickens.serverLayer(LAYER_ENEMY_BULLETS), [](BulletBolt4* b) {
                b->construct(0xffffffffu, Vector(0.0f, 50.0f), 0.0f, 0.0f, 0.0f, 1.0f);
            });
        });
        rig.step(3);
        Razizor* twin = rig.twinOnClient(scene.chicken);
        ASSERT_NE(twin, nullptr);
        // Kept from before the packet, because face style 9 must leave this very picture in place.
        Texture* face = twin->faceTexture;

        Packet hostile(PACKET_NETWORK);
        rig.onServer([&] { c.write(rig, scene, hostile); });
        EXPECT_EQ(RolePair::deliver(hostile, rig.client), !c.bMalformed);
        EXPECT_EQ(rig.client->exitReason, c.bMalformed ? NetRole::EXIT_MALFORMED : NetRole::EXIT_NONE);
        if (c.bMalformed) {
            EXPECT_NE(rig.readLog().find(c.reason), std::string::npos) << rig.readLog();
        }
        // The client's chicken keeps a known look and goes on.
        EXPECT_GE(twin->bodyStyle, 0);
        EXPECT_LE(twin->bodyStyle, 2);
        EXPECT_EQ(twin->faceTexture, face);
        rig.step(3);
    }
}

TEST(ChickenMalformed, TakenValuesShowSafely) {
    ChickenRig chickens;
    GameRig& rig = chickens.rig;
    Razizor* chicken = chickens.make<Razizor>();
    rig.step(3);
    Packet calls(PACKET_NETWORK);
    rig.onServer([&] {
        RazizorSetBodySkinRPC frame(chicken, 1, INT_MAX);
        rig.server->queueRPC(&frame, &calls);
        // The hit point 10 units below gives the push a direction; the check at the end takes just
        // its squared length, 8 * 8 = 64.
        EnemyOnDamageTakenRPC hit(chicken, nullptr, Vector(chicken->position.x, chicken->position.y - 10.0f), false);
        rig.server->queueRPC(&hit, &calls);
    });
    // The checks follow without a step in between, as the push would already be shrinking after
    // one.
    ASSERT_TRUE(RolePair::deliver(calls, rig.client));
    Razizor* twin = rig.twinOnClient(chicken);
    // The last of 16 frames, at once.
    EXPECT_EQ(twin->pSkin, twin->bodyTexture->skins[15]);
    // Pushed 8 units, as by anything that is not a bullet.
    const Vector& push = twin->knockBack.value;
    EXPECT_NEAR(push.x * push.x + push.y * push.y, 64.0f, 1e-3f);
}
