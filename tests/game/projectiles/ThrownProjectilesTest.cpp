// The thrown enemy projectiles in a local game: the energy ball's reach and
// its hits on every tick of an overlap, the pollen seed's shared sway, sink
// and late hit, the knife's blade, the torpedo's propeller and bubbles, the
// records, and what a server may spawn bare.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "game/program/GameGlobal.h"
#include "app/GodCoronaSkin.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/effects/AirBubble.h"
#include "game/effects/SunGlow.h"
#include "game/enemies/EnemyProbes.h"
#include "game/framework/CreateInOrder.h"
#include "game/projectiles/BulletDroppings.h"
#include "game/projectiles/BulletEnergyBall.h"
#include "game/projectiles/BulletEnergyBallRPCs.h"
#include "game/projectiles/BulletPollen.h"
#include "game/projectiles/BulletPollenRPCs.h"
#include "game/projectiles/BulletRamboKnife.h"
#include "game/projectiles/BulletRamboKnifeRPCs.h"
#include "game/projectiles/BulletTorpedo.h"
#include "game/projectiles/BulletTorpedoRPCs.h"
#include "game/projectiles/PlayerSideTarget.h"
#include "game/session/GameClient.h"
#include "support/GameRig.h"
#include "support/ShipPictures.h"

namespace {

// Plays a full local game with a server and a client at 0.02 s a step, so a speed of 200 is 4
// units a step. The rig first adds the pictures and data set stubs, then makes each projectile on
// the server, where its construct call runs inside createInOrder. Tests step the game and compare
// the server's object with its twin on the client, or count damage calls on a probe target.
// Targets are given two steps to settle before anything is fired at them. The returned pointers
// belong to the server's objects, so tests that expect a deletion keep the UID.
struct ThrownRig {
    GameRig rig{fullGame()};
    // The frame count decides what the torpedo can show: with four, the last is the hull and three
    // are left for the propeller; with one, there is only the hull.
    explicit ThrownRig(int torpedoFrames = 4) {
        addFrameTexture(*rig.resources, rig.shipPictures, L"torpedo", torpedoFrames);
        // The knife is the fifth limb.
        addFrameTexture(*rig.resources, rig.shipPictures, L"specialForcesLimbs", 5);
        rig.addDataSetStubs(4);
    }

    OqaBase* layer(NetRole* role, PlayLayer which = LAYER_ENEMY_BULLETS) const {
        return GameRig::controllerOf(role)->getLayer(static_cast<PlayLayer>(which));
    }

    // Made on the server inside the construct call, as the firers do.
    template <class T, class Construct>
    T* make(Construct construct) {
        // Filled in by the lambda, which onServer has finished running by the time this returns.
        T* made = nullptr;
        rig.onServer([&] { made = createInOrder(new T(), layer(rig.server), construct); });
        return made;
    }
    BulletEnergyBall* ball(const Vector& at, float angle, float speed, float scale) {
        // The colour is fixed with unequal red and blue on purpose of the check below: 0xff0080ff
        // goes in and 0xffff8000 comes out, with those two bytes swapped.
        return make<BulletEnergyBall>([&](BulletEnergyBall* b) { b->construct(0xff0080ffu, at, 0.0f, angle, speed, scale); });
    }
    // Unlike the others it takes a distance, not a speed: the seed heads for an end point that far
    // along the angle.
    BulletPollen* pollen(const Vector& at, float angle, float distance) {
        return make<BulletPollen>([&](BulletPollen* p) { p->construct(at, 0.0f, angle, distance); });
    }
    BulletRamboKnife* knife(const Vector& at, float angle, float speed) {
        return make<BulletRamboKnife>([&](BulletRamboKnife* k) { k->construct(at, 0.0f, angle, speed); });
    }
    BulletDroppings* droppings(const Vector& at, float angle, float speed, float scale) {
        return make<BulletDroppings>([&](BulletDroppings* d) { d->construct(at, 0.0f, angle, speed, scale); });
    }
    BulletTorpedo* torpedo(const Vector& at, float angle, float speed) {
        return make<BulletTorpedo>([&](BulletTorpedo* t) { t->construct(at, 0.0f, angle, speed); });
    }

