// The Henperor in the boss test wave at zoom 1.25, on a server and a client:
// its body (circles, breath, apron, limbs), the rise to the centre and the
// 14 s cycle of force field, warning lines, electric beams and charge, with
// the peers in lock step; hits and death; a late joiner; hostile records.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "app/Global.h"
#include "engine/audio/Sound.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/OqaBasePointer.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "fx/BendingQuad.h"
#include "fx/SoundGroup.h"
#include "game/bosses/BossHenperorA.h"
#include "game/bosses/BossHenperorRPCs.h"
#include "game/effects/EnergyPull.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/effects/StripBeam.h"
#include "game/framework/CollisionCircle.h"
#include "game/program/GameGlobal.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/BulletForceFieldElectro.h"
#include "game/projectiles/BulletTaperVariantElectro.h"
#include "game/session/GameClient.h"
#include "support/FigureBossFight.h"

namespace {

// Drives one boss through a server and client pair: each test builds the fight with start(), which
// must succeed before the two boss pointers are used, then steps the wave in 0.05 s frames and
// reads both copies. Orders such as attacks, damage and state changes are given on the server
// inside onServer, and a further step lets them reach the client before it is checked. Breath and
// apron tests write the phases directly to land on known points, while the cycle test counts
// frames between states. The later tests join a second client or deliver hand-made packets.
void sendHenperorConstruct(OqaBase* boss) { static_cast<BossHenperorA*>(boss)->construct(); }

using HenperorFight = FigureBossFight<BossHenperorA>;

// Brings an angle into one turn so that angles a whole turn apart compare equal. fmod keeps the
// sign of its argument, so a negative remainder needs a turn added: -0.5 becomes about 5.78.
float henperorWrapped(float a) {
    const float w = std::fmod(a, TWO_PI);
    return w < 0.0f ? w + TWO_PI : w;
}

}  // namespace

TEST(BossHenperor, BuiltBelowTheFieldWithItsCirclesAndParts) {
    HenperorFight h(&sendHenperorConstruct, 1.25f);
    ASSERT_TRUE(h.start());
    EXPECT_TRUE(h.wave.bTreesAgreed) << h.wave.firstDisagreement;
    struct Circle {
        float x, y, radius;
    };
    const Circle expected[] = {
        {0.0f, -32.0f, 60.0f}, {64.0f, 0.0f, 35.0f}, {-64.0f, 0.0f, 35.0f}, {0.0f, 70.0f, 45.0f}};
    for (BossHenperorA* b : {h.server, h.client}) {
        EXPECT_EQ(b->hitPoints, 140000);
        EXPECT_EQ(b->state, 0);
        // The navigator's position is checked instead of the body's, because breathing shifts the
        // body up to 16 units away from it.
        EXPECT_FLOAT_EQ(b->navigator->position.x, 0.0f);
        EXPECT_FLOAT_EQ(b->navigator->position.y, -600.0f);
        int i = 0;
        for (BasicLink* l = b->collisionCircles.firstChild; l; l = l->next, ++i) {
            auto* c = dynamic_cast<CollisionCircle*>(static_cast<OqaBase*>(l));
            ASSERT_NE(c, nullptr);
            // Stops before the table is read past its end if a fifth circle turns up; the count
            // after the loop catches too few.
            ASSERT_LT(i, 4);
            EXPECT_FLOAT_EQ(c->offset.x, expected[i].x) << i;
            EXPECT_FLOAT_EQ(c->offset.y, expected[i].y) << i;
            EXPECT_FLOAT_EQ(c->radius, expected[i].radius) << i;
        }
        EXPECT_EQ(i, 4);
        // Limbs of 16 segments at the stand-ins' detail.
        auto* limb = dynamic_cast<BendingQuad*>(b->figure.bentLimb1.pSkin);
        ASSERT_NE(limb, nullptr);
        EXPECT_EQ(limb->stripPairs, isHighDetail() ? 16 : 8);
        // The second bent limb is the first one mirrored, through a negative x scale.
        EXPECT_FLOAT_EQ(b->figure.bentLimb2.scale.x, -1.0f);
    }
    // Compared exactly, because the phase sets the body's offset and stretch: peers starting from
    // different phases would show the boss in different places.
    EXPECT_EQ(h.server->breathPhase, h.client->breathPhase);
}

