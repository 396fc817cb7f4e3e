// The Henperor's, the special-forces and the special-needs bosses' classes
// and remote-call records: each class under the hash of its name, each
// record under the hash of "RPC_" + class + "_" + sender, run on the server
// and every client; and what each class is made with (hit points, points,
// damage masks, drops).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/rpc/RPC.h"
#include "game/bosses/BossHenperorRPCs.h"
#include "game/bosses/BossSpecialForcesRPCs.h"
#include "game/bosses/BossSpecialForcesTough.h"
#include "game/bosses/BossSpecialNeedsRPCs.h"
#include "game/bosses/BossSpecialNeedsTough.h"
#include "game/enemies/Enemy.h"
#include "game/vocabulary/DropKind.h"
#include "support/ClassRecordRows.h"

// Each row pairs a class record with its registered name and the record of its parent class. The
// parents form chains: BossSpecialForcesTough sits on BossSpecialForcesA, which sits on
// BossSpecialForces, which sits on Enemy. A change of base class must therefore be made in the row
// as well.
TEST(BossFigures, ClassesRegisteredUnderTheirHashedNames) {
    expectClassRecords({
        {&BossHenperor::classRecord, L"_708ffa7a", &Enemy::classRecord},
        {&BossHenperorA::classRecord, L"_828f49fb", &BossHenperor::classRecord},
        {&BossSpecialForces::classRecord, L"_e30a095a", &Enemy::classRecord},
        {&BossSpecialForcesA::classRecord, L"_444b34db", &BossSpecialForces::classRecord},
        {&BossSpecialForcesTough::classRecord, L"_2fd6d961", &BossSpecialForcesA::classRecord},
        {&BossSpecialNeeds::classRecord, L"_26741927", &Enemy::classRecord},
        {&BossSpecialNeedsA::classRecord, L"_f4f73e48", &BossSpecialNeeds::classRecord},
        {&BossSpecialNeedsTough::classRecord, L"_0113d14e", &BossSpecialNeedsA::classRecord},
    });
}

// The last number in a row goes with the sender and is the same for all three families: 0 for
// Construct and OnStateChange, 3 for OnDamageTaken, 1 for OnDeath, 2 for Attack. The Tough classes
// have no rows of their own.
TEST(BossFigures, CallsUnderTheHashOfClassAndSender) {
    Oqa engine{Oqa::BareTag{}};
    expectServerCallRecords({
        {&BossHenperorConstructRPC::classRecord, 0x3f080662u, &BossHenperor::classRecord, 0},
        {&BossHenperorOnDamageTakenRPC::classRecord, 0x413e450cu, &BossHenperor::classRecord, 3},
        {&BossHenperorOnDeathRPC::classRecord, 0x9a375fc0u, &BossHenperor::classRecord, 1},
        {&BossHenperorAConstructRPC::classRecord, 0x625857a3u, &BossHenperorA::classRecord, 0},
        {&BossHenperorAAttackRPC::classRecord, 0xfff660d6u, &BossHenperorA::classRecord, 2},
        {&BossHenperorAOnStateChangeRPC::classRecord, 0x93524be2u, &BossHenperorA::classRecord, 0},
        {&BossSpecialForcesConstructRPC::classRecord, 0x197c6bc2u, &BossSpecialForces::classRecord, 0},
        {&BossSpecialForcesOnDamageTakenRPC::classRecord, 0x60265a6cu, &BossSpecialForces::classRecord, 3},
        {&BossSpecialForcesOnDeathRPC::classRecord, 0xaf92ed20u, &BossSpecialForces::classRecord, 1},
        {&BossSpecialForcesAConstructRPC::classRecord, 0x8b596903u, &BossSpecialForcesA::classRecord, 0},
        {&BossSpecialForcesAAttackRPC::classRecord, 0x1551ee36u, &BossSpecialForcesA::classRecord, 2},
        {&BossSpecialForcesAOnStateChangeRPC::classRecord, 0x8f3d0d42u, &BossSpecialForcesA::classRecord, 0},
        {&BossSpecialNeedsConstructRPC::classRecord, 0xcfb5334fu, &BossSpecialNeeds::classRecord, 0},
        {&BossSpecialNeedsOnDamageTakenRPC::classRecord, 0x8d622079u, &BossSpecialNeeds::classRecord, 3},
        {&BossSpecialNeedsOnDeathRPC::classRecord, 0x71ea6d6du, &BossSpecialNeeds::classRecord, 1},
        {&BossSpecialNeedsAConstructRPC::classRecord, 0x08ab2230u, &BossSpecialNeedsA::classRecord, 0},
        {&BossSpecialNeedsAAttackRPC::classRecord, 0xd7a96e83u, &BossSpecialNeedsA::classRecord, 2},
        {&BossSpecialNeedsAOnStateChangeRPC::classRecord, 0x63f194efu, &BossSpecialNeedsA::classRecord, 0},
    });
}

