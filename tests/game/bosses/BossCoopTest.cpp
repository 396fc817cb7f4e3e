// The coop boss in the boss test wave at zoom 1, on a server and a client:
// its classes and records, the cycle of chicks, fireworks, chickens and the
// force field with the peers in lock step, what each attack makes, the
// stage drops, the wobble and the yolk cracks, the damage masks, the death,
// a late joiner and a hostile host.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "game/attachments/Satellite.h"
#include "game/bosses/BossCoopRPCs.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/effects/FadingFlash.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/enemies/ChickMinion.h"
#include "game/enemies/CornFireworkMinion.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/RazizorMetalMinion.h"
#include "game/navigation/NavGotoBezierWobble.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/projectiles/BulletForceFieldBlue.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/DropKind.h"
#include "support/BossTraits.h"
#include "support/ClassRecordRows.h"
#include "support/FigureBossFight.h"
#include "support/PeerLoadCheck.h"

namespace {

using CoopFight = FigureBossFight<BossCoopA>;

// Game objects of class T (or derived) registered above the UID.
template <class T>
int coopMade(NetRole* role, int32_t mark) {
    return static_cast<int>(CoopFight::liveAbove<T>(role, mark).size());
}

// The enemies among the boss's children.
int coopBrood(const OqaBase* boss) {
    int n = 0;
    for (BasicLink* l = boss->firstChild; l; l = l->next) n += dynamic_cast<Enemy*>(static_cast<OqaBase*>(l)) ? 1 : 0;
    return n;
}

// The minion's first two navigation commands.
template <class Move>
Move* coopFirstMove(Enemy* minion, NavCommand** then = nullptr) {
    Navigator* nav = minion->navigator.get();
    if (!nav || !nav->firstChild) return nullptr;
    if (then) then[0] = dynamic_cast<NavCommand*>(static_cast<OqaBase*>(nav->firstChild->next));
    return dynamic_cast<Move*>(static_cast<OqaBase*>(nav->firstChild));
}

// An attack of the server's boss, sent to the client in a payload of its
// own, as the game's attacks come ticks apart (a second on one boss in one
// payload is malformed); the client still takes all of a step's payloads in
// one frame.
void attackInAPayloadOfItsOwn(CoopFight& f, int32_t kind) {
    f.server->attack(kind, f.server->position);
    f.wave.server->flushOutgoing();
}

Vector coopKnot(NavGotoBezier* move, int32_t index, Vector* control) {
    Vector at;
    move->path.getKnot(index, &at, control);
    return at;
}

}  // namespace

TEST(BossCoop, ClassesAndRecordsUnderTheirHashedNames) {
    expectClassRecords({
        {&BossCoop::classRecord, L"_5e022048", &EnemyGroupDamageStage::classRecord},
        {&BossCoopA::classRecord, L"_1e462989", &BossCoop::classRecord},
    });
    Oqa engine{Oqa::BareTag{}};
    expectServerCallRecords({
        {&BossCoopConstructRPC::classRecord, 0xa49a33b0u, &BossCoop::classRecord, 0},
        {&BossCoopOnDamageTakenRPC::classRecord, 0x53a2695au, &BossCoop::classRecord, 3},
        {&BossCoopOnDeathRPC::classRecord, 0x1b21e18eu, &BossCoop::classRecord, 1},
        {&BossCoopAConstructRPC::classRecord, 0x7a302eb1u, &BossCoopA::classRecord, 0},
        {&BossCoopAAttackRPC::classRecord, 0x80e0e2a4u, &BossCoopA::classRecord, 2},
        {&BossCoopAOnStateChangeRPC::classRecord, 0xf23af9f0u, &BossCoopA::classRecord, 0},
    });
    // Points, masks, one atom carried for sure, five stages, a wave blocker
    // that lives on without members.
    BossCoopA coop;
    expectBossTraits(coop,
                     {.points = 300000,
                      .vulnerableMask = 0x40,
                      .resistantMask = 0x80,
                      .immuneMask = 0,
                      .damageStages = 5,
                      .bBlocksWaveEnd = true,
                      .bCountedInStatistics = true,
                      .bDieWhenEmpty = false},
                     {{DROP_ATOM, 1, 1.0f}});
    EXPECT_FLOAT_EQ(coop.spawnOffset.x, 10.0f);
    EXPECT_FLOAT_EQ(coop.spawnOffset.y, 60.0f);
}