// Bob -16 cos and stretch 1 + 0.03125 cos about the scale 1.25, on both peers.
TEST(BossHenperor, BreathBobsAndStretches) {
    HenperorFight h(&sendHenperorConstruct, 1.25f);
    ASSERT_TRUE(h.start());
    struct Case {
        float phase;
        float dy;
        float sx;
        float sy;
    };
    // The height is divided by the same factor that multiplies the width, so the area stays
    // constant. At phase 0 the factor is 1.03125: 1.25 x 1.03125 = 1.2890625 and 1.25 / 1.03125 =
    // 1.2121212. At 0.5 it is 0.96875, and at 0.25 the cosine is 0, which leaves the plain zoom.
    const Case cases[] = {
        {0.0f, -16.0f, 1.2890625f, 1.2121212f},
        {0.5f, 16.0f, 1.2109375f, 1.2903226f},
        {0.25f, 0.0f, 1.25f, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        // A frame's advance before, so that the step lands on the phase.
        for (BossHenperorA* b : {h.server, h.client})
            b->breathPhase = c.phase - 0.025f + (c.phase == 0.0f ? 1.0f : 0.0f);
        // One frame adds 0.025 to the phase, as a breath lasts 2 s. Phase 0 is therefore
        // approached from 0.975, which also takes the step through the wrap.
        h.wave.step(1);
        for (BossHenperorA* b : {h.server, h.client}) {
            // The bob is added on top of the path position, so it is measured as the distance from
            // the navigator.
            EXPECT_NEAR(b->position.y - b->navigator->position.y, c.dy, 1e-3f);
            EXPECT_NEAR(b->scale.x, c.sx, 1e-5f);
            EXPECT_NEAR(b->scale.y, c.sy, 1e-5f);
        }
    }
}

// "henperorBreathe2" as the phase passes 0.1, "henperorBreathe1" at 0.6,
// nothing on the wrap; on the client only. The limbs bend -pi/4 at c = -1
// and 5 pi / 16 at c = 1.
TEST(BossHenperor, BreathSoundsAndLimbs) {
    HenperorFight h(&sendHenperorConstruct, 1.25f);
    Sound* out = h.wave.addSound(L"henperorBreathe2");
    Sound* in = h.wave.addSound(L"henperorBreathe1");
    ASSERT_TRUE(h.start());
    for (BossHenperorA* b : {h.server, h.client}) b->breathPhase = 0.95f;
    // The start counts are running totals, so the test compares differences from here on.
    const int out0 = h.wave.soundStarts(out);
    const int in0 = h.wave.soundStarts(in);
    // 0.95 -> wrap -> 0.1 passed once, 0.6 once: 1 s of play.
    h.wave.step(20);
    // Twenty frames add 0.5: 0.95 + 0.5 = 1.45, which wraps to 0.45. That has passed 0.1 but not
    // yet 0.6, hence one sound and not the other.
    EXPECT_NEAR(h.client->breathPhase, 0.45f, 1e-4f);
    EXPECT_EQ(h.wave.soundStarts(out) - out0, 1);
    EXPECT_EQ(h.wave.soundStarts(in) - in0, 0);
    // Ten more frames take the phase from 0.45 to 0.70, across 0.6.
    h.wave.step(10);
    EXPECT_EQ(h.wave.soundStarts(in) - in0, 1);
    struct Case {
        float phase;
        float bend;
    };
    for (const Case& c : {Case{0.0f, 5.0f * PI / 16.0f}, Case{0.5f, -QUARTER_PI}}) {
        // Only the client's phase is moved, as only its limbs are read. The peers' breaths differ
        // from here on, so a lock-step check would no longer make sense in this test.
        h.client->breathPhase = c.phase - 0.025f + (c.phase == 0.0f ? 1.0f : 0.0f);
        h.wave.step(1);
        auto* limb1 = dynamic_cast<BendingQuad*>(h.client->figure.bentLimb1.pSkin);
        auto* limb2 = dynamic_cast<BendingQuad*>(h.client->figure.bentLimb2.pSkin);
        ASSERT_NE(limb1, nullptr);
        ASSERT_NE(limb2, nullptr);
        EXPECT_NEAR(limb1->bendAngle, c.bend, 1e-4f);
        // Both limbs take the same bend with the same sign, since the mirrored scale of the second
        // already turns it the other way.
        EXPECT_NEAR(limb2->bendAngle, c.bend, 1e-4f);
        // The limbs limb0 and limb1 turn by an eighth of the bend in opposite directions, for
        // example 5 pi / 128, about 0.123, at the top of the breath.
        EXPECT_NEAR(h.client->figure.limb0.rotation.z, c.bend / 8.0f, 1e-4f);
        EXPECT_NEAR(h.client->figure.limb1.rotation.z, -c.bend / 8.0f, 1e-4f);
    }
}

// The apron runs through its frames four times a second (client only).
TEST(BossHenperor, ApronFlapsFourTimesASecond) {
    HenperorFight h(&sendHenperorConstruct, 1.25f);
    ASSERT_TRUE(h.start());
    const int32_t n = h.client->figure.frameCount();
    // With four frames the five steps below give the indices 0, 1, 2, 3, 0, so each frame is seen;
    // with fewer, some steps would not change the picture.
    ASSERT_GE(n, 4);
    // The server picks no apron frame, so its index stays at -1.
    EXPECT_EQ(h.server->figure.frameIndex, -1);
    h.client->apronPhase = 0.0f;
    // A quarter second of 0.05 s frames: 0.2, 0.4, 0.6, 0.8, then 0 again.
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 0.0f};
    for (float phase : expected) {
        h.wave.step(1);
        EXPECT_NEAR(h.client->apronPhase, phase, 1e-4f);
        // The small addition keeps a product that rounds to just under a whole number from being
        // floored one frame too low, such as 0.6 x 5 coming out as 2.9999998.
        EXPECT_EQ(h.client->figure.frameIndex, static_cast<int32_t>(std::floor(phase * static_cast<float>(n) + 1e-3f)));
        EXPECT_EQ(h.client->figure.frames.pSkin,
                  h.client->figure.pFrames->skins[static_cast<size_t>(h.client->figure.frameIndex)]);
    }
}

