// The cave boss in the boss test wave at zoom 1, on a server and a client:
// its classes and records, the entry along the arc, the satellite and the
// cycle of glides and attacks with the peers in step, what each attack
// makes, the body's pulses and the engine's volume, the stage gifts, hits
// and death, a late joiner and a hostile host.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerChannel.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundChannel.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "fx/ContextBlender.h"
#include "fx/ShakeCamera.h"
#include "game/attachments/Satellite.h"
#include "game/bosses/BossCavePulse.h"
#include "game/bosses/BossCaveRPCs.h"
#include "game/collectibles/Collectible.h"
#include "game/collectibles/CollectibleCoin.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/controller/GameController.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/effects/StripBeam.h"
#include "game/enemies/CrystalMinion.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/BulletPollen.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/DropKind.h"
#include "support/BossTraits.h"
#include "support/ClassRecordRows.h"
#include "support/FigureBossFight.h"

namespace {

using CaveFight = FigureBossFight<BossCaveA>;

NavGotoBezier* caveLastMove(BossCaveA* boss) {
    Navigator* nav = boss->navigator.get();
    return nav && nav->lastChild ? dynamic_cast<NavGotoBezier*>(static_cast<OqaBase*>(nav->lastChild)) : nullptr;
}

// The engine loop's target volume (0 without a play).
float caveEngineVolume(CaveFight& f) {
    SoundChannel* channel = f.client->engineSound.pChannel.get();
    if (!channel) return 0.0f;
    MixerChannel* mixed = f.wave.audio->pMixer->findChannel(channel->channelId);
    return mixed ? mixed->volume + mixed->volumeStep * static_cast<float>(mixed->volumeRampLeft) : 0.0f;
}

ShakeCamera* caveCamera(NetRole* role) {
    auto* context = static_cast<Context*>(GameRig::controllerOf(role)->getPlayfieldBlender());
    return context ? dynamic_cast<ShakeCamera*>(context->pCamera) : nullptr;
}

}  // namespace

TEST(BossCave, ClassesAndRecordsUnderTheirHashedNames) {
    expectClassRecords({
        {&BossCave::classRecord, L"_5e01e596", &EnemyGroupDamageStage::classRecord},
        {&BossCaveA::classRecord, L"_1e3e9897", &BossCave::classRecord},
    });
    Oqa engine{Oqa::BareTag{}};
    expectServerCallRecords({
        {&BossCaveConstructRPC::classRecord, 0xe913727eu, &BossCave::classRecord, 0},
        {&BossCaveOnDamageTakenRPC::classRecord, 0x9d1a5f28u, &BossCave::classRecord, 3},
        {&BossCaveOnDeathRPC::classRecord, 0xeb0114dcu, &BossCave::classRecord, 1},
        {&BossCaveAConstructRPC::classRecord, 0x4dd1473fu, &BossCaveA::classRecord, 0},
        {&BossCaveAAttackRPC::classRecord, 0x50c015f2u, &BossCaveA::classRecord, 2},
        {&BossCaveAOnStateChangeRPC::classRecord, 0x6ab1a97eu, &BossCaveA::classRecord, 0},
    });
    BossCaveA cave;
    expectBossTraits(cave,
                     {.points = 120000,
                      .vulnerableMask = 0x10,
                      .resistantMask = 0,
                      .immuneMask = 0,
                      .damageStages = 4,
                      .bBlocksWaveEnd = true,
                      .bCountedInStatistics = true,
                      .bDieWhenEmpty = false},
                     {{DROP_RANDOM_COIN, 20, 1.0f}});
}

