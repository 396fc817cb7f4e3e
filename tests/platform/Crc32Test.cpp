/*
 * Runs computeCrc32 over a table of inputs and compares each result with a fixed checksum, with
 * lengths of zero and below expected to give 0.
 */
#include "platform/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Crc32, StandardCheckValuesAndEmptyInput) {
    struct Case {
        const char* bytes;
        // Given apart from the bytes, so the row of four NUL bytes is hashed in full.
        int length;
        uint32_t expected;
    };
    const Case cases[] = {
        {"123456789", 9, 0xCBF43926u},
        {"a", 1, 0xE8B7BE43u},
        {"The quick brown fox jumps over the lazy dog", 43, 0x414FA339u},
        {"\0\0\0\0", 4, 0x2144DF1Cu},
        {"", 0, 0u},
        {"123", 0, 0u},
        {"123", -5, 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(computeCrc32(c.bytes, c.length), c.expected) << c.bytes;
}