// Rise at 4 s, arrival at the centre, a 1 s pause, then the cycle: field,
// warnings 6 s later, beams 2 s later, charge 2 s later, field 4 s later.
TEST(BossHenperor, RisesThenCyclesItsFourAttacks) {
    HenperorFight h(&sendHenperorConstruct, 1.25f);
    Sound* charge = h.wave.addSound(L"chargeWarning1");
    Sound* beep = h.wave.addSound(L"speechBeep");
    ASSERT_TRUE(h.start());
    // 4 s at 0.05 s a frame is 80 frames.
    EXPECT_NEAR(h.stepUntilState(BossHenperorA::STATE_ENTRY, 100), 80, 2);
    EXPECT_TRUE(h.wave.inLockStep(false, false));
    // The flight: at least 600 units at 100 a second, then the 1 s pause.
    int arrived = -1;
    int frames = 0;
    for (; frames < 400 && h.server->state == BossHenperorA::STATE_ENTRY; ++frames) {
        h.wave.step(1);
        // A delay at the head of the server's command queue means that the flight before it is
        // finished, so the first frame showing one is taken as the arrival.
        if (arrived < 0 && dynamic_cast<NavDelay*>(static_cast<OqaBase*>(h.server->navigator->firstChild)))
            arrived = frames + 1;
    }
    ASSERT_EQ(h.server->state, BossHenperorA::STATE_FIELD);
    // 600 units at 100 a second take 6 s, which is 120 frames; the pause after it is 20.
    ASSERT_GE(arrived, 120);
    EXPECT_NEAR(frames - arrived, 20, 1);
    EXPECT_FLOAT_EQ(h.client->navigator->position.y, 0.0f);
    // The client gets the server's new attack a frame later, so every state change in this test is
    // followed by one step before the client's layers are read.
    h.wave.step(1);
    auto fields = HenperorFight::inLayer<BulletForceFieldElectro>(h.wave.client, LAYER_ENEMY_BULLETS);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_FLOAT_EQ(fields[0]->radius, 310.0f);
    EXPECT_DOUBLE_EQ(fields[0]->lifeRate, 0.2);
    EXPECT_DOUBLE_EQ(fields[0]->fadeFraction, 0.25);
    // The anchor must resolve to the client's own copy of the boss for the field to follow it
    // there.
    EXPECT_EQ(fields[0]->anchor.get(), h.client);
    EXPECT_TRUE(h.wave.inLockStep(false, false));

    // 6 s are 120 frames, less the one already stepped since the field began. The later waits lose
    // a frame in the same way: 39 for 2 s and 79 for 4 s.
    EXPECT_NEAR(h.stepUntilState(BossHenperorA::STATE_WARNING, 200), 119, 1);
    h.wave.step(1);
    // The angle has to be identical on both peers, because the warning strips and the beams are
    // both laid out from it.
    EXPECT_EQ(h.server->attackAngle, h.client->attackAngle);
    EXPECT_GE(h.server->attackAngle, 0.0f);
    EXPECT_LT(h.server->attackAngle, HALF_PI);
    EXPECT_TRUE(HenperorFight::inLayer<StripBeam>(h.wave.server, LAYER_EFFECTS_BACK).empty());
    auto strips = HenperorFight::inLayer<StripBeam>(h.wave.client, LAYER_EFFECTS_BACK);
    ASSERT_EQ(strips.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // The five strips stand 0.4 pi, or 72 degrees, apart and so divide the full turn evenly.
        EXPECT_NEAR(strips[i]->rotation.z, h.client->attackAngle + static_cast<float>(i) * 0.4f * PI, 1e-5f) << i;
        EXPECT_FLOAT_EQ(strips[i]->scale.x, 1.25f);
        EXPECT_EQ(strips[i]->color, 0xff0000ffu);
        // Ticked once or twice on the client since.
        EXPECT_GE(strips[i]->lifetime, 1.9 - 1e-9);
        EXPECT_LE(strips[i]->lifetime, 2.0);
    }
    EXPECT_TRUE(h.wave.inLockStep(false, false));

    EXPECT_NEAR(h.stepUntilState(BossHenperorA::STATE_BEAMS, 100), 39, 1);
    h.wave.step(1);
    auto beams = HenperorFight::inLayer<BulletTaperVariantElectro>(h.wave.client, LAYER_ENEMY_BULLETS);
    ASSERT_EQ(beams.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const float line = h.client->attackAngle + static_cast<float>(i) * 0.4f * PI;
        // Each beam sweeps from its own warning line to the next one, so together the five cover
        // the whole circle. With an attack angle of 0.5 the fifth ends at 0.5 + 2 pi, which is the
        // first line again; wrapping both sides lets such angles match.
        EXPECT_NEAR(henperorWrapped(beams[i]->sweep.from), henperorWrapped(line), 1e-4f) << i;
        EXPECT_NEAR(henperorWrapped(beams[i]->sweep.to), henperorWrapped(line + 0.4f * PI), 1e-4f) << i;
        EXPECT_FLOAT_EQ(beams[i]->aperture, PI / 16.0f);
        EXPECT_DOUBLE_EQ(beams[i]->lifeRate, 0.5);
    }
    EXPECT_TRUE(h.wave.inLockStep(false, false));

    const int charges = h.wave.soundStarts(charge);
    const int beeps = h.wave.soundStarts(beep);
    EXPECT_NEAR(h.stepUntilState(BossHenperorA::STATE_CHARGE, 100), 39, 1);
    h.wave.step(1);
    EXPECT_EQ(h.wave.soundStarts(charge) - charges, 1);
    // The bubble in this local game: the ship's beep.
    EXPECT_EQ(h.wave.soundStarts(beep) - beeps, 1);
    EXPECT_EQ(HenperorFight::inLayer<EnergyPull>(h.wave.client, LAYER_EFFECTS_BACK).size(), 1u);
    // The charge also involves the scroll direction, which must be the same on both peers.
    EXPECT_EQ(h.wave.serverController()->getScrollTargetAngle(), h.wave.clientController()->getScrollTargetAngle());
    EXPECT_NEAR(h.stepUntilState(BossHenperorA::STATE_FIELD, 100), 79, 1);
    EXPECT_TRUE(h.wave.inLockStep(false, false));
}

