#pragma once
// What a game earns and records: the statistics of the wave, the planet and
// the game so far, the award tallies (now and at the last planet save), the
// medals a wave or planet wins, and the statistics a finished game leaves in
// the profile.
#include <cstdint>

#include "app/Stats.h"
#include "game/vocabulary/Tally.h"

class GameController;
class Packet;
class ProfileData;

class Awards {
public:
    static constexpr int NUM_MEDAL_KINDS = 9;

    Stats waveStats;
    Stats planetStats;
    Stats gameStats;
    // Award tallies at the last planet save, and of the game so far.
    int32_t savedTallies[NUM_TALLIES] = {};
    int32_t tallies[NUM_TALLIES] = {};

    explicit Awards(GameController& owner) : gc(owner) {}
    Awards(const Awards&) = delete;
    Awards& operator=(const Awards&) = delete;

    // Medal kinds 0-8 earned by the records; ratios compare 10 x part with 9 x whole.
    static void getMedalFlags(const Stats& wave, const Stats& planet, bool bPlanetCompleted,
                              bool flags[NUM_MEDAL_KINDS]);
    // Server, local game: medals 0-3 of the wave, 4-8 of a completed planet.
    void evaluateMedals(bool bPlanetCompleted);
    // At each progress save: the wave's statistics move up (and into the
    // profile's slot of the wave), the medals, a fresh wave record (and
    // planet record); after a planet the clients get the tallies of the
    // last save and of now, and now becomes the last save.
    void closeWave(bool bPlanetDone);
    // Server, local game, once per game: the wave counts as a mission flown
    // (and completed) and moves up; a counted game adds to the profile's
    // career and wave slot. A NULL profile takes nothing.
    void closeGame(bool bCompleted, ProfileData* profile);

    // Clients: the 44 tallies travel as 176 raw bytes.
    void setSavedAwardTallies(const int32_t* values);
    void local_setSavedAwardTallies(const int32_t* values);
    void setAwardTallies(const int32_t* values);
    void local_setAwardTallies(const int32_t* values);

    // The saved game's part: both tally tables as little-endian int32; the
    // wave save adds the planet's and the game's statistics records.
    void serializeSavegame(int kind, Packet& packet);

private:
    GameController& gc;
};
