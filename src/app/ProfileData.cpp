/*
 * Holds one player's career and turns it into a fixed-layout record and back, and keeps that
 * player's saved games in separate files. Records travel through write and read, where read takes
 * values as they come and bringIntoRange must follow before they serve as indexes. A saved game is
 * a 16-byte digest followed by its payload. Saving sets a flag per kind once the file is complete;
 * resuming starts from that flag, verifies the digest, runs the installed check on a copy and
 * clears the flag when any of this fails.
 */
#include "app/ProfileData.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "app/ProfileManager.h"
#include "app/RecordBytes.h"
#include "app/SavegamePacket.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/SafeFileWriter.h"
#include "engine/net/LocalPacket.h"
#include "platform/Crc32.h"
#include "platform/FileStream.h"
#include "platform/Md5.h"
#include "platform/Platform.h"
#include "platform/ProgramRandom.h"
#include "platform/Utf8Field.h"
#include "platform/WideText.h"

namespace {

constexpr int DIGEST_SIZE = 16;

uint32_t savegameKey() {
    const FileManager* files = OQA ? OQA->pFileManager : nullptr;
    // Without an application object or file manager a fixed key is used. A saved game verifies
    // only under the key it was written with.
    return files ? files->savegameKey : 0x9e7bd0c3u;
}

Md5Digest savegameDigest(const void* payload, int length) {
    return md5DigestSalted(static_cast<int32_t>(savegameKey()), payload, length);
}

int32_t profileClampInt(int32_t value, int32_t low, int32_t high) { return std::min(std::max(value, low), high); }

}  // namespace

// --- ProfileData -------------------------------------------------------------

ProfileData::ProfileData() { reset(); }

uint32_t ProfileData::drawNumber() {
    // Draws again on 0, the value clear() leaves in a slot that never got a number.
    uint32_t value = 0;
    while (value == 0) value = makeStartupSeed();
    return value;
}

uint32_t ProfileData::computeProductChecksum() {
    // Taken over the UTF-8 bytes, so the result does not depend on the width of wchar_t.
    const std::string id = wideToUtf8(OQA_PRODUCT_ID);
    return computeCrc32(id.data(), static_cast<int>(id.size()));
}

void ProfileData::clear() {
    memset(name, 0, sizeof name);
    number = 0;
    productChecksum = 0;
    career.reset();
    for (auto& difficultyStats : waveStats)
        for (Stats& stats : difficultyStats) stats.reset();
    for (Counter& counter : counters) counter.set(0);
    std::fill(std::begin(unlockableObtained), std::end(unlockableObtained), false);
    std::fill(std::begin(unlockableOn), std::end(unlockableOn), 0);
    difficulty = 0;
    highestPlanet = 0;
    // 0 lies outside the valid 1 to 12; reset() and bringIntoRange() both lift it to 1.
    startingChapter = 0;
    std::fill(std::begin(bSavedGame), std::end(bSavedGame), false);
    savedLives = 0;
    savedPowerLevel = 0;
    paintJob = SpaceshipCustomizationData();
}

void ProfileData::reset() {
    // Must come first, since it zeroes the number, checksum and chapter set below.
    clear();
    number = drawNumber();
    productChecksum = computeProductChecksum();
    startingChapter = 1;
    paintJob.setDefaults();
}

std::wstring ProfileData::getName() const { return utf8CStringToWide(name, sizeof name); }

void ProfileData::setName(const std::wstring& newName) { toUtf8Field256(name, newName); }