// A ricochet on every hit but the killing one; the death takes the field
// and beams in mid-attack and drops the atom and the foods; flaming debris
// only at a detail above 0.
TEST(BossHenperor, HitsAndDeath) {
    for (int detail : {1, 0}) {
        SCOPED_TRACE(detail);
        HenperorFight h(&sendHenperorConstruct, 1.25f);
        // Set before start(), because the limbs get their strip count when the boss is built: 16
        // pairs at detail 1 and 8 at detail 0.
        h.wave.global->config.detailLevel = detail;
        ASSERT_TRUE(h.start());
        auto* limb = dynamic_cast<BendingQuad*>(h.client->figure.bentLimb1.pSkin);
        ASSERT_NE(limb, nullptr);
        EXPECT_EQ(limb->stripPairs, detail ? 16 : 8);
        h.wave.onServer([&] {
            // Places the boss at the centre at once and calls the attacks directly, so the test
            // need not wait for the rise and the cycle.
            NavigatorJumpToRPC::send(h.server->navigator.get(), Vector(0.0f, 0.0f, 0.0f), 0.0f, nullptr);
            h.server->attack(BossHenperorA::ATTACK_FIELD, Vector(0.0f, 0.0f, 0.0f));
            h.server->attack(BossHenperorA::ATTACK_BEAMS, Vector(0.0f, 0.0f, 0.0f));
        });
        h.wave.step(1);
        // One force field and five beams.
        ASSERT_EQ(HenperorFight::inLayer<OqaBase>(h.wave.client, LAYER_ENEMY_BULLETS).size(), 6u);
        const int ricochets = h.groupStarts(L"ricochets");
        h.wave.onServer([&] { h.server->takeDamage(nullptr, nullptr, 1000, 0, false, nullptr, h.server->position); });
        h.wave.step(1);
        EXPECT_EQ(h.client->hitPoints, 139000);
        EXPECT_EQ(h.groupStarts(L"ricochets") - ricochets, 1);
        // At a pitch offset of -0.25.
        EXPECT_FLOAT_EQ(h.groupRates(L"ricochets").back(), 0.75f);
        const size_t effects = HenperorFight::inLayer<FlamingDebrisEmitter>(h.wave.client, LAYER_EFFECTS_FRONT).size();
        // Noted before the killing hit, as the server's boss must not be read after its death; the
        // client's copy is then looked up by this number.
        const int32_t uid = h.server->objectUID;
        const size_t pickUps = HenperorFight::inLayer<OqaBase>(h.wave.server, LAYER_COLLECTIBLES).size();
        // More than the 139000 points left, so this one hit kills.
        h.wave.onServer([&] { h.server->takeDamage(nullptr, nullptr, 200000, 0, false, nullptr, h.server->position); });
        h.wave.step(2);
        EXPECT_EQ(GameRig::twin<BossHenperorA>(h.wave.client, uid), nullptr);
        // The count has not moved since the first hit: the killing blow makes no ricochet.
        EXPECT_EQ(h.groupStarts(L"ricochets") - ricochets, 1);
        EXPECT_TRUE(HenperorFight::inLayer<OqaBase>(h.wave.server, LAYER_ENEMY_BULLETS).empty());
        EXPECT_TRUE(HenperorFight::inLayer<OqaBase>(h.wave.client, LAYER_ENEMY_BULLETS).empty());
        EXPECT_EQ(HenperorFight::inLayer<FlamingDebrisEmitter>(h.wave.client, LAYER_EFFECTS_FRONT).size() - effects,
                  detail ? 1u : 0u);
        // Atom, foods 9, 8 and 7, five random foods, ten of food 0.
        EXPECT_EQ(HenperorFight::inLayer<OqaBase>(h.wave.server, LAYER_COLLECTIBLES).size() - pickUps, 19u);
        EXPECT_TRUE(h.wave.inLockStep(false, false));
    }
}

