// The special-forces boss in the boss test wave at zoom 1, on a server and a
// client: the drop from above, the cycle of ring, grenades, wander, jerk,
// knives and wander with the peers in lock step, the knives' aim and speed,
// the flinch after a hit, a late joiner and hostile records.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "fx/BendingQuad.h"
#include "game/bosses/BossSpecialForcesRPCs.h"
#include "game/bosses/BossSpecialForcesTough.h"
#include "game/effects/ExpandingRing.h"
#include "game/framework/PlayerInfo.h"
#include "game/navigation/NavLissajous.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletGrenade.h"
#include "game/projectiles/BulletRamboKnife.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "support/FigureBossFight.h"

namespace {

void sendForcesConstruct(OqaBase* boss) { static_cast<BossSpecialForcesA*>(boss)->construct(); }

using ForcesFight = FigureBossFight<BossSpecialForcesA>;

PlayerObject* forcesServerShip(WaveHarness& rig) {
    PlayerObject* ship = nullptr;
    rig.onServer([&] {
        PlayerInfo* player = rig.serverRoot()->findSoloPlayerInfo();
        ship = player ? player->pPlayerObject.get() : nullptr;
    });
    return ship;
}

}  // namespace

// Dropping from (0, 720) to (0, 120), then states 3, 4, 2, 6, 7, 5, 3 with
// 0.7 s, 0.1 s, 1 s and 1 s between the timed ones; what each attack makes.
TEST(BossSpecialForces, DropsInThenCycles) {
    ForcesFight f(&sendForcesConstruct, 1.0f);
    Sound* grunt = f.wave.addSound(L"specialForcesGrunt1");
    ASSERT_TRUE(f.start());
    EXPECT_EQ(f.server->state, BossSpecialForcesA::STATE_ENTRY);
    EXPECT_EQ(f.server->hitPoints, 80000);
    EXPECT_NEAR(f.client->navigator->position.y, 720.0f, 10.0f);
    EXPECT_FLOAT_EQ(f.client->navigator->position.x, 0.0f);
    const int grunts = f.wave.soundStarts(grunt);
    ASSERT_GT(f.stepUntilState(BossSpecialForcesA::STATE_RING, 400), 0);
    EXPECT_NEAR(f.server->navigator->position.y, 120.0f, 1e-3f);
    EXPECT_NEAR(f.server->navigator->position.x, 0.0f, 1e-3f);
    f.wave.step(1);
    EXPECT_EQ(f.wave.soundStarts(grunt) - grunts, 1);
    auto rings = ForcesFight::inLayer<ExpandingRing>(f.wave.client, LAYER_EFFECTS_BACK);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_TRUE(rings[0]->bReverse);
    EXPECT_TRUE(rings[0]->bEaseOut);
    EXPECT_FLOAT_EQ(rings[0]->radius, 500.0f);
    EXPECT_DOUBLE_EQ(rings[0]->rate, 1.4);
    EXPECT_TRUE(f.wave.inLockStep(false, false));

    struct Step {
        int32_t state;
        // Frames after the previous state; 0: after a wander.
        int frames;
    };
    const Step steps[] = {
        {BossSpecialForcesA::STATE_GRENADES, 13},
        {BossSpecialForcesA::STATE_WANDER_TO_JERK, 2},
        {BossSpecialForcesA::STATE_JERK, 0},
        {BossSpecialForcesA::STATE_KNIVES, 20},
        {BossSpecialForcesA::STATE_WANDER_TO_RING, 20},
        {BossSpecialForcesA::STATE_RING, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.state);
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        const int n = f.stepUntilState(s.state, 400);
        if (s.frames) {
            EXPECT_NEAR(n, s.frames, 1);
        } else {
            EXPECT_GT(n, 0);
        }
        f.wave.step(1);
        const ForcesFight::Counts made = ForcesFight::madeAbove(f.wave.client, mark);
        const int grenades = s.state == BossSpecialForcesA::STATE_GRENADES ? 4 : 0;
        const int knives = s.state == BossSpecialForcesA::STATE_KNIVES ? 2 : 0;
        EXPECT_EQ(made.count(ForcesFight::nameOf(BulletGrenade::classRecord))
                      ? made.at(ForcesFight::nameOf(BulletGrenade::classRecord))
                      : 0,
                  grenades);
        EXPECT_EQ(made.count(ForcesFight::nameOf(BulletRamboKnife::classRecord))
                      ? made.at(ForcesFight::nameOf(BulletRamboKnife::classRecord))
                      : 0,
                  knives);
        if (s.state == BossSpecialForcesA::STATE_JERK) {
            bool bJerk = false;
            for (BasicLink* l = f.client->navigator->firstChild; l; l = l->next)
                bJerk = bJerk || dynamic_cast<NavLissajous*>(static_cast<OqaBase*>(l));
            EXPECT_TRUE(bJerk);
        }
        EXPECT_TRUE(f.wave.inLockStep(false, false));
    }
}