void ProfileData::write(RecordBytes out) const {
    // Clears the reserved gaps too, so equal profiles give equal bytes.
    out.putZeros(0, SIZE);
    out.putBytes(NAME, name, sizeof name);
    out.putU32(NUMBER, number);
    out.putU32(PRODUCT_CHECKSUM, productChecksum);
    career.write(out.sub(CAREER, Stats::SIZE));
    // Rows of 121 waves, one per difficulty, at 272 bytes an entry: difficulty 1, wave 2 is entry
    // 123 and starts at 536 + 123 x 272 = 33992.
    for (int d = 0; d < NUM_DIFFICULTIES; d++)
        for (int w = 0; w < NUM_WAVE_SLOTS; w++)
            waveStats[d][w].write(out.sub(WAVE_STATS + (NUM_WAVE_SLOTS * d + w) * Stats::SIZE, Stats::SIZE));
    // Each counter has a slot of 264 bytes, so counter 1 starts at 99272 + 264 = 99536.
    for (int i = 0; i < NUM_COUNTERS; i++) counters[i].write(out, COUNTERS + COUNTER_SLOT * i, COUNTER_SLOT);
    // Two parallel arrays: one byte each for obtained, four bytes each for on. Unlockable 2 uses
    // bytes 109834 and 109872.
    for (int i = 0; i < NUM_UNLOCKABLES; i++) {
        out.putBool(UNLOCKABLE_OBTAINED + i, unlockableObtained[i]);
        out.putI32(UNLOCKABLE_ON + 4 * i, unlockableOn[i]);
    }
    out.putI32(DIFFICULTY, difficulty);
    out.putI32(HIGHEST_PLANET, highestPlanet);
    out.putI32(STARTING_CHAPTER, startingChapter);
    for (int kind = 0; kind < NUM_SAVEGAME_KINDS; kind++) out.putBool(SAVED_GAME + kind, bSavedGame[kind]);
    out.putI32(SAVED_LIVES, savedLives);
    out.putI32(SAVED_POWER_LEVEL, savedPowerLevel);
    paintJob.write(out.sub(PAINT_JOB, SpaceshipCustomizationData::SIZE));
}

void ProfileData::read(const RecordBytes& in) {
    // The offsets mirror write(); a field changed in one must change in the other, or stored
    // profiles are misread.
    in.getBytes(NAME, name, sizeof name);
    number = in.getU32(NUMBER);
    productChecksum = in.getU32(PRODUCT_CHECKSUM);
    career.read(in.sub(CAREER, Stats::SIZE));
    for (int d = 0; d < NUM_DIFFICULTIES; d++)
        for (int w = 0; w < NUM_WAVE_SLOTS; w++)
            waveStats[d][w].read(in.sub(WAVE_STATS + (NUM_WAVE_SLOTS * d + w) * Stats::SIZE, Stats::SIZE));
    for (int i = 0; i < NUM_COUNTERS; i++) counters[i].read(in, COUNTERS + COUNTER_SLOT * i);
    for (int i = 0; i < NUM_UNLOCKABLES; i++) {
        unlockableObtained[i] = in.getBool(UNLOCKABLE_OBTAINED + i);
        unlockableOn[i] = in.getI32(UNLOCKABLE_ON + 4 * i);
    }
    difficulty = in.getI32(DIFFICULTY);
    highestPlanet = in.getI32(HIGHEST_PLANET);
    startingChapter = in.getI32(STARTING_CHAPTER);
    for (int kind = 0; kind < NUM_SAVEGAME_KINDS; kind++) bSavedGame[kind] = in.getBool(SAVED_GAME + kind);
    savedLives = in.getI32(SAVED_LIVES);
    savedPowerLevel = in.getI32(SAVED_POWER_LEVEL);
    paintJob.read(in.sub(PAINT_JOB, SpaceshipCustomizationData::SIZE));
}

void ProfileData::bringIntoRange() {
    // A stored name that fills all 256 bytes loses its last one to the terminator.
    name[sizeof name - 1] = 0;
    for (int32_t& on : unlockableOn) on = on != 0 ? 1 : 0;
    // Out-of-range values go to the nearest bound: a difficulty of 7 becomes 2.
    difficulty = profileClampInt(difficulty, 0, NUM_DIFFICULTIES - 1);
    highestPlanet = profileClampInt(highestPlanet, 0, NUM_PLANETS - 1);
    // Counted from 1, unlike highestPlanet, so the range is 1 to 12 instead of 0 to 11.
    startingChapter = profileClampInt(startingChapter, 1, NUM_PLANETS);
    savedLives = std::max(savedLives, 0);
    savedPowerLevel = std::max(savedPowerLevel, 0);
}

// --- Saved games ---------------------------------------------------------------

std::wstring ProfileData::getSavegameFile(int kind) const {
    const std::wstring profiles = ProfileManager::getFilePath();
    // Number 0x1a2b gives the suffix .P00001a2b. Profiles with equal numbers would share these
    // files, which is why ProfileManager redraws a number already held.
    if (kind == SAVEGAME_PLANET) return formatString(L"%s.P%08x", profiles.c_str(), number);
    if (kind == SAVEGAME_WAVE) return formatString(L"%s.W%08x", profiles.c_str(), number);
    OQA_FATAL(L"Should not be here.");
}