// A late joiner gets the breath phase, the state and its time and the
// attack angle, and makes the next attack's beams under the server's UIDs.
TEST(BossHenperor, LateJoinerFollowsTheCycle) {
    HenperorFight h(&sendHenperorConstruct, 1.25f);
    ASSERT_TRUE(h.start());
    h.wave.onServer([&] {
        NavigatorJumpToRPC::send(h.server->navigator.get(), Vector(0.0f, 0.0f, 0.0f), 0.0f, nullptr);
        h.server->gotoState(BossHenperorA::STATE_WARNING, 0.0);
    });
    // Half a second into the warning, which leaves about 1.5 s for the client to join before the
    // beams.
    h.wave.step(10);
    GameClient* late = h.wave.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<BossHenperorA>(late, h.server->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->breathPhase, h.server->breathPhase, 2e-3f);
    EXPECT_EQ(copy->state, BossHenperorA::STATE_WARNING);
    EXPECT_EQ(copy->stateGoto, h.server->stateGoto);
    EXPECT_NEAR(copy->timeInState, h.server->timeInState, 0.01);
    EXPECT_NEAR(copy->attackAngle, h.server->attackAngle, 2e-3f);
    // The highest UID handed out so far. Whatever is numbered above it was made after the join, so
    // the beams can be told from objects the late client received as copies.
    const int32_t mark = h.wave.server->nextObjectUID - 1;
    ASSERT_GT(h.stepUntilState(BossHenperorA::STATE_BEAMS, 100), 0);
    h.wave.step(1);
    EXPECT_EQ(HenperorFight::madeAbove(late, mark)[HenperorFight::nameOf(BulletTaperVariantElectro::classRecord)], 5);
    for (int32_t uid = mark + 1; uid < h.wave.server->nextObjectUID; ++uid) {
        OqaBase* mine = h.wave.server->lookupObject(uid);
        // Numbers whose object is already gone on the server have nothing to compare.
        if (!mine) continue;
        OqaBase* theirs = late->lookupObject(uid);
        ASSERT_NE(theirs, nullptr) << uid;
        EXPECT_EQ(mine->getRuntimeClass(), theirs->getRuntimeClass()) << uid;
    }
    EXPECT_TRUE(h.wave.inLockStep(false, false));
}