// Hit points at construction, points, masks and the carried drops, each
// with probability 1.
TEST(BossFigures, WhatEachFightIsMadeWith) {
    // One row of expected values. The masks are compared whole, so an extra bit fails just as a
    // lost one does.
    struct Case {
        RuntimeClass* record;
        int32_t hitPoints;
        int32_t points;
        int32_t resistant;
        int32_t vulnerable;
        // DROP_ATOM or DROP_GIFT once.
        int prize;
    };
    // The Tough rows differ from their A rows only in hit points and points; masks and prize stay
    // the same. Points need not equal hit points: BossSpecialForcesA has 80000 hit points but
    // gives 50000 points.
    const Case cases[] = {
        {&BossHenperor::classRecord, 140000, 140000, 128, 2, DROP_ATOM},
        {&BossHenperorA::classRecord, 140000, 140000, 128, 2, DROP_ATOM},
        {&BossSpecialForcesA::classRecord, 80000, 50000, 16, 4, DROP_GIFT},
        {&BossSpecialForcesTough::classRecord, 125000, 125000, 16, 4, DROP_GIFT},
        {&BossSpecialNeedsA::classRecord, 100000, 75000, 8, 128, DROP_GIFT},
        {&BossSpecialNeedsTough::classRecord, 125000, 125000, 8, 128, DROP_GIFT},
    };
    // Declared outside the loop so that it outlives every boss made below, including the
    // temporaries of the knife checks.
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.record->name));
        // The cast is unchecked, so a row may only name a class derived from Enemy. The boss is
        // deleted at the end of its pass.
        std::unique_ptr<Enemy> boss(static_cast<Enemy*>(c.record->createObject()));
        ASSERT_NE(boss, nullptr);
        // Stays 0 when no cast below matches, which then fails against the row's positive hit
        // points.
        int32_t start = 0;
        // startHitPoints is read through each family's own base class. The cast also succeeds for
        // derived classes, so BossHenperorA is covered here, and the three families exclude one
        // another.
        if (auto* h = dynamic_cast<BossHenperor*>(boss.get())) start = h->startHitPoints;
        if (auto* f = dynamic_cast<BossSpecialForces*>(boss.get())) start = f->startHitPoints;
        if (auto* n = dynamic_cast<BossSpecialNeeds*>(boss.get())) start = n->startHitPoints;
        EXPECT_EQ(start, c.hitPoints);
        EXPECT_EQ(boss->points, c.points);
        EXPECT_EQ(boss->resistantMask, c.resistant);
        EXPECT_EQ(boss->vulnerableMask, c.vulnerable);
        EXPECT_EQ(boss->immuneMask, 0);
        // Kinds not set below stay at 0, so a drop nobody listed fails the test too.
        std::vector<int32_t> counts(NUM_DROP_KINDS, 0);
        counts[static_cast<size_t>(c.prize)] = 1;
        counts[DROP_FOOD9] = counts[DROP_FOOD8] = counts[DROP_FOOD7] = 1;
        // With one prize and three single foods, these five and the ten below make 19 carried
        // drops per boss.
        counts[DROP_RANDOM_FOOD] = 5;
        counts[DROP_FOOD0] = 10;
        for (int kind = 0; kind < NUM_DROP_KINDS; ++kind) {
            EXPECT_EQ(boss->carriedCount[kind], counts[static_cast<size_t>(kind)]) << kind;
            // The probability doesn't scale with the count: five random foods still expect 1.0,
            // and a kind with count 0 expects 0.0.
            EXPECT_FLOAT_EQ(boss->carriedProbability[kind], counts[static_cast<size_t>(kind)] ? 1.0f : 0.0f) << kind;
        }
    }
    // Knives: 150 and 300 units a second.
    EXPECT_FLOAT_EQ(BossSpecialForcesA().knifeSpeed, 150.0f);
    EXPECT_FLOAT_EQ(BossSpecialForcesTough().knifeSpeed, 300.0f);
}
