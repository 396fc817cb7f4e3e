/*
 * Keeps, combines and stores play statistics. Most plain counters are reached by index through
 * summed, so reset, add, write and read share one table, and the remaining fields are handled by
 * name in each of the four. A new field therefore needs a place in all of them and in the offsets.
 */
#include "app/Stats.h"

#include <algorithm>

#include "app/RecordBytes.h"
#include "engine/core/ErrorManager.h"

// The slot is cleared first so that no old bytes remain behind the 4-byte value; slotSize must be
// at least 4.
void Counter::write(RecordBytes& out, int offset, int slotSize) const {
    out.putZeros(offset, slotSize);
    out.putI32(offset, value);
}

void Counter::read(const RecordBytes& in, int offset) { value = in.getI32(offset); }

// The order here is the stored order: counter i lies at 48 + 8 * i, so enemiesKilled, index 15,
// lands at 168. Reordering entries would change the meaning of records already saved.
Counter* Stats::summed(int i) {
    Counter* const counters[NUM_SUMMED] = {
        &shotsFired,      &shotsImpacted,  &satelliteShotsFired, &missilesUsed,  &livesLost,
        &powerupsSpawned, &powerupsCollected, &foodSpawned,      &foodCollected, &coinsSpawned,
        &coinsCollected,  &keysAvailable,  &keysSpawned,         &keysCollected, &enemiesSpawned,
        &enemiesKilled,   &enemyHitPointsSpawned, &enemyDamageDealt,
    };
    OQA_ASSERT(i >= 0 && i < NUM_SUMMED);
    return counters[i];
}

// Also run by the constructor. The counters outside the summed table have to be listed here by
// name.
void Stats::reset() {
    for (Counter* counter : {&score, &scoreBillions, &missionsFlown, &missionsCompleted, &wavesFlown, &largestMultikill})
        counter->set(0);
    for (int i = 0; i < NUM_SUMMED; i++) summed(i)->set(0);
    playTime = 0;
    std::fill(std::begin(weaponSeconds), std::end(weaponSeconds), 0);
    weaponSecondsTotal = 0;
    frameRateSum = 0;
    powerLevelSum = 0;
}

void Stats::add(const Stats& other) {
    // The score, carrying into the billions.
    score.add(other.score.get());
    scoreBillions.add(other.scoreBillions.get());
    // 700 million plus 600 million becomes 300 million and one more billion. A single carry is
    // enough while both parts are at most a billion, and their sum then still fits in 32 bits.
    // Exactly one billion is left uncarried.
    if (score.get() > BILLION) {
        score.add(-BILLION);
        scoreBillions.add(1);
    }
    // Missions, waves, play time and the plain counters add up.
    missionsFlown.add(other.missionsFlown.get());
    missionsCompleted.add(other.missionsCompleted.get());
    wavesFlown.add(other.wavesFlown.get());
    playTime += other.playTime;
    for (int i = 0; i < NUM_SUMMED; i++) summed(i)->add(other.summed(i)->get());
    // Past a billion hit points both counts are halved, keeping their ratio.
    if (enemyHitPointsSpawned.get() > BILLION) {
        // For example, 1,200,000,000 and 300,000,000 become 600,000,000 and 150,000,000, still a
        // quarter. Halving only one of them would make the ratio jump.
        enemyHitPointsSpawned.set(enemyHitPointsSpawned.get() / 2);
        enemyDamageDealt.set(enemyDamageDealt.get() / 2);
    }
    // The largest multikill is the larger one; the totals add up.
    largestMultikill.set(std::max(largestMultikill.get(), other.largestMultikill.get()));
    for (int i = 0; i < NUM_WEAPON_TYPES; i++) weaponSeconds[i] = wrappingSum(weaponSeconds[i], other.weaponSeconds[i]);
    weaponSecondsTotal = wrappingSum(weaponSecondsTotal, other.weaponSecondsTotal);
    // These stay sums rather than averages, so records of different lengths combine by plain
    // addition.
    frameRateSum += other.frameRateSum;
    powerLevelSum += other.powerLevelSum;
}

// The fields fill all 272 bytes without a gap, so nothing the buffer held before survives.
void Stats::write(RecordBytes out) const {
    score.write(out, SCORE, COUNTER_SLOT);
    scoreBillions.write(out, SCORE_BILLIONS, COUNTER_SLOT);
    missionsFlown.write(out, MISSIONS_FLOWN, COUNTER_SLOT);
    missionsCompleted.write(out, MISSIONS_COMPLETED, COUNTER_SLOT);
    wavesFlown.write(out, WAVES_FLOWN, COUNTER_SLOT);
    out.putF64(PLAY_TIME, playTime);
    for (int i = 0; i < NUM_SUMMED; i++) summed(i)->write(out, SHOTS_FIRED + COUNTER_SLOT * i, COUNTER_SLOT);
    largestMultikill.write(out, LARGEST_MULTIKILL, COUNTER_SLOT);
    for (int i = 0; i < NUM_WEAPON_TYPES; i++) out.putI32(WEAPON_SECONDS + 4 * i, weaponSeconds[i]);
    out.putI32(WEAPON_SECONDS_TOTAL, weaponSecondsTotal);
    out.putF64(FRAME_RATE_SUM, frameRateSum);
    out.putF64(POWER_LEVEL_SUM, powerLevelSum);
}

// Uses the same offsets as write; the two must change together. Every field is replaced, so no
// reset is needed first.
void Stats::read(const RecordBytes& in) {
    score.read(in, SCORE);
    scoreBillions.read(in, SCORE_BILLIONS);
    missionsFlown.read(in, MISSIONS_FLOWN);
    missionsCompleted.read(in, MISSIONS_COMPLETED);
    wavesFlown.read(in, WAVES_FLOWN);
    playTime = in.getF64(PLAY_TIME);
    for (int i = 0; i < NUM_SUMMED; i++) summed(i)->read(in, SHOTS_FIRED + COUNTER_SLOT * i);
    largestMultikill.read(in, LARGEST_MULTIKILL);
    for (int i = 0; i < NUM_WEAPON_TYPES; i++) weaponSeconds[i] = in.getI32(WEAPON_SECONDS + 4 * i);
    weaponSecondsTotal = in.getI32(WEAPON_SECONDS_TOTAL);
    frameRateSum = in.getF64(FRAME_RATE_SUM);
    powerLevelSum = in.getF64(POWER_LEVEL_SUM);
}
