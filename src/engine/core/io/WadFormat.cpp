/*
 * Converts directory entries between memory and their 92-byte stored form, and tests whether names
 * and sizes are acceptable. Encoding and decoding mirror each other, so a change to a field's
 * position must be made in both.
 */
#include "engine/core/io/WadFormat.h"

#include <cstring>

uint32_t WadFormat::readU32(const uint8_t* bytes) {
    // Shifting single bytes makes the result independent of the machine's byte order; the casts
    // keep a high fourth byte from overflowing a signed int.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void WadFormat::writeU32(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool WadFormat::isStorableName(const std::string& utf8Name) {
    if (utf8Name.empty() || utf8Name.size() > static_cast<size_t>(WAD_NAME_SIZE)) return false;
    if (static_cast<uint8_t>(utf8Name[0]) >= 0x80) return false;
    return utf8Name.find('\0') == std::string::npos;
}

void WadFormat::encodeEntry(uint8_t* out, const WadEntry& entry, bool bScramble, uint8_t mask) {
    memset(out, 0, WAD_ENTRY_SIZE);
    const size_t nameLength = entry.name.size() < static_cast<size_t>(WAD_NAME_SIZE) ? entry.name.size() : WAD_NAME_SIZE;
    memcpy(out, entry.name.data(), nameLength);
    // The zero padding is masked too. With mask 0xB7 a leading 'A' (0x41) becomes 0xF6, whose top
    // bit tells decodeEntry to apply the mask again.
    if (bScramble)
        for (int i = 0; i < WAD_NAME_SIZE; ++i) out[i] ^= mask;
    writeU32(out + 80, entry.offset);
    writeU32(out + 84, entry.size);
    writeU32(out + 88, entry.storedSize);
}

WadEntry WadFormat::decodeEntry(const uint8_t* in, uint8_t mask) {
    uint8_t name[WAD_NAME_SIZE];
    memcpy(name, in, WAD_NAME_SIZE);
    // Must come before the search for the NUL, since masked padding is not zero.
    if (name[0] & 0x80)
        for (uint8_t& byte : name) byte ^= mask;
    size_t length = 0;
    while (length < static_cast<size_t>(WAD_NAME_SIZE) && name[length] != 0) ++length;

    WadEntry entry;
    entry.name.assign(reinterpret_cast<const char*>(name), length);
    entry.offset = readU32(in + 80);
    entry.size = readU32(in + 84);
    entry.storedSize = readU32(in + 88);
    return entry;
}

bool WadFormat::entryFits(const WadEntry& entry, uint32_t archiveLength) {
    // In 32 bits, offset 0xFFFFFFFF plus 1 stored byte would wrap to 0 and seem to fit.
    const uint64_t end = static_cast<uint64_t>(entry.offset) + entry.storedSize;
    if (end > archiveLength || end > WAD_MAX_ARCHIVE_SIZE) return false;
    if (!entry.isCompressed()) return true;
    // A compressed entry is inflated into memory of its size.
    return entry.size <= WAD_MAX_ARCHIVE_SIZE &&
           static_cast<uint64_t>(entry.size) <= static_cast<uint64_t>(entry.storedSize) * WAD_MAX_INFLATE_RATIO;
}
