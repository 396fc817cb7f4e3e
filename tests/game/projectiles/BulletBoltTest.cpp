// Bolts in a local game: the construct call on every peer, the flight, the
// server's hit test against the players' side and its removal out of sight,
// and the clients' animation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/controller/GameController.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletBolt3.h"
#include "game/projectiles/BulletBolt4.h"
#include "game/projectiles/BulletBolt5.h"
#include "game/projectiles/BulletBoltRPCs.h"
#include "game/enemies/EnemyProbes.h"
#include "game/projectiles/PlayerSideTarget.h"
#include "support/GameRig.h"

namespace {

// Starts a full local game and fires bolts on its server. The tests then step the game and compare
// the server's bolt with its twin on the client, found by the same object.
struct BoltRig {
    GameRig rig{fullGame()};
    BoltRig() { rig.addDataSetStubs(4); }

    OqaBase* boltLayer() const { return GameRig::controllerOf(rig.server)->getLayer(LAYER_ENEMY_BULLETS); }

    // Makes a T on the server, in the enemy bullet layer, with the construct call run through
    // createInOrder. The result is the server's own object. The client's twin can be looked up
    // after a step, and the pointer is good only until the bolt hits or leaves the screen.
    template <class T = BulletBolt4>
    T* fire(uint32_t colour, const Vector& at, float angle, float speed, float scale) {
        // Declared outside the lambda, which fills it in while onServer runs, so that the bolt can
        // be returned afterwards.
        T* bolt = nullptr;
        rig.onServer([&] {
            bolt = createInOrder(new T(), boltLayer(),
                                 [&](T* b) { b->construct(colour, at, 7.0f, angle, speed, scale); });
        });
        return bolt;
    }

    ProbeEnemy* target(const Vector& at, bool bIntangible = false, bool bEnabled = true) {
        return makePlayerSideTarget(rig, at, bIntangible, bEnabled);
    }
};

// The skin a bolt keeps as long as nothing animates it. The tests use it to tell the server's
// bolts from the animated ones on the client.
Skin* debugSkin() { return static_cast<Skin*>(OQA->pResourceManager->find(L"debugGroup:0", true)); }

}  // namespace

TEST(BulletBolt, ConstructedAlikeOnEveryPeerAndFliesStraight) {
    BoltRig bolts;
    // Red 00, green 80 and blue ff all differ, so the exchange is visible: ff0080ff must be stored
    // as ffff8000, with alpha and green unmoved.
    BulletBolt4* bolt = bolts.fire(0xff0080ffu, Vector(10.0f, 20.0f), 0.5f, 128.0f, 0.75f);
    ASSERT_NE(bolt, nullptr);
    // The client learns of the bolt during this step; its twin is looked up after it.
    bolts.rig.step(1);
    BulletBolt4* twin = bolts.rig.twinOnClient(bolt);
    ASSERT_NE(twin, nullptr);
    // Both pointers are cast to the base so that one list can hold them and the same checks run on
    // server and client.
    for (BulletBolt* b : {static_cast<BulletBolt*>(bolt), static_cast<BulletBolt*>(twin)}) {
        EXPECT_EQ(b->playerOwner.get(), nullptr);
        EXPECT_EQ(b->heading, 0.5f);
        EXPECT_FLOAT_EQ(b->headingDir.x, std::cos(0.5f));
        EXPECT_FLOAT_EQ(b->headingDir.y, std::sin(0.5f));
        EXPECT_EQ(b->rotation.z, 0.5f);
        EXPECT_EQ(b->speed, 128.0f);
        EXPECT_EQ(b->uniformScale, 0.75f);
        EXPECT_EQ(b->scale.x, 0.75f);
        EXPECT_EQ(b->scale.y, 0.75f);
        EXPECT_EQ(b->scale.z, 1.0f);
        // Red and blue exchanged for the renderable.
        EXPECT_EQ(b->color, 0xffff8000u);
        EXPECT_EQ(b->animationRate, 4.0f);
        // The 7.0 that fire() hands to construct does not show up here: the bolt lies at depth 0.
        EXPECT_EQ(b->position.z, 0.0f);
    }
    // Every peer flies the same line.
    const Vector start = bolt->position;
    bolts.rig.step(10);
    // Ten frames of 0.02 s at speed 128 make 25.6 units, split by the cosine and sine of the
    // heading. The tolerance covers the rounding of ten float additions.
    EXPECT_NEAR(bolt->position.x - start.x, 10 * 0.02 * 128.0 * std::cos(0.5), 1e-3);
    EXPECT_NEAR(bolt->position.y - start.y, 10 * 0.02 * 128.0 * std::sin(0.5), 1e-3);
    // Exact, unlike the distance above: both peers start from the same values and add the same
    // steps, so even the rounding must agree.
    EXPECT_EQ(twin->position, bolt->position);
    EXPECT_TRUE(bolts.rig.inLockStep());
    // A late joiner gets the bolt in its colour and scale.
    GameClient* late = bolts.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    // This client was not there for the construct call, so colour, speed and scale have to reach
    // it with the copied state.
    BulletBolt4* lateTwin = bolts.rig.twinOnClient(bolt, late);
    ASSERT_NE(lateTwin, nullptr);
    EXPECT_EQ(lateTwin->color, 0xffff8000u);
    EXPECT_EQ(lateTwin->speed, 128.0f);
    EXPECT_EQ(lateTwin->scale.x, 0.75f);
}

