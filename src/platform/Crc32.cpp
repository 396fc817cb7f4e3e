/*
 * Computes the checksum a byte at a time from a table built at compile time.
 */
#include "platform/Crc32.h"

#include <array>

namespace {
constexpr std::array<uint32_t, 256> makeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // Eight shift steps for each possible byte, so that the main loop needs one lookup
        // instead.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = makeTable();
}  // namespace

uint32_t computeCrc32(const void* bytes, int length) {
    if (!bytes || length <= 0) return 0;
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    // Starting from all ones makes leading zero bytes change the result.
    uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < length; ++i) crc = kTable[(crc ^ in[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
