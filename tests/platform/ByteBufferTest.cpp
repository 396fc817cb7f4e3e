/*
 * Checks a growable byte array through its public pointer and length while it is appended to,
 * resized, assigned, cleared, copied and moved. The cases hold it to one rule, that an empty
 * buffer has a null pointer and length 0, and also feed it bytes from its own array. Contents are
 * compared as strings built from the length, so a zero byte counts as data.
 */
#include "platform/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {
std::string contents(const ByteBuffer& buffer) {
    if (!buffer.data) return std::string();
    return std::string(reinterpret_cast<const char*>(buffer.data), static_cast<size_t>(buffer.length));
}
}  // namespace

TEST(ByteBuffer, AppendGrowsAndIgnoresEmptyInput) {
    struct Step {
        const char* bytes;
        int n;
        std::string expected;
    };
    // The steps share one buffer, so each expected string builds on the step before. The last one
    // adds a zero byte, 5 + 2 = 7 bytes, and its expected string needs the explicit length because
    // a plain literal would end at that zero.
    const Step steps[] = {
        {"abc", 3, "abc"},
        {"zzz", 0, "abc"},
        {"zzz", -4, "abc"},
        {"de", 2, "abcde"},
        {nullptr, 5, "abcde"},
        {"\0f", 2, std::string("abcde\0f", 7)},
    };
    ByteBuffer buffer;
    EXPECT_EQ(buffer.data, nullptr);
    for (const Step& s : steps) {
        buffer.append(s.bytes, s.n);
        EXPECT_EQ(contents(buffer), s.expected);
        EXPECT_EQ(buffer.length, static_cast<int>(s.expected.size()));
    }
    // Appending the buffer to itself reads the old contents before they are freed.
    ByteBuffer doubled("xy", 2);
    doubled.append(doubled.data, doubled.length);
    EXPECT_EQ(contents(doubled), "xyxy");
}

TEST(ByteBuffer, ResizeAssignAndClear) {
    ByteBuffer buffer("hello", 5);
    buffer.resize(8);
    EXPECT_EQ(buffer.length, 8);
    EXPECT_NE(buffer.data, nullptr);
    buffer.resize(0);
    EXPECT_EQ(buffer.length, 0);
    EXPECT_EQ(buffer.data, nullptr);
    // A negative size acts as 0 and is not stored as the length.
    buffer.resize(-3);
    EXPECT_EQ(buffer.length, 0);
    EXPECT_EQ(buffer.data, nullptr);

    buffer.assign("world", 5);
    EXPECT_EQ(contents(buffer), "world");
    buffer.assign(buffer.data + 1, 3);  // from inside its own array
    EXPECT_EQ(contents(buffer), "orl");
    buffer.clear();
    EXPECT_EQ(buffer.length, 0);
    EXPECT_EQ(buffer.data, nullptr);

    ByteBuffer sized(16);
    EXPECT_EQ(sized.length, 16);
}

TEST(ByteBuffer, CopiesAreDeepAndMovesTakeOver) {
    ByteBuffer original("abc", 3);
    ByteBuffer copy(original);
    ASSERT_NE(copy.data, original.data);
    copy.data[0] = 'X';
    EXPECT_EQ(contents(original), "abc");
    EXPECT_EQ(contents(copy), "Xbc");

    ByteBuffer assigned;
    assigned = original;
    ASSERT_NE(assigned.data, original.data);
    EXPECT_EQ(contents(assigned), "abc");
    // Self-assignment must keep the bytes; freeing the old array before copying would lose them.
    assigned = assigned;
    EXPECT_EQ(contents(assigned), "abc");

    ByteBuffer moved(std::move(copy));
    EXPECT_EQ(contents(moved), "Xbc");
    EXPECT_EQ(copy.data, nullptr);
    EXPECT_EQ(copy.length, 0);

    ByteBuffer empty;
    ByteBuffer emptyCopy(empty);
    EXPECT_EQ(emptyCopy.data, nullptr);
    EXPECT_EQ(emptyCopy.length, 0);
}
