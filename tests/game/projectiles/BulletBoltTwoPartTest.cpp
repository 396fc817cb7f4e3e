// Two-layer bolts: the colours on every peer and on a late joiner, the front
// layer following the bolt and animating at its phase through its own frame
// count, the records, the hit test, and what a server may spawn bare.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/EnemyProbes.h"
#include "game/framework/CreateInOrder.h"
#include "game/projectiles/BulletBolt1.h"
#include "game/projectiles/BulletBolt2.h"
#include "game/projectiles/BulletBolt5.h"
#include "game/projectiles/BulletBoltTwoPart.h"
#include "game/projectiles/BulletBoltTwoPartRPCs.h"
#include "game/projectiles/PlayerSideTarget.h"
#include "game/session/GameClient.h"
#include "support/GameRig.h"
#include "support/ShipPictures.h"

namespace {

// The two-layer counterpart of the bolt rig: a full local game whose bolts take a back and a front
// colour. The bullet kinds tested here are fired on the server and compared with their twins on
// the client and on a late joiner.
struct TwoPartRig {
    GameRig rig{fullGame()};
    // The front of the saucer's bolt has 3 frames, every other picture 4.
    TwoPartRig() {
        // The odd count is there to tell the layers apart. With four frames in both, a front layer
        // that used the back's frame count would still show the right picture.
        addFrameTexture(*rig.resources, rig.shipPictures, L"bulletBolt1Front", 3);
        rig.addDataSetStubs(4);
    }

    OqaBase* layer() const { return GameRig::controllerOf(rig.server)->getLayer(LAYER_ENEMY_BULLETS); }

    // Back colour first, then front. As both are plain integers, swapping them compiles without a
    // word. The result is the server's bolt; the client needs a step before it has a twin.
    template <class T = BulletBolt1>
    T* fire(uint32_t back, uint32_t frontColour, const Vector& at, float angle, float speed, float scale) {
        T* bolt = nullptr;
        rig.onServer([&] {
            bolt = createInOrder(new T(), layer(), [&](T* b) {
                b->construct(back, frontColour, at, 3.0f, angle, speed, scale);
            });
        });
        return bolt;
    }
};

// What the back layer shows where nothing has animated it, on the server or on a bolt without
// frames.
Skin* twoPartDebugSkin() { return static_cast<Skin*>(OQA->pResourceManager->find(L"debugGroup:0", true)); }
// Gives null when the resource found under the name is not a texture, so the size checks in the
// tests would fail on a wrong name.
Texture* twoPartTexture(const wchar_t* name) { return dynamic_cast<Texture*>(OQA->pResourceManager->find(name, true)); }

}  // namespace

TEST(BulletBoltTwoPart, ColoursStoredRedBlueExchangedOnEveryPeer) {
    TwoPartRig bolts;
    // The back colour has red and blue both 00, so the exchange leaves it as it is. The front
    // shows it: ff80ff00 becomes ff00ff80.
    BulletBolt1* saucer = bolts.fire(0x80008000u, 0xff80ff00u, Vector(-100.0f, 0.0f), 0.25f, 64.0f, 1.0f);
    BulletBolt* sphere = nullptr;
    BulletBolt* jelly = nullptr;
    bolts.rig.onServer([&] {
        // Single-layer bolts go through the same exchange: ff80ffff becomes ffffff80, and the pure
        // red of the next bolt becomes pure blue, ff0000ff.
        sphere = createInOrder(new BulletBolt5(), bolts.layer(), [](BulletBolt5* b) {
            b->construct(0xff80ffffu, Vector(0.0f, 50.0f), 0.0f, 1.0f, 32.0f, 1.0f);
        });
        jelly = createInOrder(new BulletBolt5(), bolts.layer(), [](BulletBolt5* b) {
            b->construct(0xffff0000u, Vector(0.0f, -50.0f), 0.0f, -1.0f, 32.0f, 1.0f);
        });
    });
    // Gives the first client its copies. Nothing is compared until the late joiner is in as well.
    bolts.rig.step(1);
    // The late joiner gets them by state copy.
    GameClient* late = bolts.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    // Three roles of two types, cast to their common base so that one loop can put the same
    // questions to server, client and late joiner.
    for (NetRole* role : {static_cast<NetRole*>(bolts.rig.server), static_cast<NetRole*>(bolts.rig.client),
                          static_cast<NetRole*>(late)}) {
        // Looked up by UID in each role; for the server this finds the fired bolt itself.
        auto* s = GameRig::twin<BulletBolt1>(role, saucer->objectUID);
        auto* p = GameRig::twin<BulletBolt5>(role, sphere->objectUID);
        auto* j = GameRig::twin<BulletBolt5>(role, jelly->objectUID);
        // Stops here if a twin is missing, before the checks below dereference it.
        ASSERT_TRUE(s && p && j);
        EXPECT_EQ(s->front.color, 0xff00ff80u);
        EXPECT_EQ(s->color, 0x80008000u);
        EXPECT_EQ(p->color, 0xffffff80u);
        EXPECT_EQ(j->color, 0xff0000ffu);
        EXPECT_EQ(s->speed, 64.0f);
        EXPECT_EQ(s->heading, 0.25f);
    }
    // Two seconds on: the same UIDs and bit-identical places on the peers
    // that saw the construct call; the late joiner's copy (its state in
    // halves) flies alongside.
    bolts.rig.step(100);
    EXPECT_TRUE(GameRig::sameTrees(*bolts.rig.server, *bolts.rig.client));
    // The third argument relaxes the comparison for the late joiner, whose places are rounded.
    // They are checked with a tolerance below instead.
    EXPECT_TRUE(GameRig::sameTrees(*bolts.rig.server, *late, false));
    const Vector lateAt = GameRig::twin<BulletBolt1>(late, saucer->objectUID)->position;
    // The bolt flew about 128 units in these two seconds, so 0.1 allows for the rounded start and
    // heading but not for a missed frame, which is 1.28 units.
    EXPECT_NEAR(lateAt.x, saucer->position.x, 0.1f);
    EXPECT_NEAR(lateAt.y, saucer->position.y, 0.1f);
}