    // Counts what the client's layer holds at this moment, not how many bubbles were ever made, so
    // the caller compares it frame by frame.
    int bubblesOnClient() const {
        int n = 0;
        for (BasicLink* l = layer(rig.client, LAYER_EFFECTS_BACK)->firstChild; l; l = l->next)
            n += dynamic_cast<AirBubble*>(static_cast<OqaBase*>(l)) ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST(ThrownProjectiles, EnergyBallAlikeOnEveryPeerAndReachScalesWithIt) {
    {
        ThrownRig thrown;
        BulletEnergyBall* ball = thrown.ball(Vector(-100.0f, 20.0f), 0.25f, 50.0f, 2.0f);
        thrown.rig.step(1);
        BulletEnergyBall* twin = thrown.rig.twinOnClient(ball);
        ASSERT_NE(twin, nullptr);
        // The same checks run on both peers, so a value that was set on the server but never
        // reached the client would show here.
        for (BulletEnergyBall* b : {ball, twin}) {
            EXPECT_EQ(b->color, 0xffff8000u);
            EXPECT_EQ(b->scale.x, 2.0f);
            // This is what lets the ball fly on through a target and hit it again on later ticks.
            EXPECT_FALSE(b->bDiesOnHit);
            ASSERT_NE(b->glow, nullptr);
            EXPECT_EQ(b->glow->corona.color, 0xff00c0ffu);
        }
        // Two seconds of flight, long enough for any drift between the peers to show.
        thrown.rig.step(100);
        EXPECT_TRUE(thrown.rig.inLockStep());
    }
    struct Case {
        const char* name;
        float scale;
        float offset;
        bool bHits;
    };
    // Radius 10 plus 50 times the scale.
    const Case cases[] = {
        {"scale 4 within 210", 4.0f, 209.0f, true},
        {"scale 4 not at 211", 4.0f, 211.0f, false},
        {"scale 0.35 within 27.5", 0.35f, 27.0f, true},
        {"scale 0.35 not at 28", 0.35f, 28.0f, false},
    };
    // The reach works out as 10 + 50 * 4 = 210 and 10 + 50 * 0.35 = 27.5, and the offsets lie just
    // inside and just outside it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThrownRig thrown;
        ProbeEnemy* target = makePlayerSideTarget(thrown.rig, Vector(0.0f, 0.0f));
        thrown.rig.step(2);
        // Along x past the target, 4 units a frame.
        thrown.ball(Vector(-300.0f, c.offset), 0.0f, 200.0f, c.scale);
        // The ball covers 600 units, from x = -300 to 300. It is level with the target at step 75,
        // where the distance between them is exactly the offset.
        thrown.rig.step(150);
        // Only whether it hit is compared, because a ball hits on each tick of the overlap and the
        // count depends on how long that lasts.
        EXPECT_EQ(target->damageCalls > 0, c.bHits) << target->damageCalls;
    }
}

// Droppings and the torpedo reach 8 units past a circle's radius (10 here),
// the droppings' whatever their scale; either dies with its hit.
TEST(ThrownProjectiles, DroppingsAndTorpedoReachEightPastTheCircle) {
    struct Case {
        const char* name;
        bool bTorpedo;
        float scale;
        float offset;
        bool bHits;
    };
    // The limit is 10 + 8 = 18. If the reach grew with the scale, the large droppings would reach
    // 10 + 16 = 26 and hit at 18.5.
    const Case cases[] = {
        {"droppings within 18", false, 1.0f, 17.5f, true},
        {"droppings not at 18.5", false, 1.0f, 18.5f, false},
        {"large droppings not at 18.5", false, 2.0f, 18.5f, false},
        {"torpedo within 18", true, 1.0f, 17.5f, true},
        {"torpedo not at 18.5", true, 1.0f, 18.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThrownRig thrown;
        ProbeEnemy* target = makePlayerSideTarget(thrown.rig, Vector(0.0f, 0.0f));
        thrown.rig.step(2);
        // Along x past the target, 4 units a frame.
        const Vector from(-300.0f, c.offset);
        // Both are held as Bullet so that the rest of the case is shared; the torpedo has no scale
        // and ignores that column.
        Bullet* shot = c.bTorpedo ? static_cast<Bullet*>(thrown.torpedo(from, 0.0f, 200.0f))
                                  : static_cast<Bullet*>(thrown.droppings(from, 0.0f, 200.0f, c.scale));
        // Taken now because a hit deletes the shot.
        const int32_t uid = shot->objectUID;
        thrown.rig.step(150);
        // Exactly one, although the path would overlap the circle for several steps: the shot ends
        // with its first hit.
        EXPECT_EQ(target->damageCalls, c.bHits ? 1 : 0);
        if (c.bHits) {
            EXPECT_EQ(thrown.rig.server->lookupObject(uid), nullptr);
        }
    }
}

TEST(ThrownProjectiles, EnergyBallHitsOnEveryTickOfAnOverlapAndFliesOn) {
    ThrownRig thrown;
    ProbeEnemy* target = makePlayerSideTarget(thrown.rig, Vector(0.0f, 0.0f));
    thrown.rig.step(2);
    // Placed on the target with no speed, so the overlap never ends.
    BulletEnergyBall* ball = thrown.ball(Vector(0.0f, 0.0f), 0.0f, 0.0f, 1.0f);
    const int32_t uid = ball->objectUID;
    thrown.rig.step(1);
    // How many hits the first step brings is left open; only the steps after it are counted
    // exactly.
    const int before = target->damageCalls;
    EXPECT_GE(before, 1);
    thrown.rig.step(10);
    EXPECT_EQ(target->damageCalls, before + 10);
    // Each hit costs one of the target's 100 hit points, and the client's copy has lost the same
    // number.
    EXPECT_EQ(thrown.rig.twinOnClient(target)->hitPoints, 100 - target->damageCalls);
    EXPECT_NE(thrown.rig.server->lookupObject(uid), nullptr);
    EXPECT_NE(thrown.rig.client->lookupObject(uid), nullptr);
}

TEST(ThrownProjectiles, EnergyBallCoronaRipplesSixteenTimesAsFast) {
    ThrownRig thrown;
    BulletEnergyBall* ball = nullptr;
    thrown.rig.onClient([&] { ball = new BulletEnergyBall(); });
    // The ball is not put on a layer, so the test owns it. Declared after the rig, it is destroyed
    // before the rig is.
    std::unique_ptr<BulletEnergyBall> owned(ball);
    SunGlow fast(0xffffffffu, L"godcorona2:0", 0xff00c0ffu, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    SunGlow plain(0xffffffffu, L"godcorona2:0", 0xff00c0ffu, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    // The ball gets time 0.75 and step 0.02. Sixteen times these are 12 and 0.32, which the fast
    // reference glow is given directly.
    thrown.rig.onClient([&] { ball->tick(0.75, 0.02); });
    fast.tick(12.0, 0.32);
    plain.tick(0.75, 0.02);
    // Compares the corona vertices byte for byte. The counts are compared first, so memcmp does
    // not run past the shorter buffer.
    auto same = [](SunGlow& a, SunGlow& b) {
        const VertexBuffer& va = a.corona.getCoronaSkin()->vertexBuffer;
        const VertexBuffer& vb = b.corona.getCoronaSkin()->vertexBuffer;
        return va.vertexCount == vb.vertexCount &&
               std::memcmp(va.data, vb.data, sizeof(*va.data) * static_cast<size_t>(va.vertexCount)) == 0;
    };
    EXPECT_TRUE(same(*ball->glow, fast));
    // Shows that the comparison can tell two speeds apart; otherwise the match above would prove
    // nothing.
    EXPECT_FALSE(same(*ball->glow, plain));
}

TEST(ThrownProjectiles, PollenSwaysAlikeSinksAndGrows) {
    ThrownRig thrown;
    BulletPollen* seed = thrown.pollen(Vector(0.0f, 150.0f), 0.0f, 100.0f);
    thrown.rig.step(1);
    BulletPollen* twin = thrown.rig.twinOnClient(seed);
    ASSERT_NE(twin, nullptr);
    for (BulletPollen* p : {seed, twin}) {
        EXPECT_EQ(p->growTime, 1.0);
        // The frequency differs from seed to seed within 2 to 4, so only its range can be checked
        // here. What matters is that both peers hold the same value.
        EXPECT_GE(p->swayFrequency, 2.0);
        EXPECT_LT(p->swayFrequency, 4.0);
        // The end point is the start plus 100 along angle 0; sink and sway are not part of it.
        EXPECT_EQ(p->endPoint.x, 100.0f);
        EXPECT_EQ(p->endPoint.y, 150.0f);
        EXPECT_EQ(p->collisionSensitivity, 0.25f);
    }
    EXPECT_EQ(twin->swayFrequency, seed->swayFrequency);
    EXPECT_EQ(twin->swayPhase, seed->swayPhase);
    // Half-grown at half a second.
    thrown.rig.step(24);
    EXPECT_NEAR(seed->age, 0.5, 1e-9);
    EXPECT_NEAR(seed->scale.x, 0.5f, 1e-6);
    // The seed sinks 64 units a second, so 32 by now.
    EXPECT_NEAR(seed->position.y, 150.0 - 32.0, 1e-3);
    // At half time it has covered 75 of its 100 units, so it slows towards the end point, as 1 -
    // (1 - 0.5)^2 = 0.75 would give. The sway is half its full 16 because the seed is half grown.
    EXPECT_NEAR(seed->position.x, 75.0 + 8.0 * std::cos(seed->swayFrequency * 0.5 + seed->swayPhase), 1e-3);
    // At its end point after a second, less its sink, plus its full sway.
    thrown.rig.step(25);
    EXPECT_NEAR(seed->age, 1.0, 1e-9);
    EXPECT_NEAR(seed->scale.x, 1.0f, 1e-6);
    EXPECT_NEAR(seed->position.y, 150.0 - 64.0, 1e-3);
    EXPECT_NEAR(seed->position.x, 100.0 + 16.0 * std::cos(seed->swayFrequency + seed->swayPhase), 1e-3);
    // Two seconds: bit-identical on both peers.
    thrown.rig.step(50);
    EXPECT_TRUE(thrown.rig.inLockStep());
    // Having reached its end point at one second, it goes on sinking at the same rate: 2 * 64 =
    // 128.
    EXPECT_NEAR(seed->position.y, 150.0 - 128.0, 1e-3);
}

TEST(ThrownProjectiles, PollenHitsOnlyOnceGrown) {
    ThrownRig thrown;
    // A circle under the seed's whole flight.
    ProbeEnemy* target = makePlayerSideTarget(thrown.rig, Vector(0.0f, 60.0f), false, true, 150.0f);
    thrown.rig.step(2);
    // With a distance of 0 it only sinks and sways, so it stays well inside the large circle.
    BulletPollen* seed = thrown.pollen(Vector(0.0f, 100.0f), 0.0f, 0.0f);
    const int32_t uid = seed->objectUID;
    // 0.98 s of age: over the circle all along, no hit yet.
    for (int i = 0; i < 49; ++i) {
        // One step at a time, so that a hit too early is reported with its step.
        thrown.rig.step(1);
        EXPECT_EQ(target->damageCalls, 0) << i;
    }
    ASSERT_NE(thrown.rig.server->lookupObject(uid), nullptr);
    EXPECT_NEAR(seed->age, 0.98, 1e-9);
    // The first server tick past one second of age (the 50th or, by rounding, the 51st) hits.
    thrown.rig.step(2);
    EXPECT_EQ(target->damageCalls, 1);
    // Two more steps show that there is no second hit and let the deletion reach the client.
    thrown.rig.step(2);
    EXPECT_EQ(target->damageCalls, 1);
    EXPECT_EQ(thrown.rig.server->lookupObject(uid), nullptr);
    EXPECT_EQ(thrown.rig.client->lookupObject(uid), nullptr);
}

// The blade is tested as a segment and not as a point. With the centre at x = -16 the tip is at
// -8, inside the radius of 10; at -20 it is at -12, outside. Lying along y = -11, the whole blade
// stays 11 away.
TEST(ThrownProjectiles, KnifeBladeHitsWhereItsCentreDoesNot) {
    struct Case {
        const char* name;
        // The knife's centre, standing still, beside a circle of radius 10 at the origin.
        Vector at;
        float angle;
        bool bHits;
    };
    // The stub blade is 16 long: its tip 8 ahead of the centre.
    const Case cases[] = {
        {"tip inside, centre 16 off", Vector(-16.0f, 0.0f), 0.0f, true},
        {"tip inside, centre 16 below", Vector(0.0f, -16.0f), 1.5707964f, true},
        {"tip short, centre 20 off", Vector(-20.0f, 0.0f), 0.0f, false},
        {"tail inside, centre 16 past", Vector(16.0f, 0.0f), 0.0f, true},
        {"beside the blade", Vector(0.0f, -11.0f), 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThrownRig thrown;
        ProbeEnemy* target = makePlayerSideTarget(thrown.rig, Vector(0.0f, 0.0f));
        thrown.rig.step(2);
        // With no speed the angle only turns the blade, so the distances in the table hold for the
        // whole case.
        BulletRamboKnife* knife = thrown.knife(c.at, c.angle, 0.0f);
        // Every distance in the table rests on this width, so a different stub picture must stop
        // the test here.
        ASSERT_EQ(knife->pSkin->size.width, 16.0f);
        thrown.rig.step(3);
        EXPECT_EQ(target->damageCalls, c.bHits ? 1 : 0);
    }
}

TEST(ThrownProjectiles, TorpedoPropellerAndBubbles) {
    for (int detail : {1, 0}) {
        SCOPED_TRACE(detail);
        ThrownRig thrown;
        // Set before the torpedo is made; detail level 0 must yield no bubbles at all.
        thrown.rig.global->config.detailLevel = detail;
        BulletTorpedo* torpedo = thrown.torpedo(Vector(300.0f, 0.0f), 3.1415927f, 100.0f);
        thrown.rig.step(1);
        BulletTorpedo* twin = thrown.rig.twinOnClient(torpedo);
        ASSERT_NE(twin, nullptr);
        Texture* frames = twin->frames;
        ASSERT_EQ(frames->skins.size(), 4u);
        // The hull is the last frame; the propeller shows 0, 1, 2, 2 over a cycle.
        const size_t shown[4] = {0, 1, 2, 2};
        std::vector<int> bubbleFrames;
        int bubbles = thrown.bubblesOnClient();
        for (int i = 0; i < 100; ++i) {
            thrown.rig.step(1);
            // The hull's picture stays the same on both peers while the propeller turns.
            EXPECT_EQ(twin->pSkin, frames->skins[3]);
            EXPECT_EQ(torpedo->pSkin, frames->skins[3]);
            // The phase must stay below 1: 0.6 gives quarter 2, while 1.0 would index past the
            // table.
            const size_t quarter = static_cast<size_t>(4.0f * twin->animationPhase);
            EXPECT_EQ(twin->propeller.pSkin, frames->skins[shown[quarter]]);
            // The propeller carries the hull's transform bit for bit, so it moves and turns with
            // it.
            EXPECT_EQ(std::memcmp(twin->propeller.postXform.m, twin->Xform.m, sizeof(twin->Xform.m)), 0);
            const int now = thrown.bubblesOnClient();
            if (now > bubbles) bubbleFrames.push_back(i);
            EXPECT_LE(now - bubbles, 1);
            bubbles = now;
        }
        if (detail == 0) {
            // With no bubbles there is no spacing to check, so the rest is skipped for this detail
            // level.
            EXPECT_TRUE(bubbleFrames.empty());
            continue;
        }
        // 0.01 to 0.2 s apart: every frame at most, every 11th at least.
        ASSERT_GE(bubbleFrames.size(), 9u);
        // At 0.02 s a step, 0.2 s is ten steps, and one more is allowed for the timer running out
        // between steps. The shortest wait, 0.01 s, is less than a step, so bubbles may come on
        // neighbouring steps.
        for (size_t i = 1; i < bubbleFrames.size(); ++i) {
            EXPECT_GE(bubbleFrames[i] - bubbleFrames[i - 1], 1);
            EXPECT_LE(bubbleFrames[i] - bubbleFrames[i - 1], 11);
        }
    }
}

TEST(ThrownProjectiles, TorpedoOfOneFrameShowsNoPropeller) {
    ThrownRig thrown(1);
    BulletTorpedo* torpedo = thrown.torpedo(Vector(300.0f, 0.0f), 3.1415927f, 100.0f);
    thrown.rig.step(20);
    BulletTorpedo* twin = thrown.rig.twinOnClient(torpedo);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->pSkin, twin->frames->skins[0]);
    // The only frame is the hull's, so the propeller is left without a skin.
    EXPECT_EQ(twin->propeller.pSkin, nullptr);
    // Drawing must cope with that null skin.
    thrown.rig.onClient([&] { twin->render(); });
}

TEST(ThrownProjectiles, RecordsAndLateJoiners) {
    struct Case {
        RuntimeClass* record;
        const wchar_t* name;
        RuntimeClass* construct;
        const wchar_t* constructName;
    };
    const Case cases[] = {
        {&BulletEnergyBall::classRecord, L"BulletEnergyBall", &BulletEnergyBallConstructRPC::classRecord,
         L"RPC_BulletEnergyBall_construct"},
        {&BulletPollen::classRecord, L"BulletPollen", &BulletPollenConstructRPC::classRecord,
         L"RPC_BulletPollen_construct"},
        {&BulletRamboKnife::classRecord, L"BulletRamboKnife", &BulletRamboKnifeConstructRPC::classRecord,
         L"RPC_BulletRamboKnife_construct"},
        {&BulletTorpedo::classRecord, L"BulletTorpedo", &BulletTorpedoConstructRPC::classRecord,
         L"RPC_BulletTorpedo_construct"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.record->classID, hashClassName(c.name));
        // The factory is needed to make an object from its class ID alone.
        EXPECT_NE(c.record->factory, nullptr);
        EXPECT_EQ(c.construct->classID, hashClassName(c.constructName));
    }
    // A client joining mid-flight gets each state and keeps up.
    ThrownRig thrown;
    BulletEnergyBall* ball = thrown.ball(Vector(-200.0f, 100.0f), 0.0f, 30.0f, 0.5f);
    // The frequency lies between 2 and 4, where half-precision floats are about 0.002 apart, which
    // the tolerance of 4e-3 at the end allows for.
    BulletPollen* seed = thrown.pollen(Vector(0.0f, 200.0f), -1.0f, 60.0f);
    BulletRamboKnife* knife = thrown.knife(Vector(-200.0f, -100.0f), 0.0f, 40.0f);
    BulletTorpedo* torpedo = thrown.torpedo(Vector(200.0f, 0.0f), 3.1415927f, 50.0f);
    // After 0.6 s the seed is still growing, so the late client has to take over a state that is
    // partway through.
    thrown.rig.step(30);
    GameClient* late = thrown.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    thrown.rig.step(50);
    EXPECT_TRUE(GameRig::sameTrees(*thrown.rig.server, *late, false));
    EXPECT_TRUE(GameRig::sameTrees(*thrown.rig.server, *thrown.rig.client));
    // Positions on the late client are compared to within half a unit, not bit for bit.
    for (GameObject* g : std::vector<GameObject*>{ball, seed, knife, torpedo}) {
        auto* copy = GameRig::twin<GameObject>(late, g->objectUID);
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->position.x, g->position.x, 0.5f);
        EXPECT_NEAR(copy->position.y, g->position.y, 0.5f);
    }
    EXPECT_EQ(GameRig::twin<BulletEnergyBall>(late, ball->objectUID)->color, 0xffff8000u);
    // The sway travels in halves.
    EXPECT_NEAR(GameRig::twin<BulletPollen>(late, seed->objectUID)->swayFrequency, seed->swayFrequency, 4e-3);
}

// A server may spawn any of them bare by class ID: the client copies, ticks
// and draws them and stays in the game.
TEST(ThrownProjectiles, HostileServerSpawnsBareOnes) {
    using Make = std::function<Bullet*()>;
    // Functions and not ready objects, because each bullet has to be created inside onServer.
    const Make makes[] = {
        [] { return new BulletEnergyBall(); },
        [] { return new BulletPollen(); },
        [] { return new BulletRamboKnife(); },
        [] { return new BulletTorpedo(); },
    };
    ThrownRig thrown;
    std::vector<Bullet*> bare;
    for (const Make& make : makes)
        thrown.rig.onServer([&] {
            // No construct call follows, so the bullet keeps what its constructor gave it, apart
            // from the zeroed colour.
            Bullet* b = make();
            b->color = 0;
            bare.push_back(createInOrder(b, thrown.layer(thrown.rig.server), [](Bullet*) {}));
        });
    thrown.rig.step(3);
    for (Bullet* b : bare) {
        Bullet* twin = thrown.rig.twinOnClient(b);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->getRuntimeClass(), b->getRuntimeClass());
        // Drawing is tried on the twin directly, since it must work without the state that
        // construct would have set.
        thrown.rig.onClient([&] { twin->render(); });
    }
    // Another 0.6 s of ticking; a client that had given up on the game would show an exit reason
    // other than none.
    thrown.rig.step(30);
    EXPECT_EQ(thrown.rig.client->exitReason, NetRole::EXIT_NONE);
}