// From construction: chicks from 8 s (6 bursts of 4, 0.25 s apart),
// fireworks from 14.25 s (4 launches of 2, 1 s apart), chickens from
// 22.25 s (8 releases of 4, 0.25 s apart), the force field at 29 s, chicks
// again at 35 s; the peers agree after every attack; the coop never moves.
TEST(BossCoop, CyclesChicksFireworksChickensAndTheField) {
    CoopFight f(&BossTestWave::sendCoopConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    for (BossCoopA* b : {f.server, f.client}) {
        EXPECT_FLOAT_EQ(b->position.x, 0.0f);
        EXPECT_FLOAT_EQ(b->position.y, 0.0f);
        EXPECT_EQ(b->hitPoints, 300000);
        EXPECT_EQ(b->maxHitPoints, 300000);
        EXPECT_EQ(b->state, BossCoopA::STATE_IDLE);
        EXPECT_EQ(b->stateGoto, BossCoopA::STATE_CHICKS);
    }
    struct Attack {
        double at;
        int chicks, chickens, fireworks, fields;
    };
    std::vector<Attack> expected;
    for (int i = 0; i < 6; ++i) expected.push_back({8.0 + 0.25 * i, 4, 0, 0, 0});
    for (int i = 0; i < 4; ++i) expected.push_back({14.25 + 1.0 * i, 0, 0, 2, 0});
    for (int i = 0; i < 8; ++i) expected.push_back({22.25 + 0.25 * i, 0, 4, 0, 0});
    expected.push_back({29.0, 0, 0, 0, 1});
    expected.push_back({35.0, 4, 0, 0, 0});

    // Frames of 1/16 s, which every delay of the cycle divides.
    constexpr double frame = 0.0625;
    f.wave.frameLength = frame;
    // The boss's clock runs from its construction.
    const double start = f.server->timeInState;
    std::vector<Attack> seen;
    for (int n = 1; start + n * frame < 35.25; ++n) {
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        f.wave.step(1);
        const Attack a{start + n * frame, coopMade<ChickMinion>(f.wave.server, mark),
                       coopMade<RazizorMetalMinion>(f.wave.server, mark),
                       coopMade<CornFireworkMinion>(f.wave.server, mark),
                       coopMade<BulletForceFieldBlue>(f.wave.server, mark)};
        if (a.chicks + a.chickens + a.fireworks + a.fields == 0) continue;
        seen.push_back(a);
        // The client has made the same a frame later.
        f.wave.step(1);
        ++n;
        EXPECT_TRUE(f.wave.inLockStep(false, false)) << a.at;
    }
    ASSERT_EQ(seen.size(), expected.size());
    // Each attack after its delay, give or take a frame of the clock's rounding.
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].at);
        const double gap = i == 0 ? seen[0].at : seen[i].at - seen[i - 1].at;
        const double wanted = i == 0 ? expected[0].at : expected[i].at - expected[i - 1].at;
        EXPECT_GE(gap, wanted - 1e-6);
        EXPECT_LE(gap, wanted + frame + 1e-6);
        EXPECT_EQ(seen[i].chicks, expected[i].chicks);
        EXPECT_EQ(seen[i].chickens, expected[i].chickens);
        EXPECT_EQ(seen[i].fireworks, expected[i].fireworks);
        EXPECT_EQ(seen[i].fields, expected[i].fields);
    }
    // Still at the centre, upright.
    for (BossCoopA* b : {f.server, f.client}) {
        EXPECT_FLOAT_EQ(b->position.x, 0.0f);
        EXPECT_FLOAT_EQ(b->position.y, 0.0f);
        EXPECT_FLOAT_EQ(b->rotation.z, 0.0f);
    }
}

