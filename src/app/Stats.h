#pragma once
// The statistics of play (272 bytes): a profile's career totals, each wave
// slot of a profile, and what the running game collects.
#include <cstdint>

#include "app/WeaponCount.h"

class RecordBytes;

// a + b, wrapping around instead of overflowing.
inline int32_t wrappingSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// A count kept in a slot of fixed size; a slot of zero bytes reads as 0. The
// value is the slot's first 4 bytes, little-endian; the rest stays zero.
class Counter {
public:
    int32_t get() const { return value; }
    void set(int32_t newValue) { value = newValue; }
    // Wraps around instead of overflowing.
    void add(int32_t amount) { value = wrappingSum(value, amount); }

    void write(RecordBytes& out, int offset, int slotSize) const;
    void read(const RecordBytes& in, int offset);

private:
    int32_t value = 0;
};

class Stats {
public:
    static constexpr int SIZE = 272;
    static constexpr int COUNTER_SLOT = 8;
    // One seconds counter per weapon type.
    static constexpr int NUM_WEAPON_TYPES = ::NUM_WEAPON_TYPES;
    // The score's part below one billion carries into the billions above this.
    static constexpr int32_t BILLION = 1000000000;
    enum Offset {
        SCORE = 0,
        SCORE_BILLIONS = 8,
        MISSIONS_FLOWN = 16,
        MISSIONS_COMPLETED = 24,
        WAVES_FLOWN = 32,
        PLAY_TIME = 40,
        SHOTS_FIRED = 48,
        ENEMIES_KILLED = 168,
        ENEMY_HIT_POINTS_SPAWNED = 176,
        ENEMY_DAMAGE_DEALT = 184,
        LARGEST_MULTIKILL = 192,
        WEAPON_SECONDS = 200,
        WEAPON_SECONDS_TOTAL = 252,
        FRAME_RATE_SUM = 256,
        POWER_LEVEL_SUM = 264,
        END = 272,
    };

    Counter score;
    Counter scoreBillions;
    Counter missionsFlown;
    Counter missionsCompleted;
    Counter wavesFlown;
    // Seconds.
    double playTime = 0;
    Counter shotsFired;
    Counter shotsImpacted;
    Counter satelliteShotsFired;
    Counter missilesUsed;
    Counter livesLost;
    Counter powerupsSpawned;
    Counter powerupsCollected;
    Counter foodSpawned;
    Counter foodCollected;
    Counter coinsSpawned;
    Counter coinsCollected;
    Counter keysAvailable;
    Counter keysSpawned;
    Counter keysCollected;
    Counter enemiesSpawned;
    Counter enemiesKilled;
    // The hit points given to counted enemies, and the damage they took (each
    // hit counts at most the hit points left). Their ratio is the progress
    // bar's, so both are halved together once the first passes a billion.
    Counter enemyHitPointsSpawned;
    Counter enemyDamageDealt;
    Counter largestMultikill;
    // Seconds of play with each weapon type and with any; the frame rates and
    // power levels of those seconds summed.
    int32_t weaponSeconds[NUM_WEAPON_TYPES] = {};
    int32_t weaponSecondsTotal = 0;
    double frameRateSum = 0;
    double powerLevelSum = 0;

    Stats() { reset(); }

    void reset();
    // Combines another record into this one.
    void add(const Stats& other);

    void write(RecordBytes out) const;
    void read(const RecordBytes& in);

private:
    // The counters from shotsFired to enemyDamageDealt, 8 bytes apart from offset 48.
    static constexpr int NUM_SUMMED = (ENEMY_DAMAGE_DEALT - SHOTS_FIRED) / COUNTER_SLOT + 1;
    Counter* summed(int i);
    const Counter* summed(int i) const { return const_cast<Stats*>(this)->summed(i); }
};
// The stored record has a seconds counter for each weapon type: a new type
// changes its layout.
static_assert(Stats::WEAPON_SECONDS + 4 * Stats::NUM_WEAPON_TYPES == Stats::WEAPON_SECONDS_TOTAL,
              "the statistics record's weapon seconds, one per weapon type");
static_assert(Stats::WEAPON_SECONDS_TOTAL + 4 == Stats::FRAME_RATE_SUM);
static_assert(Stats::POWER_LEVEL_SUM + 8 == Stats::END);
static_assert(Stats::END == Stats::SIZE);
static_assert(Stats::ENEMIES_KILLED == Stats::SHOTS_FIRED + 15 * Stats::COUNTER_SLOT);
static_assert(Stats::ENEMY_HIT_POINTS_SPAWNED == Stats::ENEMIES_KILLED + Stats::COUNTER_SLOT);
static_assert(Stats::LARGEST_MULTIKILL == Stats::ENEMY_DAMAGE_DEALT + Stats::COUNTER_SLOT);
