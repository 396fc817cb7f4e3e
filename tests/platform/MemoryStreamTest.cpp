/*
 * Fills a MemoryStream's buffer directly, since the tests write to it without a method, and then
 * checks how read and seek move through it. Reads shorten at the end and then give 0, and seeks
 * outside the buffer are brought back within it.
 */
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(MemoryStream, ReadsInStepsUntilEmpty) {
    MemoryStream stream(10);
    ASSERT_EQ(stream.size, 10);
    for (int i = 0; i < 10; ++i) stream.buffer[i] = static_cast<uint8_t>(i);

    uint8_t out[4];
    const int expected[] = {4, 4, 2, 0};
    int next = 0;
    for (int n : expected) {
        // Refilled before each read, so bytes left from the previous step cannot pass for new
        // ones.
        memset(out, 0xEE, sizeof(out));
        ASSERT_EQ(stream.read(out, 4), n);
        // The buffer holds its own indexes, so next, the count read so far, is also the first
        // value expected.
        for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], next + i);
        next += n;
    }
    EXPECT_EQ(stream.position, 10);
}

TEST(MemoryStream, SeekMovesAndNeverReadsOutside) {
    MemoryStream stream(6);
    memcpy(stream.buffer, "abcdef", 6);
    char out[8] = {};

    struct Case {
        int seekTo, count, expectedRead;
        const char* expectedBytes;
    };
    const Case cases[] = {
        {2, 3, 3, "cde"},
        {5, 8, 1, "f"},
        {6, 4, 0, ""},
        {100, 4, 0, ""},
        {-7, 2, 2, "ab"},
        {0, 0, 0, ""},
        {0, -1, 0, ""},
    };
    for (const Case& c : cases) {
        // Seeks are clamped to the range 0 to 6: -7 reads from "a", while 100 leaves nothing to
        // read.
        stream.seek(c.seekTo);
        // Zeroing ends the result with a NUL for the string comparison; at most 6 of the 8 bytes
        // can be filled.
        memset(out, 0, sizeof(out));
        EXPECT_EQ(stream.read(out, c.count), c.expectedRead) << "seek " << c.seekTo;
        EXPECT_STREQ(out, c.expectedBytes) << "seek " << c.seekTo;
    }
    EXPECT_EQ(stream.getData(), nullptr);
}

TEST(MemoryStream, EmptyStreamReadsNothing) {
    MemoryStream stream(0);
    char out[2];
    EXPECT_EQ(stream.size, 0);
    EXPECT_EQ(stream.read(out, 2), 0);
}
