// The jellyfish boss's classes and remote-call records: each class under
// the hash of its name, each record under the hash of "RPC_" + class + "_"
// + sender, run on the server and every client; and what the fight is
// made with.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Oqa.h"
#include "game/bosses/BossJellyfishRPCs.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/vocabulary/DropKind.h"
#include "support/ClassRecordRows.h"

TEST(BossJellyfishRecords, ClassesRegisteredUnderTheirHashedNames) {
    expectClassRecords({
        {&BossJellyfish::classRecord, L"_c9a24c41", &EnemyGroup::classRecord},
        {&BossJellyfishA::classRecord, L"_fdebd4a2", &BossJellyfish::classRecord},
        {&BossJellyfishTentacle::classRecord, L"_be1c4311", &Enemy::classRecord},
    });
}

TEST(BossJellyfishRecords, CallsUnderTheHashOfClassAndSender) {
    Oqa engine{Oqa::BareTag{}};
    expectServerCallRecords({
        {&BossJellyfishConstructRPC::classRecord, 0x0def6969u, &BossJellyfish::classRecord, 0},
        {&BossJellyfishOnDamageTakenRPC::classRecord, 0x2b9dd393u, &BossJellyfish::classRecord, 3},
        {&BossJellyfishOnDeathRPC::classRecord, 0xa00c5507u, &BossJellyfish::classRecord, 1},
        {&BossJellyfishAConstructRPC::classRecord, 0x0e2c1b8au, &BossJellyfishA::classRecord, 0},
        {&BossJellyfishAOnStateChangeRPC::classRecord, 0xc9a3ab49u, &BossJellyfishA::classRecord, 0},
        {&BossJellyfishTentacleConstructRPC::classRecord, 0xf18fc839u, &BossJellyfishTentacle::classRecord, 2},
        {&BossJellyfishTentacleReachRPC::classRecord, 0x7bac2af7u, &BossJellyfishTentacle::classRecord, 4},
        {&BossJellyfishTentacleAttackTentacleRPC::classRecord, 0xd6f55afcu, &BossJellyfishTentacle::classRecord, 3},
    });
}

// 100,000 points, the lightning beam's bit vulnerable, an atom and ten
// coins for sure; the fight's hit points; the tentacle worth nothing.
TEST(BossJellyfishRecords, WhatTheFightIsMadeWith) {
    Oqa engine{Oqa::BareTag{}};
    BossJellyfishA boss;
    EXPECT_EQ(boss.points, 100000);
    EXPECT_EQ(boss.vulnerableMask, 4);
    EXPECT_EQ(boss.resistantMask, 0);
    EXPECT_EQ(boss.immuneMask, 0);
    EXPECT_EQ(BossJellyfishA::HIT_POINTS, 120000);
    std::vector<int32_t> counts(NUM_DROP_KINDS, 0);
    counts[DROP_ATOM] = 1;
    counts[DROP_RANDOM_COIN] = 10;
    for (int kind = 0; kind < NUM_DROP_KINDS; ++kind) {
        EXPECT_EQ(boss.carriedCount[kind], counts[static_cast<size_t>(kind)]) << kind;
        EXPECT_FLOAT_EQ(boss.carriedProbability[kind], counts[static_cast<size_t>(kind)] ? 1.0f : 0.0f) << kind;
    }
    BossJellyfishTentacle tentacle;
    EXPECT_EQ(tentacle.points, 0);
    EXPECT_FLOAT_EQ(tentacle.tipAngle.value, 3.1415927f);
}