// From construction at frames of 0.05 s: below the field at (0, -4096);
// at 4 s the entry from (-600, 0) (the arc's start) to its middle; the
// satellite at 9 s; then pollen, glide, warning, thrust, glide, fan, glide,
// pollen (4, 3, 5, 6, 3, 7, 3, 4), the peers in step at every change. The
// glides end within fractions 0.25 to 0.75 and pulse from the far end when
// they go back; no pulse lives on into the end of an attack; the engine is
// at 0.001 in states 4, 5 and 7 (and 6) and at 1.0 again in the glides.
TEST(BossCave, EntersDropsASatelliteAndCyclesItsAttacks) {
    CaveFight f(&BossTestWave::sendCaveConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    for (BossCaveA* b : {f.server, f.client}) {
        EXPECT_FLOAT_EQ(b->position.x, 0.0f);
        EXPECT_FLOAT_EQ(b->position.y, -4096.0f);
        EXPECT_EQ(b->hitPoints, 160000);
        EXPECT_EQ(b->maxHitPoints, 160000);
        size_t i = 0;
        const float circles[][3] = {{35.0f, 0.0f, 80.0f}, {-65.0f, 40.0f, 50.0f}};
        for (BasicLink* l = b->collisionCircles.firstChild; l; l = l->next, ++i) {
            auto* c = dynamic_cast<CollisionCircle*>(static_cast<OqaBase*>(l));
            ASSERT_NE(c, nullptr);
            ASSERT_LT(i, 2u);
            EXPECT_FLOAT_EQ(c->offset.x, circles[i][0]);
            EXPECT_FLOAT_EQ(c->offset.y, circles[i][1]);
            EXPECT_FLOAT_EQ(c->radius, circles[i][2]);
        }
        EXPECT_EQ(i, 2u);
    }
    const double start = f.server->timeInState;

    // The server's changes with their times from construction; the client's with its engine,
    // its pulses as the state it leaves ends, and its glides.
    struct Entry {
        double t;
        int32_t state;
    };
    struct Seen {
        int32_t state;
        float volume;
        int pulses;
    };
    std::vector<Entry> entries;
    std::vector<Seen> seen;
    std::vector<float> glideEnds;
    std::vector<bool> glideBack;
    int satellites = 0;
    int pulsesWhileGliding = 0;
    float loud = 0.0f;
    double t = start;
    int32_t before = f.server->state;
    double inState = f.server->timeInState;
    int32_t clientBefore = f.client->state;
    double clientInState = f.client->timeInState;
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    for (int frame = 0; frame < 2000 && seen.size() < 10; ++frame) {
        const int pulsesBefore = f.client->livePulses();
        f.wave.step(1);
        t += CaveFight::FRAME;
        const int32_t s = f.server->state;
        if (s != 0 && (s != before || f.server->timeInState < inState)) {
            entries.push_back({t, s});
            if (s == BossCaveA::STATE_SATELLITE)
                satellites = static_cast<int>(CaveFight::liveAbove<Satellite>(f.wave.server, mark).size());
        }
        before = s;
        inState = f.server->timeInState;
        const int32_t c = f.client->state;
        if (c == BossCaveA::STATE_MOVE) pulsesWhileGliding = std::max(pulsesWhileGliding, f.client->livePulses());
        if (c != 0 && (c != clientBefore || f.client->timeInState < clientInState)) {
            seen.push_back({c, caveEngineVolume(f), pulsesBefore});
            EXPECT_TRUE(f.wave.inLockStep(false, false)) << c;
            if (c == BossCaveA::STATE_ENTRY) {
                NavGotoBezier* entry = caveLastMove(f.client);
                ASSERT_NE(entry, nullptr);
                Vector from, fromPull, to, toPull;
                entry->path.getKnot(0, &from, &fromPull);
                entry->path.getKnot(1, &to, &toPull);
                EXPECT_NEAR(from.x, -600.0f, 1e-3f);
                EXPECT_NEAR(from.y, 0.0f, 1e-3f);
                EXPECT_NEAR(fromPull.x, 300.0f, 1e-3f);
                EXPECT_NEAR(fromPull.y, 300.0f, 1e-3f);
                EXPECT_NEAR(to.x, 600.0f, 1e-3f);
                EXPECT_NEAR(to.y, 0.0f, 1e-3f);
                EXPECT_NEAR(toPull.x, 300.0f, 1e-3f);
                EXPECT_NEAR(toPull.y, -300.0f, 1e-3f);
                EXPECT_FLOAT_EQ(entry->startCurveA, 0.0f);
                EXPECT_FLOAT_EQ(entry->stopCurveA, 0.5f);
                EXPECT_EQ(entry->curveEasing, 4);
                EXPECT_FALSE(entry->bTimeBased);
                EXPECT_FLOAT_EQ(entry->speed, 100.0f);
                // It sets off from the arc's start with its first step.
                f.wave.step(1);
                t += CaveFight::FRAME;
                EXPECT_NEAR(f.client->position.x, -600.0f, 10.0f);
                EXPECT_NEAR(f.client->position.y, 0.0f, 10.0f);
                loud = caveEngineVolume(f);
                clientBefore = f.client->state;
                clientInState = f.client->timeInState;
                before = f.server->state;
                inState = f.server->timeInState;
                continue;
            }
            if (c == BossCaveA::STATE_MOVE) {
                NavGotoBezier* glide = caveLastMove(f.client);
                ASSERT_NE(glide, nullptr);
                EXPECT_EQ(glide->curveEasing, 6);
                EXPECT_FLOAT_EQ(glide->stopCurveA, f.client->curveFraction);
                glideEnds.push_back(f.client->curveFraction);
                glideBack.push_back(f.client->bPulsesReversed);
                EXPECT_EQ(f.client->bPulsesReversed, glide->startCurveA > glide->stopCurveA);
            }
        }
        clientBefore = c;
        clientInState = f.client->timeInState;
    }
    const int32_t states[] = {1, 2, 4, 3, 5, 6, 3, 7, 3, 4};
    const double after[] = {4.0, 5.0, 0.5, 3.0, -1.0, 1.0, 5.0, -1.0, 6.0, -1.0};
    ASSERT_GE(entries.size(), 10u);
    ASSERT_EQ(seen.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(states[i]);
        EXPECT_EQ(entries[i].state, states[i]);
        EXPECT_EQ(seen[i].state, states[i]);
        const double gap = entries[i].t - (i == 0 ? 0.0 : entries[i - 1].t);
        if (after[i] > 0.0) {
            EXPECT_GE(gap, after[i] - 1e-6);
            EXPECT_LE(gap, after[i] + CaveFight::FRAME + 1e-6);
        }
        // No pulse left at the end of an attack.
        if (states[i] == 3) {
            EXPECT_EQ(seen[i].pulses, 0);
        }
    }
    // The satellite at 9 s, from the middle of the arc.
    EXPECT_NEAR(entries[1].t, 9.0, 2 * CaveFight::FRAME + 1e-6);
    EXPECT_EQ(satellites, 1);
    EXPECT_GT(pulsesWhileGliding, 0);
    // The glides' ends, within the middle half of the arc.
    ASSERT_EQ(glideEnds.size(), 3u);
    for (float end : glideEnds) {
        EXPECT_GE(end, 0.25f);
        EXPECT_LT(end, 0.75f);
    }
    EXPECT_EQ(glideBack[0], glideEnds[0] < 0.5f);
    // The engine: loud, then 0.001 of it from the pollen on, loud again in
    // a glide, quiet through the warning and the thrust.
    ASSERT_GT(loud, 0.0f);
    const float volumes[] = {1.0f, 1.0f, 0.001f, 1.0f, 0.001f, 0.001f, 1.0f, 0.001f, 1.0f, 0.001f};
    for (size_t i = 1; i < 10; ++i) EXPECT_NEAR(seen[i].volume / loud, volumes[i], 1e-4f) << states[i];
}

// Each attack on both peers: six pollen seeds down a lower half-turn,
// 100 to 300 away; the thrust's crystal from the top edge above the boss
// straight down with a shake; the warning line on the client alone for a
// second; the fan's five crystals behind the facing. The peers agree.
TEST(BossCave, WhatEachAttackMakes) {
    CaveFight f(&BossTestWave::sendCaveConstruct, 1.0f);
    Sound* spit = f.wave.addSound(L"pollenSpit");
    Sound* thrust = f.wave.addSound(L"crystalThrust");
    ASSERT_TRUE(f.start());
    const Vector at(120.0f, 40.0f, 0.0f);

    // Pollen, ten sprays.
    int32_t mark = f.wave.server->nextObjectUID - 1;
    f.wave.onServer([&] {
        for (int i = 0; i < 10; ++i) f.server->attack(BossCaveA::ATTACK_POLLEN, at);
    });
    f.wave.step(1);
    EXPECT_EQ(f.wave.soundStarts(spit), 2);
    for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
        auto seeds = CaveFight::liveAbove<BulletPollen>(role, mark);
        ASSERT_EQ(seeds.size(), 60u);
        float lowest = TWO_PI, highest = 0.0f;
        for (BulletPollen* seed : seeds) {
            EXPECT_EQ(seed->getParentObject(), GameRig::controllerOf(role)->getLayer(LAYER_ENEMY_BULLETS));
            EXPECT_NEAR(seed->startPoint.x, 120.0f, 0.1f);
            EXPECT_NEAR(seed->startPoint.y, 40.0f, 0.1f);
            const Vector d = seed->endPoint - seed->startPoint;
            float angle = std::atan2(d.y, d.x);
            if (angle < 0.0f) angle += TWO_PI;
            EXPECT_GE(angle, PI - 1e-3f);
            EXPECT_LT(angle, TWO_PI + 1e-3f);
            lowest = std::min(lowest, angle);
            highest = std::max(highest, angle);
            const float distance = std::hypot(d.x, d.y);
            EXPECT_GE(distance, 100.0f - 0.5f);
            EXPECT_LT(distance, 300.0f + 0.5f);
        }
        EXPECT_LT(lowest, 1.25f * PI);
        EXPECT_GT(highest, 1.75f * PI);
    }
    EXPECT_TRUE(f.wave.inLockStep(false, false));

    // The thrust: one crystal anchored at (120, 240), pointing down, 1.3
    // long, out in 1 s, held 1 s, back in 4 s; a shake of 0.1 for 1 s.
    mark = f.wave.server->nextObjectUID - 1;
    f.wave.onServer([&] { f.server->attack(BossCaveA::ATTACK_THRUST, at); });
    f.wave.step(1);
    EXPECT_EQ(f.wave.soundStarts(thrust), 1);
    for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
        auto crystals = CaveFight::liveAbove<CrystalMinion>(role, mark);
        ASSERT_EQ(crystals.size(), 1u);
        CrystalMinion* c = crystals[0];
        EXPECT_EQ(c->getParentObject(), role == f.wave.server ? static_cast<OqaBase*>(f.server) : f.client);
        EXPECT_FLOAT_EQ(c->anchor.x, 120.0f);
        EXPECT_FLOAT_EQ(c->anchor.y, 240.0f);
        EXPECT_NEAR(c->thrustAngle, -HALF_PI, 1e-6f);
        EXPECT_NEAR(c->thrustScale, 1.3f, 1e-6f);
        EXPECT_NEAR(c->thrustTime, 1.0, 1e-3);
        EXPECT_NEAR(c->holdTime, 1.0, 1e-3);
        EXPECT_NEAR(c->retractTime, 4.0, 1e-3);
    }
    ShakeCamera* camera = caveCamera(f.wave.client);
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->shakeAmplitude, 0.1, 1e-6);
    EXPECT_NEAR(camera->shakeDuration, 1.0, 1e-6);
    EXPECT_TRUE(f.wave.inLockStep(false, false));

    // The warning line: the client's alone, down from the attack position,
    // 480 long at zoom 1, red, for a second; it makes no object.
    mark = f.wave.server->nextObjectUID - 1;
    f.wave.onServer([&] { f.server->attack(BossCaveA::ATTACK_WARNING, at); });
    f.wave.step(1);
    EXPECT_EQ(f.wave.server->nextObjectUID - 1, mark);
    EXPECT_TRUE(CaveFight::inLayer<StripBeam>(f.wave.server, LAYER_EFFECTS_BACK).empty());
    auto lines = CaveFight::inLayer<StripBeam>(f.wave.client, LAYER_EFFECTS_BACK);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0]->position.x, 120.0f);
    EXPECT_FLOAT_EQ(lines[0]->position.y, 40.0f);
    EXPECT_FLOAT_EQ(lines[0]->rotation.z, -HALF_PI);
    EXPECT_FLOAT_EQ(lines[0]->scale.x, 1.0f);
    EXPECT_EQ(lines[0]->color, 0xff0000ffu);
    // A second, one frame of it gone.
    EXPECT_NEAR(lines[0]->lifetime, 1.0 - CaveFight::FRAME, 1e-9);
    EXPECT_EQ(lines[0]->pFollowed.get(), f.client);
    f.wave.step(21);
    EXPECT_TRUE(CaveFight::inLayer<StripBeam>(f.wave.client, LAYER_EFFECTS_BACK).empty());

    // The fan, three times: five crystals each at the attack position,
    // facing + 9pi/8 + [0, 3pi/4), 0.5 to 0.9 long, out in 0.5 s, held 10 s,
    // back in 2 s.
    mark = f.wave.server->nextObjectUID - 1;
    const float facing = f.server->navigator->getFacing();
    f.wave.onServer([&] {
        for (int i = 0; i < 3; ++i) f.server->attack(BossCaveA::ATTACK_FAN, at);
    });
    f.wave.step(1);
    for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
        auto crystals = CaveFight::liveAbove<CrystalMinion>(role, mark);
        ASSERT_EQ(crystals.size(), 15u);
        float lowest = TWO_PI, highest = 0.0f;
        for (CrystalMinion* c : crystals) {
            EXPECT_FLOAT_EQ(c->anchor.x, 120.0f);
            EXPECT_FLOAT_EQ(c->anchor.y, 40.0f);
            const float a = c->thrustAngle - facing - 9.0f * PI / 8.0f;
            EXPECT_GE(a, -1e-5f);
            EXPECT_LT(a, 3.0f * PI / 4.0f + 1e-5f);
            lowest = std::min(lowest, a);
            highest = std::max(highest, a);
            EXPECT_GE(c->thrustScale, 0.5f - 1e-6f);
            EXPECT_LT(c->thrustScale, 0.9f + 1e-6f);
            EXPECT_NEAR(c->thrustTime, 0.5, 1e-3);
            EXPECT_NEAR(c->holdTime, 10.0, 1e-2);
            EXPECT_NEAR(c->retractTime, 2.0, 1e-3);
        }
        EXPECT_LT(lowest, PI / 4.0f);
        EXPECT_GT(highest, PI / 2.0f);
    }
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}