// Two knives 50 apart, both along the line to the ship at 150 (tough: 300);
// with no live player none, the throw's sound still plays.
TEST(BossSpecialForces, KnivesAtTheShip) {
    struct Case {
        RuntimeClass* record;
        float speed;
    };
    for (const Case& c :
         {Case{&BossSpecialForcesA::classRecord, 150.0f}, Case{&BossSpecialForcesTough::classRecord, 300.0f}}) {
        SCOPED_TRACE(c.speed);
        BossTestWave::Use use(c.record, &sendForcesConstruct, 1.0f);
        WaveHarness wave(9);
        Sound* throwing = wave.addSound(L"knifeThrow");
        ASSERT_TRUE(wave.build());
        WaveHarness::shelterShips(wave.serverController());
        auto* boss = dynamic_cast<BossSpecialForcesA*>(BossTestWave::lastServerBoss);
        ASSERT_NE(boss, nullptr);
        PlayerObject* ship = forcesServerShip(wave);
        ASSERT_NE(ship, nullptr);
        const Vector from(100.0f, 200.0f, 0.0f);
        // No live player: the sound, no knife.
        PlayerInfo* player = nullptr;
        wave.onServer([&] { player = wave.serverRoot()->findSoloPlayerInfo(); });
        ASSERT_NE(player, nullptr);
        player->pPlayerObject.set(nullptr);
        const int32_t mark = wave.server->nextObjectUID - 1;
        const int throws = wave.soundStarts(throwing);
        wave.onServer([&] { boss->attack(BossSpecialForcesA::ATTACK_KNIVES, from); });
        player->pPlayerObject.set(ship);
        wave.step(1);
        EXPECT_TRUE(ForcesFight::madeAbove(wave.client, mark).empty());
        EXPECT_EQ(wave.soundStarts(throwing) - throws, 1);
        // At the ship.
        ship->position = Vector(-300.0f, -100.0f, 0.0f);
        wave.onServer([&] { boss->attack(BossSpecialForcesA::ATTACK_KNIVES, from); });
        auto knives = ForcesFight::inLayer<BulletRamboKnife>(wave.server, LAYER_ENEMY_BULLETS);
        ASSERT_EQ(knives.size(), 2u);
        // Aim (-400, -300): heading atan2(-3, -4), the knives (+-15, -+20) aside.
        const float aim = std::atan2(-3.0f, -4.0f);
        const float xs[] = {115.0f, 85.0f};
        const float ys[] = {180.0f, 220.0f};
        for (size_t i = 0; i < 2; ++i) {
            // The heading travels as a half.
            EXPECT_NEAR(knives[i]->heading, aim, 2e-3f) << i;
            EXPECT_FLOAT_EQ(knives[i]->speed, c.speed) << i;
            EXPECT_NEAR(knives[i]->position.x, xs[i], 1e-3f) << i;
            EXPECT_NEAR(knives[i]->position.y, ys[i], 1e-3f) << i;
        }
        wave.step(1);
        EXPECT_EQ(ForcesFight::inLayer<BulletRamboKnife>(wave.client, LAYER_ENEMY_BULLETS).size(), 2u);
        EXPECT_TRUE(wave.inLockStep(false, false));
    }
}

