#pragma once
// Layout of the data archive, shared by its reader and its writer.
//
//   0    4       version (WAD_VERSION)
//   4    4       entry count n (0 or less: no entries)
//   8    92 * n  directory entries
//   ...          the entries' bytes, each found by its offset
//
// Directory entry: 80 name bytes (UTF-8 up to the first NUL, or all 80),
// offset, size, stored size. An entry whose stored size differs from its
// size holds a zlib stream that inflates to size bytes. Every integer is
// 32 bits, little-endian. When the first name byte has its top bit set, all
// 80 name bytes are XORed with the name mask, whose top bit is set too; so a
// name must start with a byte below 0x80.
#include <cstdint>
#include <string>

constexpr int32_t WAD_VERSION = 2;
constexpr int WAD_HEADER_SIZE = 8;
constexpr int WAD_NAME_SIZE = 80;
constexpr int WAD_ENTRY_SIZE = 92;
constexpr uint8_t WAD_DEFAULT_NAME_MASK = 0xB7;
// Offsets reach the file stream's seek as signed 32-bit positions.
constexpr uint32_t WAD_MAX_ARCHIVE_SIZE = 0x7FFFFFFFu;
// zlib's deflate never shrinks data by more than this factor, so a larger
// size for the stored bytes is a lie.
constexpr uint32_t WAD_MAX_INFLATE_RATIO = 1032;

// One directory entry as it is stored.
struct WadEntry {
    std::string name;  // UTF-8, at most WAD_NAME_SIZE bytes, no NUL
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t storedSize = 0;

    bool isCompressed() const { return storedSize != size; }
};

class WadFormat {
public:
    static uint32_t readU32(const uint8_t* bytes);
    static void writeU32(uint8_t* bytes, uint32_t value);

    // Whether a UTF-8 name can be stored: 1 to 80 bytes, no NUL, first byte below 0x80.
    static bool isStorableName(const std::string& utf8Name);
    // Fills WAD_ENTRY_SIZE bytes; the name is scrambled when bScramble is set.
    // The name must be storable.
    static void encodeEntry(uint8_t* out, const WadEntry& entry, bool bScramble, uint8_t mask);
    // Reads WAD_ENTRY_SIZE bytes, unscrambling the name when its first byte has the top bit set.
    static WadEntry decodeEntry(const uint8_t* in, uint8_t mask);

    // Whether the stored bytes lie inside an archive of that length and the
    // size is one the stored bytes can hold.
    static bool entryFits(const WadEntry& entry, uint32_t archiveLength);
};