// A hostile host: attack kinds -1 and 4 make nothing; bare bodies spawned
// and copied do not crash; a breath phase far out of range wraps.
TEST(BossHenperor, HostileHostOnAClient) {
    {
        HenperorFight h(&sendHenperorConstruct, 1.25f);
        ASSERT_TRUE(h.start());
        // The valid kinds are the four attacks 0 to 3; these values lie just below, just above and
        // far beyond them.
        for (int32_t kind : {-1, 4, INT_MAX}) {
            SCOPED_TRACE(kind);
            const int32_t mark = h.wave.client->nextObjectUID - 1;
            Packet hostile(PACKET_NETWORK);
            h.wave.onServer([&] {
                // The call is built by hand and put into its own packet, so the bad kind reaches
                // the client without passing through the server's attack().
                BossHenperorAAttackRPC call(h.server, Vector(), kind);
                h.wave.server->queueRPC(&call, &hostile);
            });
            // The packet must still be accepted: an unknown kind is ignored and does not fail the
            // delivery.
            EXPECT_TRUE(RolePair::deliver(hostile, h.wave.client));
            EXPECT_TRUE(HenperorFight::madeAbove(h.wave.client, mark).empty());
            // The warning strips are looked for in their layer as well, because they are made on
            // clients only.
            EXPECT_TRUE(HenperorFight::inLayer<StripBeam>(h.wave.client, LAYER_EFFECTS_BACK).empty());
        }
        for (RuntimeClass* record : {&BossHenperor::classRecord, &BossHenperorA::classRecord}) {
            SCOPED_TRACE(wideToUtf8(record->name));
            OqaBase* bare = nullptr;
            h.wave.onServer([&] {
                // Created from the class record without construct(), so the body is registered and
                // copied to the client with none of its setup done.
                bare = static_cast<OqaBase*>(record->createObject());
                h.wave.server->registerObject(bare, 0);
                GameRig::controllerOf(h.wave.server)->getLayer(LAYER_ENEMIES)->addChild(bare);
            });
            h.wave.step(3);
            ASSERT_NE(h.wave.client->lookupObject(bare->objectUID), nullptr);
            // Only the full fight has attacks to call; the plain base body is just spawned and
            // stepped.
            if (auto* fight = dynamic_cast<BossHenperorA*>(bare)) {
                h.wave.onServer([&] { fight->attack(BossHenperorA::ATTACK_BEAMS, Vector()); });
                h.wave.step(2);
            }
        }
    }
    {
        SCOPED_TRACE("a breath phase far out of range");
        HenperorFight h(&sendHenperorConstruct, 1.25f);
        ASSERT_TRUE(h.start());
        h.server->breathPhase = 60000.5f;
        Packet state(PACKET_NETWORK);
        h.wave.onServer([&] { h.wave.server->sendCopyObject(h.server, &state); });
        // The bad phase is needed only while the copy is packed. The server's boss gets an
        // ordinary value back before the wave steps on.
        h.server->breathPhase = 0.5f;
        EXPECT_TRUE(RolePair::deliver(state, h.wave.client));
        h.wave.step(1);
        // After one step the client's phase must be back within one breath, from 0 up to but not
        // including 1, however large the value it received.
        EXPECT_GE(h.client->breathPhase, 0.0f);
        EXPECT_LT(h.client->breathPhase, 1.0f);
    }
}
