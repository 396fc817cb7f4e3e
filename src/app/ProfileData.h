#pragma once
// One player's career (110,064 bytes): name, number, statistics per
// difficulty and wave, counters, unlockables, campaign progress, the flags of
// the two saved games and the ship's paint job.
#include <cstdint>
#include <string>

#include "app/SpaceshipCustomizationData.h"
#include "app/Stats.h"
#include "app/Unlockable.h"

class LocalPacket;
class Packet;
class RecordBytes;

class ProfileData {
public:
    static constexpr int SIZE = 110064;
    static constexpr int NUM_DIFFICULTIES = 3;
    static constexpr int NUM_WAVE_SLOTS = 121;
    static constexpr int NUM_COUNTERS = 40;
    static constexpr int COUNTER_SLOT = 264;
    static constexpr int NUM_MEDALS = 13;
    static constexpr int NUM_PLANETS = 12;
    static constexpr int NUM_SAVEGAME_KINDS = 2;
    // The counter of collected keys; medal m at difficulty d is 1 + 13 x d + m.
    static constexpr int KEYS_COUNTER = 0;
    enum SavegameKind { SAVEGAME_WAVE = 0, SAVEGAME_PLANET = 1 };
    enum Offset {
        NAME = 0,
        NUMBER = 256,
        PRODUCT_CHECKSUM = 260,
        CAREER = 264,
        WAVE_STATS = 536,
        COUNTERS = 99272,
        UNLOCKABLE_OBTAINED = 109832,
        RESERVED_1 = 109863,
        UNLOCKABLE_ON = 109864,
        DIFFICULTY = 109988,
        HIGHEST_PLANET = 109992,
        STARTING_CHAPTER = 109996,
        SAVED_GAME = 110000,
        RESERVED_2 = 110002,
        SAVED_LIVES = 110004,
        SAVED_POWER_LEVEL = 110008,
        RESERVED_3 = 110012,
        PAINT_JOB = 110016,
        END = 110064,
    };

    // Empty name marks an empty slot.
    char name[256] = {};
    // Names the saved-game files.
    uint32_t number = 0;
    // CRC-32 of the product id; the key of the high-score digest.
    uint32_t productChecksum = 0;
    Stats career;
    // [difficulty][campaign wave index].
    Stats waveStats[NUM_DIFFICULTIES][NUM_WAVE_SLOTS];
    Counter counters[NUM_COUNTERS];
    bool unlockableObtained[NUM_UNLOCKABLES] = {};
    // 0 or 1.
    int32_t unlockableOn[NUM_UNLOCKABLES] = {};
    // For a new mission, 0 to 2.
    int32_t difficulty = 0;
    // 0 to 11.
    int32_t highestPlanet = 0;
    // Counted from 1.
    int32_t startingChapter = 0;
    bool bSavedGame[NUM_SAVEGAME_KINDS] = {};
    int32_t savedLives = 0;
    int32_t savedPowerLevel = 0;
    SpaceshipCustomizationData paintJob;

    // A fresh profile with an empty name.
    ProfileData();

    // The values of a fresh profile: empty name, a new number, the checksum,
    // everything cleared, starting chapter 1, the default paint job.
    void reset();
    // Every field zero, as in a profile table that has not been loaded.
    void clear();

    std::wstring getName() const;
    void setName(const std::wstring& newName);
    bool isUsed() const { return name[0] != 0; }

    void write(RecordBytes out) const;
    void read(const RecordBytes& in);
    // Brings every field used as an index or count into range.
    void bringIntoRange();

    // Saved games: one file per kind, named after the profile's number.
    bool hasSavedGame() const { return bSavedGame[SAVEGAME_WAVE] || bSavedGame[SAVEGAME_PLANET]; }
    std::wstring getSavegameFile(int kind) const;
    // Writes the packet's bytes; the kind's flag is set only when the file
    // was written whole. False when it was not (the old file stays).
    bool saveGame(int kind, const Packet& packet);
    // The saved bytes in a packet ready for reading, owned by the caller, or
    // NULL when there is no saved game of that kind or it does not verify.
    // Its object graph refuses root objects (SavegamePacket).
    LocalPacket* loadSavegamePacket(int kind) const;
    // The saved game of the kind to resume: loadSavegamePacket's packet when
    // its payload also passes the game's check, read on a copy. A flagged
    // saved game that does not load or pass is damaged: reported, its flag
    // cleared so that the next start does not meet it, the file left on disk.
    LocalPacket* openSavegame(int kind);
    // The game's check of a payload, installed by the game: reads it whole
    // as a resumed game would, on objects no role knows (the packet is a
    // scratch read, LocalPacket::bScratch); empty when it reads, else why
    // not. Without one, payloads are not checked.
    static std::wstring (*checkSavegamePayload)(int kind, LocalPacket& payload);
    void discardWaveSave() { bSavedGame[SAVEGAME_WAVE] = false; }

    // A number from the system's random source, never 0.
    static uint32_t drawNumber();
    static uint32_t computeProductChecksum();
    // Saved-game files larger than this are refused unread.
    static constexpr int MAX_SAVEGAME_FILE_SIZE = 16 << 20;
};
static_assert(ProfileData::CAREER + Stats::SIZE == ProfileData::WAVE_STATS);
static_assert(ProfileData::WAVE_STATS + ProfileData::NUM_DIFFICULTIES * ProfileData::NUM_WAVE_SLOTS * Stats::SIZE ==
              ProfileData::COUNTERS);
static_assert(ProfileData::COUNTERS + ProfileData::NUM_COUNTERS * ProfileData::COUNTER_SLOT ==
              ProfileData::UNLOCKABLE_OBTAINED);
static_assert(1 + ProfileData::NUM_DIFFICULTIES * ProfileData::NUM_MEDALS == ProfileData::NUM_COUNTERS);
static_assert(ProfileData::UNLOCKABLE_OBTAINED + NUM_UNLOCKABLES == ProfileData::RESERVED_1);
static_assert(ProfileData::UNLOCKABLE_ON + 4 * NUM_UNLOCKABLES == ProfileData::DIFFICULTY);
static_assert(ProfileData::PAINT_JOB + SpaceshipCustomizationData::SIZE == ProfileData::END);
static_assert(ProfileData::END == ProfileData::SIZE);
