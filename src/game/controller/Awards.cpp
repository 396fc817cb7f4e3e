/*
 * Adds a wave's statistics to the planet's and the game's, turns them into medals and carries the
 * results to profile, clients and saved game. closeWave drives this between waves and depends on
 * its order: add, judge, then reset. Medals raise the current tallies, which a finished planet
 * sends out beside the saved ones before overwriting those. The set methods only send records
 * through the controller; the local_ methods store the values.
 */
#include "game/controller/Awards.h"

#include <algorithm>
#include <iterator>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/RecordBytes.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/net/GameType.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"

namespace {

// 10 x part >= 9 x whole: exact, where a float 9/10 would refuse 90 percent.
bool medalRatioReached(int32_t part, int32_t whole) {
    // 9 of 10 passes (90 >= 90), 89 of 100 fails (890 < 900). 0 of 0 would pass as well, which is
    // why the callers first ask for at least 10. The 64-bit product keeps large counts from
    // overflowing.
    return 10 * static_cast<int64_t>(part) >= 9 * static_cast<int64_t>(whole);
}

}  // namespace

void Awards::getMedalFlags(const Stats& wave, const Stats& planetRecord, bool bPlanetCompleted,
                           bool flags[NUM_MEDAL_KINDS]) {
    flags[0] = wave.largestMultikill.get() >= 40;
    flags[1] = wave.coinsSpawned.get() >= 10 && medalRatioReached(wave.coinsCollected.get(), wave.coinsSpawned.get());
    flags[2] = wave.shotsFired.get() >= 10 && medalRatioReached(wave.shotsImpacted.get(), wave.shotsFired.get());
    flags[3] = wave.foodSpawned.get() >= 10 && medalRatioReached(wave.foodCollected.get(), wave.foodSpawned.get());
    const Stats& p = planetRecord;
    flags[4] = bPlanetCompleted && p.enemiesSpawned.get() >= 10 &&
               medalRatioReached(p.enemiesKilled.get(), p.enemiesSpawned.get());
    flags[5] = bPlanetCompleted && p.livesLost.get() == 0;
    flags[6] = bPlanetCompleted && p.missilesUsed.get() == 0;
    flags[7] = bPlanetCompleted && p.satelliteShotsFired.get() == 0;
    // The spawned test denies the medal on a planet that offered no powerups to leave alone.
    flags[8] = bPlanetCompleted && p.powerupsSpawned.get() > 0 && p.powerupsCollected.get() == 0;
}

void Awards::evaluateMedals(bool bPlanetCompleted) {
    serverOnly([&] {
        if (currentGameType() != GAME_LOCAL) return;
        bool flags[NUM_MEDAL_KINDS];
        getMedalFlags(waveStats, planetStats, bPlanetCompleted, flags);
        ProfileData* profile = Global::currentProfile();
        const int d = std::clamp(gc.getDifficulty(), 0, 2);
        int32_t total = 0;
        for (int k = 0; k < NUM_MEDAL_KINDS; k++) {
            const int32_t flag = flags[k] ? 1 : 0;
            // Each difficulty has its own block of NUM_MEDALS counters, after counter 0:
            // difficulty 1, kind 4 lands at NUM_MEDALS + 5. The tallies below rise even without a
            // profile.
            if (profile) profile->counters[1 + ProfileData::NUM_MEDALS * d + k].add(flag);
            tallies[TALLY_MEDALS + k] += flag;
            total += flag;
        }
        // One record covers all medals of this call: three medals send a single bonus with count
        // 3.
        if (total <= 0) return;
        if (PlayerInfo* solo = GameController::soloPlayerInfo())
            PlayerInfoGiveBonusRPC::send(solo, PlayerInfo::BONUS_MEDALS, total);
    });
}

void Awards::closeWave(bool bPlanetDone) {
    // The statistics move up; medals for the wave (and the planet).
    planetStats.add(waveStats);
    gameStats.add(waveStats);
    serverOnly([&] {
        ProfileData* profile = Global::currentProfile();
        // The wave is filed one below the current index, so index 3 fills slot 2 and index 0 has
        // no slot; closeGame uses the index itself.
        if (currentGameType() == GAME_LOCAL && gc.getUncountedGame() == 0 && profile && gc.getWaveIndex() >= 1)
            profile->waveStats[std::clamp(gc.getDifficulty(), 0, 2)][gc.getWaveIndex() - 1].add(waveStats);
    });
    if (gc.getUncountedGame() == 0) evaluateMedals(bPlanetDone);
    waveStats.reset();
    if (bPlanetDone) planetStats.reset();
    // The clients get the tallies of the last save and of now.
    serverOnly([&] {
        if (currentGameType() != GAME_LOCAL || !bPlanetDone) return;
        // Both tables go out before the copy; copying first would send the same values twice.
        setSavedAwardTallies(savedTallies);
        setAwardTallies(tallies);
        std::copy(std::begin(tallies), std::end(tallies), std::begin(savedTallies));
    });
}

void Awards::closeGame(bool bCompleted, ProfileData* profile) {
    // Counted in the wave record first, so the additions below carry the mission into planet, game
    // and profile. Nothing is reset here, so a second call would add the wave again.
    waveStats.missionsFlown.add(1);
    if (bCompleted) waveStats.missionsCompleted.add(1);
    planetStats.add(waveStats);
    gameStats.add(waveStats);
    if (!profile || gc.getUncountedGame() != 0) return;
    profile->career.add(gameStats);
    profile
        ->waveStats[std::clamp(gc.getDifficulty(), 0, 2)]
                   [std::clamp(gc.getWaveIndex(), 0, GameController::MAX_WAVE_INDEX)]
        .add(waveStats);
}

void Awards::setSavedAwardTallies(const int32_t* values) {
    GameControllerSetSavedAwardTalliesRPC::send(&gc, AwardTallies(values));
}

void Awards::local_setSavedAwardTallies(const int32_t* values) {
    std::copy(values, values + NUM_TALLIES, savedTallies);
}

void Awards::setAwardTallies(const int32_t* values) {
    GameControllerSetAwardTalliesRPC::send(&gc, AwardTallies(values));
}

void Awards::local_setAwardTallies(const int32_t* values) { std::copy(values, values + NUM_TALLIES, tallies); }

void Awards::serializeSavegame(int kind, Packet& packet) {
    // The tallies as little-endian int32, then the two statistics records.
    uint8_t bytes[NUM_TALLIES * 4];
    // The saved table comes first in the packet, then the current one; reading relies on the same
    // order.
    for (int32_t* table : {savedTallies, tallies}) {
        RecordBytes record(bytes, sizeof bytes);
        if (packet.bWriting)
            for (int i = 0; i < NUM_TALLIES; i++) record.putI32(4 * i, table[i]);
        packet.doBytes(bytes, sizeof bytes);
        if (!packet.bWriting)
            for (int i = 0; i < NUM_TALLIES; i++) table[i] = record.getI32(4 * i);
    }
    // Other kinds end after the tallies, so a save must be read with the kind it was written with.
    if (kind != ProfileData::SAVEGAME_WAVE) return;
    uint8_t stats[Stats::SIZE];
    for (Stats* record : {&planetStats, &gameStats}) {
        if (packet.bWriting) record->write(RecordBytes(stats, Stats::SIZE));
        packet.doBytes(stats, Stats::SIZE);
        if (!packet.bWriting) record->read(RecordBytes(stats, Stats::SIZE));
    }
}