TEST(BulletBolt, OnlyClientsAnimateEachFromItsOwnPhase) {
    // The kinds are different types, so each case carries a plain function that fires its own kind
    // and returns it as the base. The lambdas capture nothing, which lets them convert to function
    // pointers.
    struct Case {
        BulletBolt* (*fire)(BoltRig&);
        const wchar_t* frames;
    };
    const Case cases[] = {
        {[](BoltRig& b) -> BulletBolt* { return b.fire<BulletBolt3>(0xff00ff00u, Vector(), 0.0f, 10.0f, 1.0f); },
         L"bulletBolt3"},
        {[](BoltRig& b) -> BulletBolt* { return b.fire<BulletBolt4>(0xffff00ffu, Vector(), 0.0f, 10.0f, 1.0f); },
         L"bulletBolt4"},
        {[](BoltRig& b) -> BulletBolt* { return b.fire<BulletBolt5>(0xff80ffffu, Vector(), 0.0f, 10.0f, 1.0f); },
         L"bulletBolt5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.frames));
        BoltRig bolts;
        BulletBolt* bolt = c.fire(bolts);
        bolts.rig.step(1);
        BulletBolt* twin = bolts.rig.twinOnClient(bolt);
        ASSERT_NE(twin, nullptr);
        Texture* frames = dynamic_cast<Texture*>(OQA->pResourceManager->find(c.frames, true));
        // Server and client share the resources, so the server's bolt has the frames as well. It
        // just does not step through them, as the debug skin below shows.
        EXPECT_EQ(bolt->frames, frames);
        EXPECT_EQ(bolt->pSkin, debugSkin());
        // A step moves the phase by 4 * 0.02 = 0.08, so twenty steps cover 1.6 cycles and the wrap
        // back to the first frame is included.
        for (int i = 0; i < 20; ++i) {
            bolts.rig.step(1);
            // Four frames, four cycles a second: the frame of the phase.
            const int shown = static_cast<int>(4.0f * twin->animationPhase);
            // The product is cut to a whole number: phase 0.6 gives 2.4 and so skin 2. A phase
            // that reached 1 would index past the four skins.
            EXPECT_EQ(twin->pSkin, frames->skins[static_cast<size_t>(shown)]);
            EXPECT_EQ(bolt->pSkin, debugSkin());
        }
    }
}

TEST(BulletBolt, HitsTheFirstTouchedLiveCircleOnly) {
    // What sets the first circle apart. The second is plain in each case, so a passed first circle
    // shows up as a hit on the second.
    enum Target { PLAIN, INTANGIBLE, DISABLED, OFF_SCREEN };
    struct Case {
        const char* name;
        Target first;
        float scale;
        // How far beside the circles the bolt passes.
        float offset;
        int firstHits;
        int secondHits;
    };
    // The offsets lie half a unit either side of the reach. At scale 2 it is 10 + 8 * 2 = 26, so
    // 25.5 hits and 26.5 misses; at scale 0.75 it is 16, tried with 15.5 and 16.5.
    const Case cases[] = {
        {"of two, the first in list order", PLAIN, 1.0f, 0.0f, 1, 0},
        {"an intangible owner is passed", INTANGIBLE, 1.0f, 0.0f, 0, 1},
        {"a disabled circle is passed", DISABLED, 1.0f, 0.0f, 0, 1},
        {"an off-screen circle is passed", OFF_SCREEN, 1.0f, 0.0f, 0, 1},
        // Radius 10 plus 8 times the scale.
        {"scale 2 within 26", PLAIN, 2.0f, 25.5f, 1, 0},
        {"scale 2 not at 27", PLAIN, 2.0f, 26.5f, 0, 0},
        {"scale 0.75 within 16", PLAIN, 0.75f, 15.5f, 1, 0},
        {"scale 0.75 not at 17", PLAIN, 0.75f, 16.5f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoltRig bolts;
        const Vector firstAt = c.first == OFF_SCREEN ? Vector(0.0f, -100000.0f) : Vector(0.0f, 0.0f);
        // Made before the second target, which puts it earlier in the list. With both at the same
        // place, that order alone decides who is hit.
        ProbeEnemy* first = bolts.target(firstAt, c.first == INTANGIBLE, c.first != DISABLED);
        ProbeEnemy* second = bolts.target(Vector(0.0f, 0.0f));
        bolts.rig.step(2);
        // Along x through the targets, 4 units a frame.
        BulletBolt4* bolt = bolts.fire(0xffff00ffu, Vector(-60.0f, c.offset), 0.0f, 200.0f, c.scale);
        // Taken before stepping, because a hit destroys the bolt and leaves the pointer dangling.
        // From here on the bolt is looked up by its UID.
        const int32_t uid = bolt->objectUID;
        // Sixty frames of 4 units carry a bolt that hits nothing from -60 to 180, well past the
        // circles, so a count of 0 is a real miss and not a bolt still on its way.
        bolts.rig.step(60);
        EXPECT_EQ(first->damageCalls, c.firstHits);
        EXPECT_EQ(second->damageCalls, c.secondHits);
        // Read on the client, so the damage dealt by the server must have travelled: 100 points
        // less one for a hit.
        EXPECT_EQ(bolts.rig.twinOnClient(second)->hitPoints, 100 - c.secondHits);
        // A hit ends the bolt on every peer.
        if (c.firstHits + c.secondHits > 0) {
            // Checked just for the cases with a hit. A bolt that missed may still be flying after
            // the sixty frames.
            EXPECT_EQ(bolts.rig.server->lookupObject(uid), nullptr);
            EXPECT_EQ(bolts.rig.client->lookupObject(uid), nullptr);
        }
    }
}

TEST(BulletBolt, GoneOnEveryPeerOnceOutOfSight) {
    BoltRig bolts;
    BulletBolt4* bolt = bolts.fire(0xffff00ffu, Vector(0.0f, 0.0f), 0.0f, 500.0f, 1.0f);
    // Kept for the lookups at the end, when the bolt itself is gone.
    const int32_t uid = bolt->objectUID;
    bolts.rig.step(2);
    // Shows that the client had the bolt, so its absence later is a removal and not a bolt that
    // never arrived.
    ASSERT_NE(bolts.rig.client->lookupObject(uid), nullptr);
    // The right edge of the view as the server's controller sees it. With an edge at 400 the bolt
    // gets 40 frames to reach it and 20 more, another 200 units, to clear it.
    const float right = GameRig::controllerOf(bolts.rig.server)->getView().getVisibleRect()[2];
    // 10 units a frame to the visible edge, then past its own size.
    bolts.rig.step(static_cast<int>(right / 10.0f) + 20);
    EXPECT_EQ(bolts.rig.server->lookupObject(uid), nullptr);
    EXPECT_EQ(bolts.rig.client->lookupObject(uid), nullptr);
}

TEST(BulletBolt, RecordCarriesFloatsThenTheColour) {
    EXPECT_EQ(BulletBoltConstructRPC::classRecord.classID, hashClassName(L"RPC_BulletBolt_construct"));
    struct Case {
        RuntimeClass* record;
        const wchar_t* name;
    };
    const Case cases[] = {
        {&BulletBolt::classRecord, L"BulletBolt"},
        {&BulletBolt3::classRecord, L"BulletBolt3"},
        {&BulletBolt4::classRecord, L"BulletBolt4"},
        {&BulletBolt5::classRecord, L"BulletBolt5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.record->classID, hashClassName(c.name));
        // Peers create objects from a class ID, which takes a factory in the record, for the base
        // class as well.
        EXPECT_NE(c.record->factory, nullptr);
    }
    BoltRig bolts;
    // Speed 0 keeps the bolt in place while the packet is examined.
    BulletBolt4* bolt = bolts.fire(0xffffffffu, Vector(0.0f, 50.0f), 0.0f, 0.0f, 1.0f);
    bolts.rig.step(1);
    Packet packet(PACKET_NETWORK);
    bolts.rig.onServer([&] {
        // Four different bytes make the order visible. They come out lowest first and unexchanged,
        // so swapping red and blue is not part of the record.
        BulletBoltConstructRPC call(bolt, Vector(1.0f, 2.0f), 0.5f, 64.0f, 2.0f, 0x11223344u);
        bolts.rig.server->queueRPC(&call, &packet);
    });
    // The call ends with the four raw bytes of the colour.
    const int used = packet.usedLength();
    // An assertion that stops the test, since the indexes below count back from the end of the
    // packet.
    ASSERT_GE(used, 14);
    EXPECT_EQ(packet.buffer[used - 4], 0x44);
    EXPECT_EQ(packet.buffer[used - 3], 0x33);
    EXPECT_EQ(packet.buffer[used - 2], 0x22);
    EXPECT_EQ(packet.buffer[used - 1], 0x11);
}