TEST(BulletBoltTwoPart, FrontFollowsAndBothLayersCycleFourTimesASecond) {
    struct Case {
        const char* name;
        // Fires the kind of the case and returns it as the two-part base, which is where both
        // layers can be read.
        std::function<BulletBoltTwoPart*(TwoPartRig&)> fire;
        const wchar_t* back;
        const wchar_t* front;
        size_t frontFrames;
    };
    const Case cases[] = {
        {"saucer", [](TwoPartRig& r) -> BulletBoltTwoPart* {
             return r.fire<BulletBolt1>(0x80008000u, 0xff80ff00u, Vector(0.0f, 0.0f), 0.5f, 10.0f, 1.5f);
         }, L"bulletBolt1Back", L"bulletBolt1Front", 3},
        {"unfired kind", [](TwoPartRig& r) -> BulletBoltTwoPart* {
             return r.fire<BulletBolt2>(0xffffffffu, 0xffffffffu, Vector(0.0f, 0.0f), -0.5f, 10.0f, 1.0f);
         }, L"bulletBolt2Back", L"bulletBolt2Front", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoPartRig bolts;
        BulletBoltTwoPart* bolt = c.fire(bolts);
        bolts.rig.step(1);
        BulletBoltTwoPart* twin = bolts.rig.twinOnClient(bolt);
        ASSERT_NE(twin, nullptr);
        Texture* back = twoPartTexture(c.back);
        Texture* front = twoPartTexture(c.front);
        // The frames are indexed by phase further down, so wrong counts must end the test here and
        // not read past a vector.
        ASSERT_EQ(back->skins.size(), 4u);
        ASSERT_EQ(front->skins.size(), c.frontFrames);
        EXPECT_EQ(twin->frames, back);
        EXPECT_EQ(twin->frontFrames, front);
        EXPECT_EQ(twin->animationRate, 4.0f);
        // Taken from the twin and not assumed to be 0, because a bolt may start anywhere in its
        // cycle. From here the expected phase is carried along independently.
        float phase = twin->animationPhase;
        // Thirty steps of 0.08 are 2.4 cycles, so the phase wraps at least twice, for example from
        // 0.96 to 0.04.
        for (int i = 0; i < 30; ++i) {
            bolts.rig.step(1);
            // 0.02 s at 4 cycles a second.
            phase = std::fmod(phase + 0.08f, 1.0f);
            EXPECT_NEAR(twin->animationPhase, phase, 1e-4);
            // One phase drives both layers, each through its own count. At 0.5 the back shows 4 *
            // 0.5 = frame 2, while the front shows 3 * 0.5 = 1.5, cut to frame 1.
            const auto at = [&](size_t n) { return static_cast<size_t>(static_cast<float>(n) * twin->animationPhase); };
            EXPECT_EQ(twin->pSkin, back->skins[at(4)]);
            EXPECT_EQ(twin->front.pSkin, front->skins[at(c.frontFrames)]);
            // The front's origin on the back skin's anchor, in the bolt's frame.
            EXPECT_EQ(twin->front.position, twin->pSkin->origin);
            // Compared byte by byte: the front must carry this frame's matrix of the bolt itself.
            // A matrix from the frame before would differ, since the bolt moves at each step.
            EXPECT_EQ(std::memcmp(twin->front.postXform.m, twin->Xform.m, sizeof(twin->Xform.m)), 0);
            // The server never animates.
            EXPECT_EQ(bolt->pSkin, twoPartDebugSkin());
            // The front layer has no debug skin to fall back on, so on the server it stays without
            // a skin.
            EXPECT_EQ(bolt->front.pSkin, nullptr);
        }
    }
}

TEST(BulletBoltTwoPart, HitsOnlyTheFirstCircleInListOrder) {
    struct Case {
        const char* name;
        float scale;
        float offset;
        int firstHits;
        int secondHits;
    };
    // Radius 10 plus 8 times the scale.
    const Case cases[] = {
        {"both touched, the first hit", 1.0f, 0.0f, 1, 0},
        {"scale 2 within 26", 2.0f, 25.5f, 1, 0},
        {"scale 2 not at 27", 2.0f, 26.5f, 0, 0},
        {"scale 0.75 within 16", 0.75f, 15.5f, 1, 0},
        {"scale 0.75 not at 17", 0.75f, 16.5f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoPartRig bolts;
        ProbeEnemy* first = makePlayerSideTarget(bolts.rig, Vector(0.0f, 0.0f));
        // On the very spot of the first target, so distance cannot decide between them and the
        // order of creation does.
        ProbeEnemy* second = makePlayerSideTarget(bolts.rig, Vector(0.0f, 0.0f));
        bolts.rig.step(2);
        // Flies along x at 4 units a frame, with c.offset as its distance from both centres. The
        // reach is the same as for single-layer bolts, 26 at scale 2 and 16 at 0.75.
        bolts.fire(0x80008000u, 0xff80ff00u, Vector(-60.0f, c.offset), 0.0f, 200.0f, c.scale);
        // Enough for 240 units, from -60 to 180, so a miss is known to be one when the counts are
        // read.
        bolts.rig.step(60);
        EXPECT_EQ(first->damageCalls, c.firstHits);
        EXPECT_EQ(second->damageCalls, c.secondHits);
    }
}

TEST(BulletBoltTwoPart, RecordsAndTheirColourBytes) {
    EXPECT_EQ(BulletBoltTwoPartConstructRPC::classRecord.classID, hashClassName(L"RPC_BulletBoltTwoPart_construct"));
    struct Case {
        RuntimeClass* record;
        const wchar_t* name;
    };
    const Case cases[] = {
        {&BulletBoltTwoPart::classRecord, L"BulletBoltTwoPart"},
        {&BulletBolt1::classRecord, L"BulletBolt1"},
        {&BulletBolt2::classRecord, L"BulletBolt2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.record->classID, hashClassName(c.name));
        EXPECT_NE(c.record->factory, nullptr);
    }
    TwoPartRig bolts;
    // Its own colours do not matter here. The record below is built by hand and needs a live bolt
    // to refer to.
    BulletBolt1* bolt = bolts.fire(0xffffffffu, 0xffffffffu, Vector(0.0f, 50.0f), 0.0f, 0.0f, 1.0f);
    bolts.rig.step(1);
    Packet packet(PACKET_NETWORK);
    bolts.rig.onServer([&] {
        // All eight colour bytes differ, so exchanged colours or a reversed byte order would both
        // show.
        BulletBoltTwoPartConstructRPC call(bolt, Vector(1.0f, 2.0f), 0.5f, 64.0f, 2.0f, 0x11223344u, 0x55667788u);
        bolts.rig.server->queueRPC(&call, &packet);
    });
    // The floats, then the back colour's and the front colour's raw bytes.
    const int used = packet.usedLength();
    // Four more than the 14 asked of the single-colour record, for the second colour. It also
    // keeps the indexes below from going negative.
    ASSERT_GE(used, 18);
    const uint8_t tail[8] = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55};
    // The last eight bytes, back colour first, each with its lowest byte first. The index is
    // printed to show which one is wrong.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(packet.buffer[used - 8 + i], tail[i]) << i;
}

// A server may spawn any bolt bare by class ID, even the bases without
// frames and with colour bytes 0: the client copies, ticks and draws them,
// keeps the debug skin where there are no frames, and stays in the game.
TEST(BulletBoltTwoPart, HostileServerSpawnsBareBolts) {
    using Make = std::function<BulletBolt*()>;
    // Bases and finished kinds mixed. The bases have no frames, which is the case a client has to
    // get through without a picture.
    const Make makes[] = {
        [] { return new BulletBolt(); }, [] { return new BulletBoltTwoPart(); }, [] { return new BulletBolt1(); },
        [] { return new BulletBolt2(); }, [] { return new BulletBolt5(); },
    };
    TwoPartRig bolts;
    std::vector<BulletBolt*> bare;
    for (const Make& make : makes)
        bolts.rig.onServer([&] {
            BulletBolt* b = make();
            b->color = 0;
            // The empty callback makes no construct call, so the client has nothing to go by but
            // the class ID and the copied state.
            bare.push_back(createInOrder(b, bolts.layer(), [](BulletBolt*) {}));
        });
    bolts.rig.step(3);
    for (BulletBolt* b : bare) {
        BulletBolt* twin = bolts.rig.twinOnClient(b);
        ASSERT_NE(twin, nullptr);
        // The client must make the same class, not a common base, or the later state copies would
        // not fit.
        EXPECT_EQ(twin->getRuntimeClass(), b->getRuntimeClass());
        if (!twin->frames) {
            EXPECT_EQ(twin->pSkin, twoPartDebugSkin());
        }
        // Drawn by hand, inside the client's context, right after the skins were checked. There is
        // no result to compare; getting through it is the test.
        bolts.rig.onClient([&] { twin->render(); });
    }
    bolts.rig.step(30);
    // After another thirty steps of ticking the bare bolts, the client must still have no reason
    // to leave.
    EXPECT_EQ(bolts.rig.client->exitReason, NetRole::EXIT_NONE);
}