bool ProfileData::saveGame(int kind, const Packet& packet) {
    const std::wstring path = getSavegameFile(kind);
    const int length = packet.usedLength();
    const Md5Digest digest = savegameDigest(packet.buffer, length);
    SafeFileWriter file(path);
    // The digest goes first, where loadSavegamePacket expects it, and covers only the used bytes
    // of the packet.
    file.write(digest.bytes, DIGEST_SIZE);
    file.write(packet.buffer, length);
    // The flag tells that the file holds a whole saved game.
    if (!file.commit()) return false;
    // Changed in memory only; it reaches the disk when the profile table is next saved. After a
    // failed commit the flag keeps its earlier value.
    bSavedGame[kind] = true;
    return true;
}

LocalPacket* ProfileData::loadSavegamePacket(int kind) const {
    // Nothing is looked at without the flag; no file, no game.
    const std::wstring path = getSavegameFile(kind);
    if (!bSavedGame[kind]) return nullptr;
    FileStream file(path, FileStream::MODE_READ);
    if (!file.isOpen) return nullptr;

    // The whole file.
    OQA_LOG(L"Found saved game. Loading...");
    std::vector<uint8_t> bytes;
    // The size is tested before the buffer is allocated. A file that is too small, too large or
    // read short leaves the vector empty, and the test below turns it away.
    if (file.size >= DIGEST_SIZE && file.size <= MAX_SAVEGAME_FILE_SIZE) {
        bytes.resize(static_cast<size_t>(file.size));
        if (file.read(bytes.data(), file.size) != file.size) bytes.clear();
    }
    file.close();
    if (bytes.size() < DIGEST_SIZE) {
        OQA_LOG(L"Invalid saved game. Discarding.");
        return nullptr;
    }

    // The payload, in a packet for reading, when its digest matches.
    const int length = static_cast<int>(bytes.size()) - DIGEST_SIZE;
    // A file of 100 bytes holds 84 bytes of payload; one of exactly 16 holds an empty payload,
    // which still has to match its digest.
    const uint8_t* payload = bytes.data() + DIGEST_SIZE;
    const Md5Digest digest = savegameDigest(payload, length);
    if (memcmp(digest.bytes, bytes.data(), DIGEST_SIZE) != 0) {
        OQA_LOG(L"Corrupted saved game. Discarding.");
        return nullptr;
    }
    LocalPacket* packet = new SavegamePacket(0, length);
    packet->doBytes(const_cast<uint8_t*>(payload), length);
    // Filled from the start, then rewound, so that the caller's first read begins at the first
    // payload byte.
    packet->rewindToRead();
    OQA_LOG(L"Done.");
    return packet;
}

// While this is null, openSavegame accepts a payload on its digest alone.
std::wstring (*ProfileData::checkSavegamePayload)(int kind, LocalPacket& payload) = nullptr;

LocalPacket* ProfileData::openSavegame(int kind) {
    if (!bSavedGame[kind]) return nullptr;
    // The file, verified.
    std::unique_ptr<LocalPacket> packet(loadSavegamePacket(kind));
    // An empty reason means success from here on; any text leads to the discard below.
    std::wstring reason = packet ? std::wstring() : L"the file is missing or does not verify";
    // The game's check, on a copy whose objects no role gets to know.
    if (packet && checkSavegamePayload) {
        // The check reads from this second packet, so the one handed out is still unread.
        SavegamePacket scratch(0, packet->usedLength());
        scratch.doBytes(packet->buffer, packet->usedLength());
        scratch.rewindToRead();
        scratch.bScratch = true;
        reason = checkSavegamePayload(kind, scratch);
        // Runs whatever the check answered, while the scratch packet still exists.
        scratch.discardBuilt();
    }
    // Ownership passes to the caller here; on the path below the unique_ptr deletes the packet.
    if (reason.empty()) return packet.release();
    // A damaged one is not met again.
    OQA_LOG(L"Savegame type %d does not load: %s.", kind, reason.c_str());
    OQA_LOG(L"Savegame type %d is damaged; discarded.", kind);
    // Later calls stop at the first test, until saveGame writes this kind again.
    bSavedGame[kind] = false;
    return nullptr;
}