// Stage changes at 120,000, 80,000 and 40,000 hit points drop one gift
// each on every peer alike; a hit across two thresholds drops one; the
// crazy beam does 1.25 times.
TEST(BossCave, StageChangesDropOneGiftEach) {
    struct Case {
        int32_t damage;
        int32_t hitPoints;
        int32_t stage;
        int gifts;
    };
    const Case cases[] = {
        {39999, 120001, 0, 0}, {1, 120000, 1, 1}, {40000, 80000, 2, 1},
        {1, 79999, 2, 0},      {79998, 1, 3, 1},
    };
    CaveFight f(&BossTestWave::sendCaveConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        f.hit(c.damage);
        f.wave.step(1);
        for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
            BossCaveA* b = role == f.wave.server ? f.server : f.client;
            EXPECT_EQ(b->hitPoints, c.hitPoints);
            EXPECT_EQ(b->damageStage, c.stage);
            EXPECT_EQ(static_cast<int>(CaveFight::liveAbove<CollectibleGift>(role, mark).size()), c.gifts);
        }
        EXPECT_TRUE(f.wave.inLockStep(false, false));
    }
    // From 160,000 to 70,000: stages 0 to 2 at once, one gift.
    f.wave.onServer([&] { EnemySetHitPointsRPC::send(f.server, 160000, -1); });
    f.wave.step(1);
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    f.hit(90000);
    f.wave.step(1);
    EXPECT_EQ(f.client->damageStage, 2);
    EXPECT_EQ(CaveFight::liveAbove<CollectibleGift>(f.wave.client, mark).size(), 1u);
    EXPECT_TRUE(f.wave.inLockStep(false, false));

    struct Damage {
        int32_t type;
        int dealt;
    };
    for (const Damage& d : {Damage{0, 1000}, Damage{0x10, 1250}, Damage{0x40, 1000}, Damage{0x80, 1000}}) {
        int dealt = 0;
        f.hit(1000, d.type, &dealt);
        EXPECT_EQ(dealt, d.dealt) << d.type;
    }
}