// The paths each attack gives its brood; the force field 100 above the
// boss; the client's flash and wobble after a spawn.
TEST(BossCoop, WhatEachAttackMakes) {
    CoopFight f(&BossTestWave::sendCoopConstruct, 1.0f);
    Sound* spawn = f.wave.addSound(L"spawnerSpawn");
    ASSERT_TRUE(f.start());
    const Vector origin(10.0f, 60.0f, 0.0f);

    // Chicks: from the origin in a direction between -pi/8 and 9pi/8 to
    // y = 276 (1.15 x 240), -400 <= x < 400, further right the further
    // left they burst out; 150 a second, easing 2, then removed.
    int32_t mark = f.wave.server->nextObjectUID - 1;
    for (int burst = 0; burst < 10; ++burst)
        f.wave.onServer([&] { attackInAPayloadOfItsOwn(f, BossCoopA::ATTACK_CHICKS); });
    f.wave.step(1);
    // (One playback of it at a time.)
    EXPECT_EQ(f.wave.soundStarts(spawn), 1);
    EXPECT_FLOAT_EQ(f.client->wobble, 0.9f);
    EXPECT_FLOAT_EQ(f.server->wobble, 0.0f);
    {
        auto flashes = CoopFight::inLayer<FadingFlash>(f.wave.client, LAYER_EFFECTS_FRONT);
        ASSERT_EQ(flashes.size(), 10u);
        EXPECT_EQ(flashes[0]->color, 0xff50a4cdu);
        EXPECT_FLOAT_EQ(flashes[0]->startScale, 2.0f);
        EXPECT_DOUBLE_EQ(flashes[0]->rate, 4.0);
        EXPECT_TRUE(CoopFight::inLayer<FadingFlash>(f.wave.server, LAYER_EFFECTS_FRONT).empty());
    }
    auto chicks = CoopFight::allAbove<ChickMinion>(f.wave.client, mark);
    ASSERT_EQ(chicks.size(), 40u);
    for (ChickMinion* chick : chicks) {
        EXPECT_EQ(chick->getParentObject(), f.client);
        NavCommand* then = nullptr;
        auto* path = coopFirstMove<NavGotoBezier>(chick, &then);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->getRuntimeClass(), &NavGotoBezier::classRecord);
        EXPECT_NE(dynamic_cast<NavKill*>(then), nullptr);
        EXPECT_FALSE(path->bTimeBased);
        EXPECT_FLOAT_EQ(path->speed, 150.0f);
        EXPECT_EQ(path->curveEasing, 2);
        Vector pull, toward;
        const Vector from = coopKnot(path, 0, &pull);
        const Vector target = coopKnot(path, 1, &toward);
        EXPECT_NEAR(from.x, origin.x, 1e-3f);
        EXPECT_NEAR(from.y, origin.y, 1e-3f);
        EXPECT_NEAR(std::hypot(pull.x, pull.y), 400.0f, 0.5f);
        const float a = std::atan2(pull.y, pull.x);
        const float burst = a < -HALF_PI ? a + TWO_PI : a;
        EXPECT_GE(burst, -PI / 8.0f - 1e-3f);
        EXPECT_LE(burst, 9.0f * PI / 8.0f + 1e-3f);
        EXPECT_NEAR(target.y, 276.0f, 0.1f);
        EXPECT_GE(target.x, -400.0f);
        EXPECT_LT(target.x, 400.0f);
        // One number: x = 800 r - 400 with the burst at 5pi/4 r - pi/8.
        EXPECT_NEAR(target.x, 800.0f * (burst + PI / 8.0f) / (1.25f * PI) - 400.0f, 0.5f);
        EXPECT_NEAR(toward.x, 0.0f, 1e-3f);
        EXPECT_NEAR(toward.y, 100.0f, 1e-2f);
    }
    EXPECT_TRUE(f.wave.inLockStep(false, false));

    // Chickens: metal bodies (frames 0-47), the fourth face, watching the
    // player; a wobbling path from the origin to the field grown by 50, out
    // between pi/4 and 3pi/4 from the centre, then removed.
    mark = f.wave.server->nextObjectUID - 1;
    for (int release = 0; release < 10; ++release)
        f.wave.onServer([&] { attackInAPayloadOfItsOwn(f, BossCoopA::ATTACK_CHICKENS); });
    f.wave.step(1);
    // Restarted by the chickens.
    EXPECT_FLOAT_EQ(f.client->wobble, 0.9f);
    auto chickens = CoopFight::allAbove<RazizorMetalMinion>(f.wave.client, mark);
    ASSERT_EQ(chickens.size(), 40u);
    int lowFrames = 0, highFrames = 0;
    for (RazizorMetalMinion* chicken : chickens) {
        EXPECT_EQ(chicken->getParentObject(), f.client);
        EXPECT_EQ(chicken->bodyStyle, 2);
        EXPECT_GE(chicken->bodyFrame, 0);
        EXPECT_LT(chicken->bodyFrame, 48);
        lowFrames += chicken->bodyFrame < 24 ? 1 : 0;
        highFrames += chicken->bodyFrame >= 24 ? 1 : 0;
        EXPECT_EQ(chicken->faceStyle, 3);
        EXPECT_EQ(chicken->lookMode, 2);
        NavCommand* then = nullptr;
        auto* path = coopFirstMove<NavGotoBezierWobble>(chicken, &then);
        ASSERT_NE(path, nullptr);
        EXPECT_NE(dynamic_cast<NavKill*>(then), nullptr);
        EXPECT_FLOAT_EQ(path->speed, 150.0f);
        EXPECT_FALSE(path->bTimeBased);
        EXPECT_FLOAT_EQ(path->wobbleAmplitude, 20.0f);
        EXPECT_NEAR(path->wobbleFrequency, PI, 1e-6);
        EXPECT_FLOAT_EQ(path->wobbleTilt, 0.25f);
        Vector pull, toward;
        const Vector from = coopKnot(path, 0, &pull);
        const Vector exit = coopKnot(path, 1, &toward);
        EXPECT_NEAR(from.x, origin.x, 1e-3f);
        EXPECT_NEAR(from.y, origin.y, 1e-3f);
        EXPECT_NEAR(std::hypot(pull.x, pull.y), 400.0f, 0.5f);
        // Out of the coop to the left or right half, pi/4 to 5pi/8 off straight up.
        float off = std::atan2(pull.y, pull.x) - HALF_PI;
        off = std::fabs(off < -PI ? off + TWO_PI : off);
        EXPECT_GE(off, QUARTER_PI - 1e-3f);
        EXPECT_LE(off, 5.0f * PI / 8.0f + 1e-3f);
        const bool bOnTop = std::fabs(exit.y - 290.0f) < 0.1f;
        const bool bOnSide = std::fabs(std::fabs(exit.x) - 450.0f) < 0.1f;
        EXPECT_TRUE(bOnTop || bOnSide) << exit.x << ", " << exit.y;
        const float q = std::atan2(exit.y, exit.x);
        EXPECT_GE(q, QUARTER_PI - 1e-3f);
        EXPECT_LE(q, 3.0f * QUARTER_PI + 1e-3f);
        EXPECT_NEAR(std::atan2(toward.y, toward.x), q, 2e-3f);
        EXPECT_NEAR(std::hypot(toward.x, toward.y), 400.0f, 0.5f);
    }
    EXPECT_GT(lowFrames, 0);
    EXPECT_GT(highFrames, 0);
    EXPECT_TRUE(f.wave.inLockStep(false, false));

    // Fireworks: from (-480, -240) or (480, -240) up to a target with
    // -400 <= x < 400 and -120 <= y < 240 in 4 s; scale and burst size from
    // one number; no flash, no sound.
    mark = f.wave.server->nextObjectUID - 1;
    const size_t flashesBefore = CoopFight::inLayer<FadingFlash>(f.wave.client, LAYER_EFFECTS_FRONT).size();
    for (int launch = 0; launch < 10; ++launch)
        f.wave.onServer([&] { attackInAPayloadOfItsOwn(f, BossCoopA::ATTACK_FIREWORKS); });
    f.wave.step(1);
    // Not restarted by the fireworks.
    EXPECT_FLOAT_EQ(f.client->wobble, 0.8f);
    EXPECT_LE(CoopFight::inLayer<FadingFlash>(f.wave.client, LAYER_EFFECTS_FRONT).size(), flashesBefore);
    auto fireworks = CoopFight::allAbove<CornFireworkMinion>(f.wave.client, mark);
    ASSERT_EQ(fireworks.size(), 20u);
    int lefts = 0, rights = 0;
    for (CornFireworkMinion* firework : fireworks) {
        EXPECT_EQ(firework->getParentObject(), f.client);
        NavCommand* then = nullptr;
        auto* path = coopFirstMove<NavGotoBezier>(firework, &then);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(then, nullptr);
        EXPECT_TRUE(path->bTimeBased);
        EXPECT_FLOAT_EQ(path->speed, 0.25f);
        Vector pull, toward;
        const Vector from = coopKnot(path, 0, &pull);
        const Vector target = coopKnot(path, 1, &toward);
        EXPECT_NEAR(std::fabs(from.x), 480.0f, 0.1f);
        EXPECT_NEAR(from.y, -240.0f, 0.1f);
        (from.x < 0.0f ? lefts : rights) += 1;
        EXPECT_NEAR(pull.x, from.x < 0.0f ? 100.0f : -100.0f, 0.1f);
        EXPECT_NEAR(pull.y, 200.0f, 0.1f);
        EXPECT_NEAR(toward.x, 0.0f, 1e-3f);
        EXPECT_NEAR(toward.y, -240.0f, 0.1f);
        EXPECT_GE(target.x, -400.0f - 0.2f);
        EXPECT_LT(target.x, 400.0f + 0.2f);
        EXPECT_GE(target.y, -120.0f - 0.1f);
        EXPECT_LT(target.y, 240.0f + 0.1f);
        EXPECT_NEAR(firework->targetPosition.x, target.x, 0.2f);
        EXPECT_NEAR(firework->targetPosition.y, target.y, 0.2f);
        // size 30 + 30 r3 and scale 0.65 + 0.35 r3.
        const float r3 = (firework->explosionSize - 30.0f) / 30.0f;
        EXPECT_GE(r3, -1e-3f);
        EXPECT_LE(r3, 1.0f + 1e-3f);
        EXPECT_NEAR(firework->scale.x, 0.65f + 0.35f * r3, 2e-3f);
    }
    EXPECT_GT(lefts, 0);
    EXPECT_GT(rights, 0);
    EXPECT_TRUE(f.wave.inLockStep(false, false));

    // The force field: 100 above the attack position, radius 300, 5 s, fade
    // fraction 0.35, anchored to the boss, among the enemy bullets.
    f.wave.onServer([&] { f.server->attack(BossCoopA::ATTACK_FORCE_FIELD, Vector(40.0f, -20.0f, 0.0f)); });
    f.wave.step(1);
    for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
        auto fields = CoopFight::inLayer<BulletForceFieldBlue>(role, LAYER_ENEMY_BULLETS);
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_FLOAT_EQ(fields[0]->position.x, 40.0f);
        EXPECT_FLOAT_EQ(fields[0]->position.y, 80.0f);
        EXPECT_FLOAT_EQ(fields[0]->radius, 300.0f);
        EXPECT_NEAR(fields[0]->lifeRate, 0.2, 1e-3);
        EXPECT_NEAR(fields[0]->fadeFraction, 0.35, 1e-3);
        EXPECT_EQ(fields[0]->anchor.get(), role == f.wave.server ? static_cast<OqaBase*>(f.server) : f.client);
    }
    EXPECT_NEAR(f.client->wobble, 0.7f, 1e-6f);
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}

