/*
 * Checks a record of game counters in two respects: its 272-byte stored form and the way one
 * record is added to another. The layout test gives each field its own value, writes the record,
 * inspects the bytes, then reads them into a second record and writes that one out for comparison.
 * The other tests call add with chosen totals to reach the score carry, the joint halving of hit
 * points and damage, the maximum kept for the multikill, and wrapping sums.
 */
#include "app/Stats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/RecordBytes.h"

namespace {

TEST(Stats, FieldsTravelAtTheirOffsets) {
    struct Field {
        // A pointer to member lets one table drive both the setting of the counters and the check
        // of their offsets.
        Counter Stats::*counter;
        int offset;
    };
    // Offset 40 is left out because playTime, a double, sits there and is checked apart.
    const Field fields[] = {
        {&Stats::score, 0},
        {&Stats::scoreBillions, 8},
        {&Stats::missionsFlown, 16},
        {&Stats::missionsCompleted, 24},
        {&Stats::wavesFlown, 32},
        {&Stats::shotsFired, 48},
        {&Stats::shotsImpacted, 56},
        {&Stats::satelliteShotsFired, 64},
        {&Stats::missilesUsed, 72},
        {&Stats::livesLost, 80},
        {&Stats::powerupsSpawned, 88},
        {&Stats::powerupsCollected, 96},
        {&Stats::foodSpawned, 104},
        {&Stats::foodCollected, 112},
        {&Stats::coinsSpawned, 120},
        {&Stats::coinsCollected, 128},
        {&Stats::keysAvailable, 136},
        {&Stats::keysSpawned, 144},
        {&Stats::keysCollected, 152},
        {&Stats::enemiesSpawned, 160},
        {&Stats::enemiesKilled, 168},
        {&Stats::enemyHitPointsSpawned, 176},
        {&Stats::enemyDamageDealt, 184},
        {&Stats::largestMultikill, 192},
    };
    Stats stats;
    // Adding the offset makes each value unique, so two swapped fields would show. The largest,
    // 0x7f0000c0, still fits a positive int32_t.
    for (const Field& f : fields) (stats.*f.counter).set(0x7f000000 + f.offset);
    stats.playTime = 2.5;
    for (int i = 0; i < 13; i++) stats.weaponSeconds[i] = 1000 + i;
    // The total follows the thirteen weapon slots directly, at 200 + 4 * 13 = 252. Giving it 1013
    // continues their run, so one loop over fourteen words checks them all.
    stats.weaponSecondsTotal = 1013;
    stats.frameRateSum = -1.0;
    stats.powerLevelSum = 0.5;

    // The 0xEE fill shows up any byte that write leaves alone. The second buffer below starts from
    // zeros instead, so the two can only match if write covers all 272 bytes.
    std::vector<uint8_t> bytes(272, 0xEE);
    stats.write(RecordBytes(bytes.data(), 272));
    const RecordBytes in(bytes.data(), 272);
    for (const Field& f : fields) {
        EXPECT_EQ(in.getI32(f.offset), 0x7f000000 + f.offset) << f.offset;
        // The rest of the 8-byte slot stays zero.
        EXPECT_EQ(in.getI32(f.offset + 4), 0) << f.offset;
    }
    // Doubles are compared by their bit patterns, which makes the check exact and fixes the stored
    // form as the IEEE 754 one.
    EXPECT_EQ(in.getI64(40), 0x4004000000000000);  // 2.5
    for (int i = 0; i < 14; i++) EXPECT_EQ(in.getI32(200 + 4 * i), 1000 + i);
    EXPECT_EQ(in.getI64(256), static_cast<int64_t>(0xBFF0000000000000));  // -1.0
    EXPECT_EQ(in.getI64(264), 0x3FE0000000000000);                        // 0.5

    Stats back;
    back.read(in);
    std::vector<uint8_t> again(272, 0);
    back.write(RecordBytes(again.data(), 272));
    EXPECT_EQ(again, bytes);

    // `again` still holds the earlier record, so the zeros expected next must really be written
    // over it.
    back.reset();
    back.write(RecordBytes(again.data(), 272));
    EXPECT_EQ(again, std::vector<uint8_t>(272, 0));
}

TEST(Stats, AddCarriesTheScoreIntoBillions) {
    struct Case {
        int32_t score, billions, addScore, addBillions;
        int32_t expectScore, expectBillions;
    };
    // The carry happens only above a billion: 2 + 999999999 = 1000000001 leaves 1 and adds one to
    // the billions. In the third row 1999999998 leaves 999999998, and the billions become 4 + 2 +
    // 1 = 7.
    const Case cases[] = {
        {2, 0, 999999999, 0, 1, 1},
        {1, 0, 999999999, 0, 1000000000, 0},  // exactly a billion does not carry
        {999999999, 4, 999999999, 2, 999999998, 7},
        {5, 1, 7, 1, 12, 2},
    };
    for (const Case& c : cases) {
        Stats total, game;
        total.score.set(c.score);
        total.scoreBillions.set(c.billions);
        game.score.set(c.addScore);
        game.scoreBillions.set(c.addBillions);
        total.add(game);
        EXPECT_EQ(total.score.get(), c.expectScore) << c.score << "+" << c.addScore;
        EXPECT_EQ(total.scoreBillions.get(), c.expectBillions) << c.score << "+" << c.addScore;
    }
}

TEST(Stats, AddSumsHalvesHitPointsAndDamageTogetherAndKeepsTheLargestMultikill) {
    Stats total, game;
    total.missionsFlown.set(3);
    game.missionsFlown.set(4);
    // These fractions are exact in binary, so the sums can be compared with EXPECT_EQ.
    total.playTime = 10.25;
    game.playTime = 1.5;
    total.enemiesKilled.set(100);
    game.enemiesKilled.set(23);
    total.largestMultikill.set(9);
    game.largestMultikill.set(5);
    total.weaponSecondsTotal = 6;
    game.weaponSecondsTotal = 7;
    total.powerLevelSum = 0.25;
    game.powerLevelSum = 0.5;
    // 999999990 + 11 goes one past a billion, which halves the damage too, although 301 is far
    // from any limit. Halving both keeps their ratio nearly unchanged: 301 becomes 150.
    total.enemyHitPointsSpawned.set(999999990);
    total.enemyDamageDealt.set(301);
    game.enemyHitPointsSpawned.set(11);
    game.enemyDamageDealt.set(0);
    total.add(game);
    EXPECT_EQ(total.missionsFlown.get(), 7);
    EXPECT_EQ(total.playTime, 11.75);
    EXPECT_EQ(total.enemiesKilled.get(), 123);
    EXPECT_EQ(total.largestMultikill.get(), 9);
    EXPECT_EQ(total.weaponSecondsTotal, 13);
    EXPECT_EQ(total.powerLevelSum, 0.75);
    // 1000000001 passes a billion: both halved, fractions dropped.
    EXPECT_EQ(total.enemyHitPointsSpawned.get(), 500000000);
    EXPECT_EQ(total.enemyDamageDealt.get(), 150);

    game.largestMultikill.set(12);
    total.add(game);
    EXPECT_EQ(total.largestMultikill.get(), 12);
    // The second add gives 500000000 + 11, below a billion, so nothing is halved this time.
    EXPECT_EQ(total.enemyHitPointsSpawned.get(), 500000011);

    // Counters from a hostile file wrap instead of overflowing.
    Stats big;
    big.shotsFired.set(INT32_MAX);
    big.weaponSeconds[0] = INT32_MAX;
    big.enemyHitPointsSpawned.set(INT32_MAX);
    big.score.set(INT32_MAX);
    Stats sum = big;
    sum.add(big);
    // Twice INT32_MAX is 4294967294, which is -2 modulo 2^32. Overflow in plain signed arithmetic
    // is undefined in C++, so add has to keep this wrapping when it is changed.
    EXPECT_EQ(sum.shotsFired.get(), -2);
    EXPECT_EQ(sum.weaponSeconds[0], -2);
}

}  // namespace