// A hit squishes on the client at a pitch offset of -0.25 to 0.25; the
// lethal hit's record (delivered by hand) plays none.
TEST(BossCave, HitsSquishButTheLethalOneDoesNot) {
    CaveFight f(&BossTestWave::sendCaveConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    f.hit(1000);
    f.wave.step(1);
    ASSERT_EQ(f.groupStarts(L"impactSquishes"), 1);
    EXPECT_GE(f.groupRates(L"impactSquishes")[0], 0.75f);
    EXPECT_LE(f.groupRates(L"impactSquishes")[0], 1.25f);
    f.wave.step(5);
    Packet lethal(PACKET_NETWORK);
    f.wave.onServer([&] {
        BossCaveOnDamageTakenRPC call(f.server, nullptr, f.server->position, true);
        f.wave.server->queueRPC(&call, &lethal);
    });
    EXPECT_TRUE(RolePair::deliver(lethal, f.wave.client));
    EXPECT_EQ(f.groupStarts(L"impactSquishes"), 1);
}

// Death: twenty coins and a satellite, every enemy bullet gone, the
// crystals with the boss, the blast on the client only.
TEST(BossCave, DeathDropsCoinsAndASatelliteAndClearsTheBullets) {
    CaveFight f(&BossTestWave::sendCaveConstruct, 1.0f);
    Sound* blast = f.wave.addSound(L"explosionBoss");
    ASSERT_TRUE(f.start());
    // Out of its wait below the field, where its drops would be lost.
    f.wave.onServer([&] { NavigatorJumpToRPC::send(f.server->navigator.get(), Vector(0.0f, 0.0f, 0.0f), 0.0f, nullptr); });
    f.wave.step(1);
    f.wave.onServer([&] {
        for (int32_t kind : {BossCaveA::ATTACK_POLLEN, BossCaveA::ATTACK_THRUST, BossCaveA::ATTACK_FAN})
            f.server->attack(kind, Vector(0.0f, 0.0f, 0.0f));
    });
    f.wave.step(1);
    ASSERT_EQ(CaveFight::inLayer<BulletPollen>(f.wave.client, LAYER_ENEMY_BULLETS).size(), 6u);
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    const int32_t uid = f.server->objectUID;
    std::vector<int32_t> crystals;
    for (CrystalMinion* c : CaveFight::liveAbove<CrystalMinion>(f.wave.server, 0)) crystals.push_back(c->objectUID);
    ASSERT_EQ(crystals.size(), 6u);
    f.hit(160000);
    f.wave.step(2);
    for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
        EXPECT_EQ(role->lookupObject(uid), nullptr);
        for (int32_t c : crystals) EXPECT_EQ(role->lookupObject(c), nullptr) << c;
        EXPECT_TRUE(CaveFight::inLayer<OqaBase>(role, LAYER_ENEMY_BULLETS).empty());
        EXPECT_EQ(CaveFight::liveAbove<CollectibleCoin>(role, mark).size(), 20u);
        EXPECT_EQ(CaveFight::liveAbove<Collectible>(role, mark).size(), 20u);
        EXPECT_EQ(CaveFight::liveAbove<CollectibleGift>(role, mark).size(), 0u);
        auto satellites = CaveFight::liveAbove<Satellite>(role, mark);
        ASSERT_EQ(satellites.size(), 1u);
        EXPECT_EQ(satellites[0]->getParentObject(), GameRig::controllerOf(role)->getLayer(LAYER_SATELLITES));
    }
    EXPECT_EQ(f.wave.soundStarts(blast), 1);
    EXPECT_EQ(CaveFight::inLayer<FlamingDebrisEmitter>(f.wave.client, LAYER_EFFECTS_FRONT).size(), 1u);
    EXPECT_TRUE(CaveFight::inLayer<FlamingDebrisEmitter>(f.wave.server, LAYER_EFFECTS_FRONT).empty());
    ShakeCamera* camera = caveCamera(f.wave.client);
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->shakeAmplitude, 0.12, 1e-6);
    EXPECT_NEAR(camera->shakeDuration, 2.5, 1e-6);
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}