// Stage changes at 240,000, 180,000, 120,000 and 60,000 hit points: a gift
// and a power-up on every peer alike, a satellite only at the change to
// stage 2; a hit that skips a stage drops once.
TEST(BossCoop, StageChangesDropGiftsPowerUpsAndOneSatellite) {
    struct Case {
        int32_t damage;
        int32_t hitPoints;
        int32_t stage;
        int gifts, atoms, satellites;
    };
    const Case cases[] = {
        {59999, 240001, 0, 0, 0, 0}, {1, 240000, 1, 1, 1, 0}, {59999, 180001, 1, 0, 0, 0}, {1, 180000, 2, 1, 1, 1},
        {60000, 120000, 3, 1, 1, 0}, {1, 119999, 3, 0, 0, 0}, {119998, 1, 4, 1, 1, 0},
    };
    CoopFight f(&BossTestWave::sendCoopConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        f.hit(c.damage);
        f.wave.step(1);
        for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
            BossCoopA* b = role == f.wave.server ? f.server : f.client;
            EXPECT_EQ(b->hitPoints, c.hitPoints);
            EXPECT_EQ(b->damageStage, c.stage);
            EXPECT_EQ(coopMade<CollectibleGift>(role, mark), c.gifts);
            EXPECT_EQ(coopMade<CollectibleAtom>(role, mark), c.atoms);
            auto satellites = CoopFight::allAbove<Satellite>(role, mark);
            ASSERT_EQ(static_cast<int>(satellites.size()), c.satellites);
            // Drops from the middle of the bottom edge.
            for (Satellite* s : satellites)
                EXPECT_EQ(s->getParentObject(), GameRig::controllerOf(role)->getLayer(LAYER_SATELLITES));
        }
        EXPECT_TRUE(f.wave.inLockStep(false, false));
    }
    // Skipping a stage: a fresh boss from 300,000 to 130,000 (stage 0 to 2)
    // drops one gift, one power-up and the satellite.
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    f.wave.onServer([&] { EnemySetHitPointsRPC::send(f.server, 250000, -1); });
    f.wave.step(1);
    f.hit(70000);
    f.wave.step(1);
    EXPECT_EQ(f.client->damageStage, 2);
    EXPECT_EQ(coopMade<CollectibleGift>(f.wave.client, mark), 1);
    EXPECT_EQ(coopMade<CollectibleAtom>(f.wave.client, mark), 1);
    EXPECT_EQ(coopMade<Satellite>(f.wave.client, mark), 1);
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}

