/*
 * Compares a boss field by field with an expected record, then walks every drop kind, so an
 * unlisted drop fails just as a wrong one does. The checks are EXPECTs: a mismatch does not stop
 * the later ones, and one call reports every difference. Traits a test leaves out are expected to
 * be zero or false.
 */
#pragma once
// What a damage-stage boss is before its fight: its points, damage masks,
// stages and wave flags, and what it carries (every other drop kind
// nothing, never).
//
//   expectBossTraits(boss, {.points = 1000, .vulnerableMask = 8, ...}, {{DROP_ATOM, 1, 1.0f}});
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "game/vocabulary/DropKind.h"

struct BossTraits {
    int32_t points = 0;
    int32_t vulnerableMask = 0;
    int32_t resistantMask = 0;
    int32_t immuneMask = 0;
    int32_t damageStages = 0;
    bool bBlocksWaveEnd = false;
    bool bCountedInStatistics = false;
    bool bDieWhenEmpty = false;
};

struct CarriedDrop {
    int kind;
    int count;
    float probability;
};

template <class Boss>
void expectBossTraits(const Boss& boss, const BossTraits& traits, std::initializer_list<CarriedDrop> carried) {
    EXPECT_EQ(boss.points, traits.points);
    EXPECT_EQ(boss.vulnerableMask, traits.vulnerableMask);
    EXPECT_EQ(boss.resistantMask, traits.resistantMask);
    EXPECT_EQ(boss.immuneMask, traits.immuneMask);
    EXPECT_EQ(boss.classprop_numDamageStages, traits.damageStages);
    EXPECT_EQ(boss.bBlocksWaveEnd, traits.bBlocksWaveEnd);
    EXPECT_EQ(boss.bCountedInStatistics, traits.bCountedInStatistics);
    EXPECT_EQ(boss.bDieWhenEmpty, traits.bDieWhenEmpty);
    for (int kind = 0; kind < NUM_DROP_KINDS; ++kind) {
        // A kind missing from the list is expected at 0 and 0.0f. If a kind is listed twice the
        // last entry wins: counts 1 then 2 expect 2, not 3.
        int count = 0;
        float probability = 0.0f;
        for (const CarriedDrop& drop : carried)
            if (drop.kind == kind) {
                count = drop.count;
                probability = drop.probability;
            }
        EXPECT_EQ(boss.carriedCount[kind], count) << kind;
        EXPECT_FLOAT_EQ(boss.carriedProbability[kind], probability) << kind;
    }
}
