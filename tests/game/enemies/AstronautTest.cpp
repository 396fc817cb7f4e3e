// The astronaut in a local game: its push and shake after hits, the pictures
// and effects of its damage stages, its bolts and its breath on both peers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ArmouredRig.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/GameResource.h"
#include "fx/BendingQuad.h"
#include "game/effects/DebrisEmitter.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/AstronautRPCs.h"
#include "game/projectiles/BulletBolt3.h"

namespace {

// The stage test compares the returned pointer with the one each part holds, so it checks that the
// very same skin object is shown.
Skin* astronautSkinNamed(const wchar_t* name) { return findGameResource<Skin>(name); }

// Takes z into the length as well, so a push that left the plane would not pass as six units.
float astronautPushLength(const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

// Expects a push of six units along the line from the hit point through the astronaut, however far
// off the hit was. For the offset (-20, 20) the length is 28.28 and the direction (-0.7071,
// 0.7071); times -6 that gives (4.2426, -4.2426).
TEST(Astronaut, HitsPushItAwaySixUnits) {
    struct Case {
        const char* name;
        // Hit point relative to the astronaut.
        Vector offset;
        Vector pushed;
    };
    const Case cases[] = {
        {"a hit from the right by nothing", Vector(10.0f, 0.0f), Vector(-6.0f, 0.0f)},
        {"a hit from below by nothing", Vector(0.0f, -3.0f), Vector(0.0f, 6.0f)},
        {"a hit from the upper left by nothing", Vector(-20.0f, 20.0f), Vector(4.2426407f, -4.2426407f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so that no push, shake or playing sound carries over into the
        // next one.
        ArmouredRig a;
        Astronaut* e = a.make<Astronaut>();
        a.rig.step(20);
        Astronaut* twin = a.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        const int plucksBefore = a.groupStarts(L"razizorPlucks");
        a.rig.onServer([&] { e->takeDamage(nullptr, nullptr, 100, 0, false, nullptr, e->position + c.offset); });
        a.rig.step(1);
        // The jump starts the move back; every peer jumped alike (the hit
        // point travels in half precision).
        for (Astronaut* copy : {e, twin}) {
            // The end points are read here because the value itself may already have started back
            // during the step. The length is held tighter than the components: rounding the hit
            // point can turn the direction a little but leaves the length at six.
            EXPECT_NEAR(astronautPushLength(copy->knockBack.from), 6.0f, 1e-4f);
            EXPECT_NEAR(copy->knockBack.from.x, c.pushed.x, 0.01f);
            EXPECT_NEAR(copy->knockBack.from.y, c.pushed.y, 0.01f);
            EXPECT_EQ(copy->knockBack.to, Vector(0.0f, 0.0f, 0.0f));
        }
        // Exact on purpose: the peers may miss the ideal push by a rounding, but not differ from
        // each other.
        EXPECT_EQ(twin->knockBack.from, e->knockBack.from);
        // Summed over the whole group, so it holds whichever member was played.
        EXPECT_EQ(a.groupStarts(L"razizorPlucks") - plucksBefore, 1);
        // The handler sets the shake to 1, and the step after it may already have taken a little
        // off.
        EXPECT_GT(twin->shake, 0.9f);
        // Back on its path within a quarter second.
        a.rig.step(15);
        EXPECT_NEAR(astronautPushLength(twin->knockBack.value), 0.0f, 1e-4f);
        EXPECT_TRUE(a.rig.inLockStep());
    }
}

// Crosses the place of the hit with its outcome by calling the client's handler directly, which
// lets the dead flag be set without a death. A real kill at the end covers the path through the
// server.
TEST(Astronaut, LethalHitShakesWithoutPluckOrPush) {
    struct Case {
        const char* name;
        bool bDead;
        float push;
        int plucks;
    };
    struct Where {
        const char* name;
        Vector offset;
    };
    const Case cases[] = {{"a wounding hit", false, 6.0f, 1}, {"the lethal hit", true, 0.0f, 0}};
    // A hit at the centre gives no direction to push in, so even the wounding hit must leave the
    // astronaut where it is.
    const Where places[] = {{"beside it", Vector(10.0f, 0.0f)}, {"at its centre", Vector(0.0f, 0.0f)}};
    for (const Where& w : places)
        for (const Case& c : cases) {
            SCOPED_TRACE(w.name);
            SCOPED_TRACE(c.name);
            ArmouredRig a;
            Astronaut* e = a.make<Astronaut>();
            a.rig.step(20);
            Astronaut* twin = a.rig.twinOnClient(e);
            ASSERT_NE(twin, nullptr);
            const int before = a.groupStarts(L"razizorPlucks");
            // The handler as the client runs it for the record.
            a.rig.onClient([&] { twin->local_onDamageTaken(nullptr, nullptr, c.bDead, twin->position + w.offset); });
            // No step runs between the handler and these checks, so the shake and the push are
            // still at their full starting values.
            EXPECT_EQ(twin->shake, 1.0f);
            // An offset of zero marks the centre case. A push that came out as not a number would
            // fail here too, since it is near nothing.
            EXPECT_NEAR(astronautPushLength(twin->knockBack.value), w.offset.x == 0.0f ? 0.0f : c.push, 1e-4f);
            // The pluck depends on the dead flag alone: a wounding hit at the centre still plays
            // it, although it pushes nothing.
            EXPECT_EQ(a.groupStarts(L"razizorPlucks") - before, c.plucks);
        }
    // A real kill through the server: no pluck on any peer.
    ArmouredRig a;
    Astronaut* e = a.make<Astronaut>();
    a.rig.step(20);
    const int before = a.groupStarts(L"razizorPlucks");
    Sound* bang = findSoundResource(L"explosionMedium");
    const int bangsBefore = a.rig.soundStarts(bang);
    // 2000 is the whole of its hit points, so this one hit kills.
    a.hit(e, 2000, e->position + Vector(10.0f, 0.0f));
    a.rig.step(1);
    EXPECT_EQ(a.groupStarts(L"razizorPlucks") - before, 0);
    // The bang shows that the death did reach a peer that plays sounds; without it the missing
    // pluck could just mean that nothing had arrived.
    EXPECT_EQ(a.rig.soundStarts(bang) - bangsBefore, 1);
}

// The push is the six units of a plain hit times the bullet's factor: 2.0 gives 12 and 0.5 gives
// 3.
TEST(Astronaut, BulletsPushByTheirImpactFactor) {
    struct Case {
        const char* name;
        float factor;
        float push;
    };
    const Case cases[] = {{"a plain bullet", 1.0f, 6.0f}, {"a heavy bullet", 2.0f, 12.0f}, {"a light one", 0.5f, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArmouredRig a;
        Astronaut* e = a.make<Astronaut>();
        a.rig.step(3);
        Astronaut* twin = a.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        // A local object in no layer: the handler is called directly with its address, so it needs
        // no UID or twin, but it has to outlive the call.
        BulletBolt3 bullet;
        bullet.knockbackFactor = c.factor;
        a.rig.onClient(
            [&] { twin->local_onDamageTaken(nullptr, &bullet, false, twin->position + Vector(0.0f, 10.0f)); });
        // The hit comes from above, so the whole push goes down the y axis; it is read before any
        // step can shrink it.
        EXPECT_NEAR(twin->knockBack.value.y, -c.push, 1e-4f);
        EXPECT_NEAR(twin->knockBack.value.x, 0.0f, 1e-4f);
    }
}

// Pictures add up while effects do not. A single hit of 1201 goes straight to stage 3 and must
// show piece A's change from stage 2 as well, yet it runs one metal sound and one debris emitter
// and no glass. The same stages taken one by one run an effect each.
TEST(Astronaut, StagesShowTheirPicturesAndOnlyTheNewStagesEffect) {
    struct Case {
        const char* name;
        // Damage of each hit in turn. The running total picks the stage: 401, 801, 1201 and 1601
        // each lie one point past a multiple of 400 and give stages 1 to 4.
        std::vector<int32_t> hits;
        int32_t stage;
        const wchar_t* body;
        const wchar_t* pieceA;
        const wchar_t* pieceB;
        // Totals over all the hits of the case: glass belongs to stage 1, metal to stages 2 to 4,
        // and debris to each of the four.
        int glass, metals, debris;
    };
    // 2000 hit points in five stages of 400.
    const Case cases[] = {
        {"untouched", {}, 0, L"astronaut5:0", L"astronaut5:3", L"astronaut5:4", 0, 0, 0},
        {"stage 1", {401}, 1, L"astronaut5:1", L"astronaut5:3", L"astronaut5:4", 1, 0, 1},
        {"0 to 2 in one hit", {801}, 2, L"astronaut5:1", L"astronaut5:5", L"astronaut5:4", 0, 1, 1},
        {"0 to 3 in one hit", {1201}, 3, L"astronaut5:1", L"astronaut5:5", L"astronaut5:6", 0, 1, 1},
        {"0 to 4 in one hit", {1601}, 4, L"astronaut5:2", L"astronaut5:5", L"astronaut5:6", 0, 1, 1},
        {"one stage at a time", {401, 400, 400, 400}, 4, L"astronaut5:2", L"astronaut5:5", L"astronaut5:6", 1, 3,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArmouredRig a;
        Astronaut* e = a.make<Astronaut>();
        // Past the sound groups' least intervals.
        a.rig.step(20);
        Astronaut* twin = a.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        OqaBase* effects = a.clientLayer(LAYER_EFFECTS_FRONT);
        Sound* glass = findSoundResource(L"glassShatterLight");
        // Sounds and emitters are counted while they play, so each hit's are
        // counted just after it, and the next hit comes once the longest
        // sound (1.3 s) has ended: a replayed sound reuses its channel.
        int glassStarts = 0, metalStarts = 0, debrisMade = 0;
        for (int32_t damage : c.hits) {
            const int debrisBefore = ArmouredRig::countIn<DebrisEmitter>(effects);
            const int glassBefore = a.rig.soundStarts(glass);
            const int metalsBefore = a.groupStarts(L"explosionMetals");
            a.hit(e, damage, e->position);
            a.rig.step(2);
            glassStarts += a.rig.soundStarts(glass) - glassBefore;
            metalStarts += a.groupStarts(L"explosionMetals") - metalsBefore;
            debrisMade += ArmouredRig::countIn<DebrisEmitter>(effects) - debrisBefore;
            // At the fifty steps a second that the session test counts by, this is 1.5 seconds.
            a.rig.step(75);
        }
        for (Astronaut* copy : {e, twin}) {
            EXPECT_EQ(copy->damageStage, c.stage);
            EXPECT_EQ(copy->body.pSkin, astronautSkinNamed(c.body));
            EXPECT_EQ(copy->pieceA.pSkin, astronautSkinNamed(c.pieceA));
            EXPECT_EQ(copy->pieceB.pSkin, astronautSkinNamed(c.pieceB));
        }
        EXPECT_EQ(glassStarts, c.glass);
        EXPECT_EQ(metalStarts, c.metals);
        EXPECT_EQ(debrisMade, c.debris);
        // The server shows the stage but runs no effect.
        EXPECT_EQ(ArmouredRig::countIn<DebrisEmitter>(a.serverLayer(LAYER_EFFECTS_FRONT)), 0);
    }
}

TEST(Astronaut, BoltsFlyInTheSameRandomDirectionOnBothPeers) {
    ArmouredRig a;
    Astronaut* e = a.make<Astronaut>();
    a.rig.step(3);
    Sound* zap = findSoundResource(L"zap8");
    const int zapsBefore = a.rig.soundStarts(zap);
    const Vector at(30.0f, 120.0f);
    // Sends the attack itself rather than waiting for autofire. The first goes alone so that its
    // zap can be counted before the other two follow.
    a.rig.onServer([&] { EnemyAttackRPC::send(e, at, 0); });
    a.rig.step(1);
    EXPECT_EQ(a.rig.soundStarts(zap) - zapsBefore, 1);
    // Two more, as one burst makes three.
    for (int i = 0; i < 2; ++i) a.rig.onServer([&] { EnemyAttackRPC::send(e, at, 0); });
    a.rig.step(1);
    // Index 0 is the server and 1 the client, each in the order of its layer.
    std::vector<float> headings[2];
    for (int peer = 0; peer < 2; ++peer) {
        OqaBase* layer = peer == 0 ? a.serverLayer(LAYER_ENEMY_BULLETS) : a.clientLayer(LAYER_ENEMY_BULLETS);
        for (BasicLink* link = layer->firstChild; link; link = link->next) {
            auto* bolt = dynamic_cast<BulletBolt3*>(static_cast<OqaBase*>(link));
            ASSERT_NE(bolt, nullptr);
            EXPECT_EQ(bolt->speed, 256.0f);
            EXPECT_EQ(bolt->uniformScale, 1.0f);
            EXPECT_GE(bolt->heading, 0.0f);
            EXPECT_LT(bolt->heading, TWO_PI);
            headings[peer].push_back(bolt->heading);
        }
    }
    // Exactly the three sent above: a bolt from the astronaut's own autofire in these few steps
    // would fail the test.
    ASSERT_EQ(headings[0].size(), 3u);
    // Compares order as well as exact values, so the bolts must also lie in the same sequence in
    // both layers.
    EXPECT_EQ(headings[0], headings[1]);
    // Each its own draw.
    EXPECT_NE(headings[0][0], headings[0][1]);
    EXPECT_NE(headings[0][1], headings[0][2]);
    EXPECT_TRUE(a.rig.inLockStep());
}

TEST(Astronaut, BreathesAndBendsItsLimbsOnItsPath) {
    ArmouredRig a;
    Astronaut* e = a.make<Astronaut>(Vector(50.0f, 100.0f));
    a.rig.step(3);
    Astronaut* twin = a.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    // The breath phase is shared; so are place and squash.
    EXPECT_EQ(twin->breathPhase, e->breathPhase);
    for (int i = 0; i < 10; ++i) {
        a.rig.step(1);
        for (Astronaut* copy : {e, twin}) {
            // Runs from 1 at phase 0 to -1 at phase 0.5 and drives both the squash and the bob.
            const float breath = std::cos(TWO_PI * copy->breathPhase);
            EXPECT_NEAR(copy->scale.x, 1.0f + breath / 32.0f, 1e-5f);
            // Height is the reciprocal of width, which keeps the area constant: at a breath of 1
            // the width is 1.03125 and the height about 0.9697.
            EXPECT_NEAR(copy->scale.x * copy->scale.y, 1.0f, 1e-5f);
            // The bob along its up axis: facing + pi/2.
            const float facing = copy->navigator->getFacing();
            const Vector path = copy->navigator->position;
            // The bob is added to the navigator's place and does not move the navigator. Facing 0
            // makes the up axis +y, so a breath of 1 puts the astronaut 4 units below its path.
            EXPECT_NEAR(copy->position.x, path.x + std::cos(facing + HALF_PI) * -4.0f * breath, 1e-3f);
            EXPECT_NEAR(copy->position.y, path.y + std::sin(facing + HALF_PI) * -4.0f * breath, 1e-3f);
        }
        EXPECT_EQ(twin->position, e->position);
    }
    // The limbs bend with the breath on the client only; the body rides on
    // the astronaut's frame.
    auto* limbSkin = dynamic_cast<BendingQuad*>(twin->limb.pSkin);
    ASSERT_NE(limbSkin, nullptr);
    EXPECT_EQ(limbSkin->stripPairs, 8);
    // Needed for the next check, which passes 0 as the time: only without shake does the tremble
    // vanish and the time stop mattering.
    ASSERT_EQ(twin->shake, 0.0f);
    EXPECT_NEAR(limbSkin->bendAngle, Astronaut::limbAngle(twin->breathPhase, 0.0f, 0.0), 1e-5f);
    EXPECT_EQ(twin->limbMirrored.scale, Vector(-1.0f, 1.0f, 1.0f));
    // The bend angle is kept in the skin, so a shared skin would force one bend on both limbs.
    EXPECT_NE(twin->limbMirrored.pSkin, twin->limb.pSkin);
    EXPECT_EQ(static_cast<BendingQuad*>(e->limb.pSkin)->bendAngle, 0.0f);
    // The skin's origin taken through the body's transform must land on the astronaut's own
    // position, bob included.
    const Vector centre = transformPoint(twin->body.pSkin->origin, twin->body.Xform);
    EXPECT_NEAR(centre.x, twin->position.x, 1e-3f);
    EXPECT_NEAR(centre.y, twin->position.y, 1e-3f);
}

// The angle is pi/32 + 9 pi/32 * cos(2 pi phase) + shake/4 * cos(64 t). At phase 0.5 with shake
// 0.5 that is -0.7854 + 0.125 = -0.6604. The function is static, so no game is needed.
TEST(Astronaut, LimbSweep) {
    struct Case {
        float phase, shake;
        // Zero in all the cases, where the tremble's cosine is 1 and it adds its full quarter of
        // the shake.
        double time;
        float angle;
    };
    // -pi/4 to 5 pi/16 once per breath; the tremble a quarter of cos(64 t).
    const Case cases[] = {
        {0.0f, 0.0f, 0.0, 0.98174770f},
        {0.5f, 0.0f, 0.0, -0.78539816f},
        {0.25f, 0.0f, 0.0, 0.09817477f},
        {0.0f, 1.0f, 0.0, 1.23174770f},
        {0.5f, 0.5f, 0.0, -0.66039816f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Astronaut::limbAngle(c.phase, c.shake, c.time), c.angle, 1e-5f) << c.phase << " " << c.shake;
}