// A hit plucks; while hurt (clients only) the head holds its last frame;
// settled after 0.5 s.
TEST(BossSpecialForces, FlinchesAfterAHit) {
    ForcesFight f(&sendForcesConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    const int32_t n = f.client->figure.frameCount();
    ASSERT_GE(n, 2);
    f.wave.onServer([&] { f.server->takeDamage(nullptr, nullptr, 1000, 0, false, nullptr, f.server->position); });
    f.wave.step(1);
    EXPECT_EQ(f.client->hitPoints, 79000);
    // A pluck at a pitch offset of -0.25 to -0.1.
    ASSERT_EQ(f.groupStarts(L"razizorPlucks"), 1);
    EXPECT_GE(f.groupRates(L"razizorPlucks")[0], 0.75f);
    EXPECT_LE(f.groupRates(L"razizorPlucks")[0], 0.9f);
    EXPECT_FLOAT_EQ(f.server->hurtLevel, 0.0f);
    EXPECT_NEAR(f.client->hurtLevel, 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(f.client->headPhase, 0.5f);
    EXPECT_EQ(f.client->figure.frameIndex, n - 1);
    f.wave.step(8);
    EXPECT_NEAR(f.client->hurtLevel, 0.1f, 1e-5f);
    EXPECT_EQ(f.client->figure.frameIndex, n - 1);
    int settled = 9;
    while (f.client->hurtLevel > 0.0f && settled < 12) {
        f.wave.step(1);
        ++settled;
    }
    // Half a second after the hit, give or take the last frame's rounding.
    EXPECT_GE(settled, 10);
    EXPECT_LE(settled, 11);
    // Settled: the head moves on from the middle.
    f.wave.step(1);
    EXPECT_NEAR(f.client->headPhase, 0.55f, 1e-5f);
}

// A late joiner gets the bob phase, the state and its time, and its next
// attack's grenades take the server's UIDs.
TEST(BossSpecialForces, LateJoinerFollowsTheCycle) {
    ForcesFight f(&sendForcesConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    f.wave.onServer([&] { f.server->gotoState(BossSpecialForcesA::STATE_RING, 0.0); });
    f.wave.step(3);
    GameClient* late = f.wave.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<BossSpecialForcesA>(late, f.server->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->bobPhase, f.server->bobPhase, 2e-3f);
    EXPECT_EQ(copy->state, BossSpecialForcesA::STATE_RING);
    EXPECT_EQ(copy->stateGoto, BossSpecialForcesA::STATE_GRENADES);
    EXPECT_NEAR(copy->timeInState, f.server->timeInState, 0.01);
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    ASSERT_GT(f.stepUntilState(BossSpecialForcesA::STATE_GRENADES, 40), 0);
    f.wave.step(1);
    EXPECT_EQ(ForcesFight::madeAbove(late, mark)[ForcesFight::nameOf(BulletGrenade::classRecord)], 4);
    for (int32_t uid = mark + 1; uid < f.wave.server->nextObjectUID; ++uid)
        if (OqaBase* mine = f.wave.server->lookupObject(uid)) {
            ASSERT_NE(late->lookupObject(uid), nullptr) << uid;
            EXPECT_EQ(late->lookupObject(uid)->getRuntimeClass(), mine->getRuntimeClass()) << uid;
        }
}

// Attack kinds -1 and 4 from a host make nothing; bare bodies spawned and
// copied do not crash.
TEST(BossSpecialForces, HostileHostOnAClient) {
    ForcesFight f(&sendForcesConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    for (int32_t kind : {-1, 4, INT_MIN}) {
        SCOPED_TRACE(kind);
        const int32_t mark = f.wave.client->nextObjectUID - 1;
        Packet hostile(PACKET_NETWORK);
        f.wave.onServer([&] {
            BossSpecialForcesAAttackRPC call(f.server, Vector(), kind);
            f.wave.server->queueRPC(&call, &hostile);
        });
        EXPECT_TRUE(RolePair::deliver(hostile, f.wave.client));
        EXPECT_TRUE(ForcesFight::madeAbove(f.wave.client, mark).empty());
    }
    for (RuntimeClass* record :
         {&BossSpecialForces::classRecord, &BossSpecialForcesA::classRecord, &BossSpecialForcesTough::classRecord}) {
        SCOPED_TRACE(wideToUtf8(record->name));
        OqaBase* bare = nullptr;
        f.wave.onServer([&] {
            bare = static_cast<OqaBase*>(record->createObject());
            f.wave.server->registerObject(bare, 0);
            GameRig::controllerOf(f.wave.server)->getLayer(LAYER_ENEMIES)->addChild(bare);
        });
        f.wave.step(3);
        ASSERT_NE(f.wave.client->lookupObject(bare->objectUID), nullptr);
        if (auto* fight = dynamic_cast<BossSpecialForcesA*>(bare)) {
            f.wave.onServer([&] {
                fight->attack(BossSpecialForcesA::ATTACK_JERK, Vector());
                fight->attack(BossSpecialForcesA::ATTACK_GRENADES, Vector());
            });
            f.wave.step(2);
        }
    }
}