// A client joining in the first glide gets the state and the arc
// fraction; what the fight makes from then on (the warning, the thrust's
// crystal, the fan) takes the server's UIDs there.
TEST(BossCave, LateJoinerStaysInStep) {
    CaveFight f(&BossTestWave::sendCaveConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    ASSERT_GT(f.stepUntilState(BossCaveA::STATE_MOVE, 600), 0);
    f.wave.step(2);
    GameClient* late = f.wave.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<BossCaveA>(late, f.server->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->state, BossCaveA::STATE_MOVE);
    EXPECT_NEAR(copy->curveFraction, f.server->curveFraction, 1e-3f);
    EXPECT_EQ(copy->maxHitPoints, 160000);
    EXPECT_EQ(copy->hitPoints, 160000);
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    // The thrust's crystal may outlive the short glide after it: the fan's
    // are counted from that glide on.
    ASSERT_GT(f.stepUntilState(BossCaveA::STATE_THRUST, 600), 0);
    ASSERT_GT(f.stepUntilState(BossCaveA::STATE_MOVE, 600), 0);
    const int32_t fanMark = f.wave.server->nextObjectUID - 1;
    ASSERT_GT(f.stepUntilState(BossCaveA::STATE_FAN, 600), 0);
    f.wave.step(1);
    EXPECT_EQ(CaveFight::liveAbove<CrystalMinion>(late, fanMark).size(), 5u);
    for (int32_t uid = mark + 1; uid < f.wave.server->nextObjectUID; ++uid)
        if (OqaBase* mine = f.wave.server->lookupObject(uid)) {
            ASSERT_NE(late->lookupObject(uid), nullptr) << uid;
            EXPECT_EQ(late->lookupObject(uid)->getRuntimeClass(), mine->getRuntimeClass()) << uid;
        }
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}

// A hostile host: attack kinds outside 0-3 make nothing; bare bodies and fights spawned, copied,
// attacked, hit and killed: nothing crashes.
TEST(BossCave, HostileHostOnAClient) {
    CaveFight f(&BossTestWave::sendCaveConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    for (int32_t kind : {-1, 4, INT_MAX, INT_MIN}) {
        const int32_t mark = f.wave.client->nextObjectUID - 1;
        Packet hostile(PACKET_NETWORK);
        f.wave.onServer([&] {
            BossCaveAAttackRPC call(f.server, Vector(), kind);
            f.wave.server->queueRPC(&call, &hostile);
        });
        RolePair::deliver(hostile, f.wave.client);
        EXPECT_TRUE(CaveFight::madeAbove(f.wave.client, mark).empty()) << kind;
        EXPECT_TRUE(CaveFight::inLayer<StripBeam>(f.wave.client, LAYER_EFFECTS_BACK).empty()) << kind;
    }
    for (RuntimeClass* record : {&BossCave::classRecord, &BossCaveA::classRecord}) {
        SCOPED_TRACE(wideToUtf8(record->name));
        OqaBase* bare = nullptr;
        f.wave.onServer([&] {
            bare = static_cast<OqaBase*>(record->createObject());
            f.wave.server->registerObject(bare, 0);
            GameRig::controllerOf(f.wave.server)->getLayer(LAYER_ENEMIES)->addChild(bare);
        });
        f.wave.step(3);
        const int32_t uid = bare->objectUID;
        ASSERT_NE(f.wave.client->lookupObject(uid), nullptr);
        auto* body = static_cast<BossCave*>(bare);
        if (auto* fight = dynamic_cast<BossCaveA*>(bare)) {
            f.wave.onServer([&] {
                for (int32_t kind = 0; kind < 4; ++kind) fight->attack(kind, Vector());
                fight->gotoState(BossCaveA::STATE_MOVE, 0.0);
            });
            f.wave.step(2);
        }
        f.wave.onServer([&] {
            body->maxHitPoints = 1000;
            EnemySetHitPointsRPC::send(body, 1000, -1);
            body->takeDamage(nullptr, nullptr, 10, 0, false, nullptr, Vector());
            body->takeDamage(nullptr, nullptr, 5000, 0, false, nullptr, Vector());
        });
        f.wave.step(3);
    }
}