// Every hit, the lethal one too, wobbles the body (clients only) and cracks
// a yolk at a pitch offset of -0.5 to -0.4; the wobble falls from 1 to 0 in
// 0.5 s: at 0.875 the body is (1 / 0.95625, 0.95625). Corn shots do 0.85
// times, the machine gun's 1.25 times.
TEST(BossCoop, HitsWobbleAndCrack) {
    struct Stretch {
        float wobble, s;
    };
    for (const Stretch& c : {Stretch{1.0f, 1.0f}, Stretch{0.875f, 0.95625f}, Stretch{0.75f, 1.0f},
                             Stretch{0.625f, 1.03125f}, Stretch{0.375f, 0.98125f}, Stretch{0.0f, 1.0f}})
        EXPECT_NEAR(BossCoop::stretchAt(c.wobble), c.s, 1e-6f) << c.wobble;

    CoopFight f(&BossTestWave::sendCoopConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    // A hit: a crack (each yolk sound plays twice at most at once, the
    // group once in 0.1 s), the wobble on the client only.
    f.hit(1000);
    f.wave.step(1);
    ASSERT_EQ(f.groupStarts(L"yolkCracks"), 1);
    EXPECT_GE(f.groupRates(L"yolkCracks")[0], 0.5f);
    EXPECT_LE(f.groupRates(L"yolkCracks")[0], 0.6f);
    EXPECT_FLOAT_EQ(f.client->wobble, 0.9f);
    EXPECT_FLOAT_EQ(f.server->wobble, 0.0f);
    f.wave.step(10);
    ASSERT_FLOAT_EQ(f.client->wobble, 0.0f);
    EXPECT_FLOAT_EQ(f.client->scale.x, 1.0f);
    EXPECT_FLOAT_EQ(f.client->scale.y, 1.0f);

    // One frame of 1/16 s after the hit.
    f.hit(1000);
    f.wave.frameLength = 0.0625;
    f.wave.step(1);
    f.wave.frameLength = CoopFight::FRAME;
    EXPECT_FLOAT_EQ(f.client->wobble, 0.875f);
    EXPECT_NEAR(f.client->scale.y, 0.95625f, 1e-6f);
    EXPECT_NEAR(f.client->scale.x, 1.0f / 0.95625f, 1e-6f);
    EXPECT_FLOAT_EQ(f.server->scale.y, 1.0f);
    // A hit during the wobble restarts it at 1.
    f.hit(1000);
    f.wave.step(1);
    EXPECT_FLOAT_EQ(f.client->wobble, 0.9f);
    f.wave.step(8);
    EXPECT_NEAR(f.client->wobble, 0.1f, 1e-5f);
    // Gone half a second after the hit, give or take the last frame's rounding.
    f.wave.step(1);
    EXPECT_NEAR(f.client->wobble, 0.0f, 1e-5f);
    f.wave.step(1);
    EXPECT_FLOAT_EQ(f.client->wobble, 0.0f);
    EXPECT_FLOAT_EQ(f.client->scale.x, 1.0f);
    EXPECT_FLOAT_EQ(f.client->scale.y, 1.0f);

    // Damage by type.
    struct Damage {
        int32_t type;
        int dealt;
    };
    for (const Damage& d : {Damage{0, 1000}, Damage{0x80, 850}, Damage{0x40, 1250}, Damage{0x01, 1000}}) {
        int dealt = 0;
        f.hit(1000, d.type, &dealt);
        EXPECT_EQ(dealt, d.dealt) << d.type;
    }
    f.wave.step(1);
    EXPECT_EQ(f.client->hitPoints, 300000 - 3000 - 1000 - 850 - 1250 - 1000);
}

// The lethal hit cracks and wobbles too: its record alone, delivered by
// hand (in play the death that follows removes the body at once).
TEST(BossCoop, TheLethalHitCracksAndWobbles) {
    CoopFight f(&BossTestWave::sendCoopConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    Packet lethal(PACKET_NETWORK);
    f.wave.onServer([&] {
        BossCoopOnDamageTakenRPC call(f.server, nullptr, f.server->position, true);
        f.wave.server->queueRPC(&call, &lethal);
    });
    EXPECT_TRUE(RolePair::deliver(lethal, f.wave.client));
    EXPECT_EQ(f.groupStarts(L"yolkCracks"), 1);
    EXPECT_FLOAT_EQ(f.client->wobble, 1.0f);
    // No stage change on a lethal hit.
    EXPECT_EQ(f.client->damageStage, 0);
}

// Death: the server's atom and satellite, every enemy bullet gone (the
// field too), the brood gone with the boss, the blast on the client; the
// peers agree.
TEST(BossCoop, DeathTakesTheBroodAndTheBullets) {
    CoopFight f(&BossTestWave::sendCoopConstruct, 1.0f);
    Sound* blast = f.wave.addSound(L"explosionBoss");
    ASSERT_TRUE(f.start());
    f.wave.onServer([&] {
        for (int32_t kind : {BossCoopA::ATTACK_CHICKS, BossCoopA::ATTACK_CHICKENS, BossCoopA::ATTACK_FIREWORKS,
                             BossCoopA::ATTACK_FORCE_FIELD})
            attackInAPayloadOfItsOwn(f, kind);
    });
    f.wave.step(1);
    EXPECT_EQ(coopBrood(f.client), 10);
    ASSERT_EQ(CoopFight::inLayer<BulletForceFieldBlue>(f.wave.client, LAYER_ENEMY_BULLETS).size(), 1u);
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    const int32_t uid = f.server->objectUID;
    f.hit(300000);
    f.wave.step(2);
    for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
        EXPECT_EQ(role->lookupObject(uid), nullptr);
        EXPECT_TRUE(CoopFight::inLayer<OqaBase>(role, LAYER_ENEMY_BULLETS).empty());
        EXPECT_TRUE(CoopFight::inLayer<Enemy>(role, LAYER_ENEMIES).empty());
        EXPECT_EQ(coopMade<CollectibleAtom>(role, mark), 1);
        EXPECT_EQ(coopMade<CollectibleGift>(role, mark), 0);
        auto satellites = CoopFight::allAbove<Satellite>(role, mark);
        ASSERT_EQ(satellites.size(), 1u);
        EXPECT_EQ(satellites[0]->getParentObject(), GameRig::controllerOf(role)->getLayer(LAYER_SATELLITES));
    }
    EXPECT_EQ(f.wave.soundStarts(blast), 1);
    EXPECT_EQ(CoopFight::inLayer<FlamingDebrisEmitter>(f.wave.client, LAYER_EFFECTS_FRONT).size(), 1u);
    EXPECT_TRUE(CoopFight::inLayer<FlamingDebrisEmitter>(f.wave.server, LAYER_EFFECTS_FRONT).empty());
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}

// A client joining between the third and the fourth chick burst gets the
// state, the pending state and the counter; what the fight makes from then
// on (the last three bursts, the four firework launches) takes the
// server's UIDs there, and its counter keeps in step.
TEST(BossCoop, LateJoinerStaysInStep) {
    CoopFight f(&BossTestWave::sendCoopConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    for (int n = 0; n < 400 && f.server->attackCounter != 3; ++n) f.wave.step(1);
    ASSERT_EQ(f.server->attackCounter, 3);
    GameClient* late = f.wave.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<BossCoopA>(late, f.server->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->attackCounter, 3);
    EXPECT_EQ(copy->state, BossCoopA::STATE_IDLE);
    EXPECT_EQ(copy->stateGoto, BossCoopA::STATE_CHICKS);
    EXPECT_EQ(copy->maxHitPoints, 300000);
    EXPECT_EQ(copy->hitPoints, 300000);
    EXPECT_EQ(coopBrood(copy), coopBrood(f.client));
    EXPECT_GT(coopBrood(copy), 0);
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    // Through the last chick bursts to the fireworks' last launch.
    ASSERT_GT(f.stepUntilState(BossCoopA::STATE_FIREWORKS, 400), 0);
    f.wave.step(1);
    EXPECT_EQ(coopMade<CornFireworkMinion>(late, mark), 8);
    EXPECT_EQ(copy->attackCounter, 0);
    EXPECT_EQ(copy->stateGoto, BossCoopA::STATE_CHICKENS);
    for (int32_t uid = mark + 1; uid < f.wave.server->nextObjectUID; ++uid)
        if (OqaBase* mine = f.wave.server->lookupObject(uid)) {
            ASSERT_NE(late->lookupObject(uid), nullptr) << uid;
            EXPECT_EQ(late->lookupObject(uid)->getRuntimeClass(), mine->getRuntimeClass()) << uid;
        }
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}

// A hostile host: attack kinds outside 0-3 make nothing; non-finite
// positions (which travel as halves) put nothing non-finite in play; a
// counter at the edge of its range; bare bodies and fights spawned, copied,
// hit, attacked and killed: nothing crashes.
TEST(BossCoop, HostileHostOnAClient) {
    CoopFight f(&BossTestWave::sendCoopConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Attack {
        int32_t kind;
        Vector where;
        bool bNothing;
    };
    for (const Attack& a : {Attack{-1, Vector(), true}, Attack{4, Vector(), true}, Attack{INT_MAX, Vector(), true},
                            Attack{INT_MIN, Vector(), true}, Attack{0, Vector(nan, 0.0f, 0.0f), false},
                            Attack{1, Vector(0.0f, inf, 0.0f), false}, Attack{3, Vector(-inf, nan, 0.0f), false}}) {
        SCOPED_TRACE(a.kind);
        const int32_t mark = f.wave.client->nextObjectUID - 1;
        Packet hostile(PACKET_NETWORK);
        f.wave.onServer([&] {
            BossCoopAAttackRPC call(f.server, a.where, a.kind);
            f.wave.server->queueRPC(&call, &hostile);
        });
        RolePair::deliver(hostile, f.wave.client);
        if (a.bNothing) {
            EXPECT_TRUE(CoopFight::madeAbove(f.wave.client, mark).empty());
        }
        for (GameObject* made : CoopFight::allAbove<GameObject>(f.wave.client, mark))
            EXPECT_TRUE(std::isfinite(made->position.x) && std::isfinite(made->position.y));
        f.wave.step(1);
    }
    // A counter at the top of its range wraps instead of overflowing.
    f.client->attackCounter = INT_MAX;
    f.wave.onServer([&] { f.server->gotoState(BossCoopA::STATE_CHICKENS, 0.0); });
    f.wave.step(1);
    EXPECT_EQ(f.client->attackCounter, INT_MIN);
    EXPECT_EQ(f.server->attackCounter, 1);
    f.server->attackCounter = 0;
    f.wave.onServer([&] { f.server->gotoState(BossCoopA::STATE_IDLE, 0.0); });

    for (RuntimeClass* record : {&BossCoop::classRecord, &BossCoopA::classRecord}) {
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
        auto* body = static_cast<BossCoop*>(bare);
        if (auto* fight = dynamic_cast<BossCoopA*>(bare)) {
            f.wave.onServer([&] {
                // A payload each, as the game's attacks come ticks apart.
                for (int32_t kind = 0; kind < 4; ++kind) {
                    fight->attack(kind, Vector());
                    f.wave.server->flushOutgoing();
                }
            });
            f.wave.step(2);
        }
        f.wave.onServer([&] {
            EnemySetHitPointsRPC::send(body, 1000, -1);
            body->takeDamage(nullptr, nullptr, 10, 0, false, nullptr, Vector());
            body->takeDamage(nullptr, nullptr, 5000, 0, false, nullptr, Vector());
        });
        f.wave.step(3);
    }
}

// Four players through the coop's cycle (chicks, fireworks, chickens, the
// field), three of them joining in the fight: what each peer's payloads ask
// of the others, the joins' states included, stays under half of every
// bound on a peer's payloads.
TEST(BossCoop, FourPlayersFightUnderHalfOfThePeerBounds) {
    CoopFight f(&BossTestWave::sendCoopConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    std::vector<NetRole*> roles{f.wave.server, f.wave.client};
    // The joins come in the first chick bursts, 8 s in.
    for (int n = 0; n < 400 && f.server->attackCounter < 2; ++n) f.wave.step(1);
    for (int i = 0; i < 3; ++i) {
        GameClient* late = f.wave.joinLateClient();
        ASSERT_NE(late, nullptr);
        roles.push_back(late);
    }
    // Through the field at 29 s.
    ASSERT_GT(f.stepUntilState(BossCoopA::STATE_FORCE_FIELD, 600), 0);
    f.wave.step(20);
    const char* names[] = {"server", "client", "second client", "third client", "fourth client"};
    for (size_t i = 0; i < roles.size(); ++i) {
        EXPECT_EQ(roles[i]->exitReason, NetRole::EXIT_NONE) << names[i];
        const testing::AssertionResult under = underHalfOfPeerBounds(*roles[i], names[i]);
        EXPECT_TRUE(under);
        std::printf("%s\n", under.message());
    }
}
