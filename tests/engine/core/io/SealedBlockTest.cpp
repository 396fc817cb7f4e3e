/*
 * Checks the sealed block format: a product id, a version, a digest, a record length and a zlib
 * payload that starts at byte 68. Helpers seal a test record, change its bytes, sign them again
 * where a later check has to be reached, and report the problem that unsealing gives. The tables
 * pin the order of the checks: size, digest, plausible length, expected length, then inflating.
 * The last test takes the same format through files on disk.
 */
#include "engine/core/io/SealedBlock.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/io/WadFormat.h"
#include "engine/core/object/RuntimeClass.h"
#include "platform/Md5.h"
#include "platform/WideText.h"
#include "support/TempHome.h"

namespace {

const uint32_t SEALED_KEY = SealedBlock::makeKey(L"scores.dat", L"key text");

std::vector<uint8_t> recordBytes(size_t n) {
    std::vector<uint8_t> bytes(n);
    // The values repeat after 29 bytes and peak at 28 * 3 = 84, so they fit a byte and give zlib
    // repeats to work on.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i % 29 * 3);
    return bytes;
}

std::vector<uint8_t> sealed(const std::vector<uint8_t>& record, uint32_t key = SEALED_KEY) {
    SealedBlock block;
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a function with a
    // result cannot do.
    EXPECT_TRUE(block.seal(record.data(), static_cast<int>(record.size()), key));
    return std::vector<uint8_t>(block.contents.data, block.contents.data + block.size());
}

// Puts a correct digest over whatever the bytes now hold.
void resign(std::vector<uint8_t>& bytes, uint32_t key = SEALED_KEY) {
    // The digest covers the bytes from 64 on, that is the length field and the payload, and is
    // salted with the key. At least 64 bytes must be present or the subtraction wraps; the cases
    // that are signed again keep 68 or more.
    const Md5Digest digest = md5DigestSalted(static_cast<int32_t>(key), bytes.data() + 64, static_cast<int>(bytes.size() - 64));
    memcpy(bytes.data() + 48, digest.bytes, 16);
}

SealedBlock::Problem unsealProblem(const std::vector<uint8_t>& bytes, int expectedLength = 0,
                                   uint32_t key = SEALED_KEY) {
    // Also checks on each call that the returned flag agrees with the problem code and that a
    // failed unseal leaves no contents behind.
    SealedBlock block;
    const bool bOk = block.unseal(bytes.data(), static_cast<int>(bytes.size()), key, expectedLength);
    EXPECT_EQ(bOk, block.problem == SealedBlock::PROBLEM_NONE);
    if (!bOk) {
        EXPECT_EQ(block.size(), 0);
    }
    return block.problem;
}

TEST(SealedBlock, LayoutAndRoundTrip) {
    const std::vector<uint8_t> record = recordBytes(1000);
    const std::vector<uint8_t> bytes = sealed(record);

    std::vector<uint8_t> compressed(compressBound(1000));
    // Goes in as the room available and comes back as the number of bytes written. The payload has
    // to equal the output of plain compress, byte for byte.
    uLongf compressedLength = compressed.size();
    ASSERT_EQ(compress(compressed.data(), &compressedLength, record.data(), 1000), Z_OK);
    // The header takes 68 bytes: 32 for the product id, 16 for the version, 16 for the digest and
    // 4 for the length.
    ASSERT_EQ(bytes.size(), 68 + compressedLength);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()), "QV5demo");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 32), "5.05");
    EXPECT_EQ(WadFormat::readU32(bytes.data() + 64), 1000u);
    EXPECT_EQ(0, memcmp(bytes.data() + 68, compressed.data(), compressedLength));
    const Md5Digest digest =
        md5DigestSalted(static_cast<int32_t>(SEALED_KEY), bytes.data() + 64, static_cast<int>(bytes.size() - 64));
    EXPECT_EQ(0, memcmp(bytes.data() + 48, digest.bytes, 16));

    // An expected length of 0 means the caller has none and takes the stored one; 1000 has to
    // match it.
    for (int expected : {0, 1000}) {
        SealedBlock block;
        ASSERT_TRUE(block.unseal(bytes.data(), static_cast<int>(bytes.size()), SEALED_KEY, expected));
        EXPECT_EQ(std::vector<uint8_t>(block.contents.data, block.contents.data + block.size()), record);
    }
    EXPECT_EQ(SealedBlock::makeKey(L"scores.dat", L"key text"), hashClassName(L"scores.datkey text"));

    SealedBlock empty;
    // A record of length 0 is refused although the pointer is valid.
    EXPECT_FALSE(empty.seal(record.data(), 0, SEALED_KEY));
    EXPECT_EQ(empty.problem, SealedBlock::PROBLEM_EMPTY);
}

TEST(SealedBlock, TamperTable) {
    const std::vector<uint8_t> good = sealed(recordBytes(300));
    const size_t last = good.size() - 1;
    struct Case {
        const char* what;
        size_t position;
        SealedBlock::Problem problem;
    };
    // Bytes 0 to 47 lie outside the digest, and changing them does not stop the block from
    // opening. From 48 on a change hits either the stored digest or the data under it. The digest
    // is compared before the length is judged, so a changed length shows up as a digest problem.
    const Case cases[] = {
        {"product id", 0, SealedBlock::PROBLEM_NONE},
        {"product id padding", 31, SealedBlock::PROBLEM_NONE},
        {"version", 32, SealedBlock::PROBLEM_NONE},
        {"version padding", 47, SealedBlock::PROBLEM_NONE},
        {"digest first byte", 48, SealedBlock::PROBLEM_DIGEST},
        {"digest last byte", 63, SealedBlock::PROBLEM_DIGEST},
        {"length low byte", 64, SealedBlock::PROBLEM_DIGEST},
        {"length high byte", 67, SealedBlock::PROBLEM_DIGEST},
        {"payload first byte", 68, SealedBlock::PROBLEM_DIGEST},
        {"payload last byte", last, SealedBlock::PROBLEM_DIGEST},
    };
    for (const Case& c : cases) {
        // No mask is zero, so the byte is sure to change: its lowest bit, its highest bit, then
        // all eight.
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            SCOPED_TRACE(std::string(c.what) + " ^ " + std::to_string(flip));
            // A new copy per flip, so that changes do not add up.
            std::vector<uint8_t> bytes = good;
            bytes[c.position] ^= flip;
            EXPECT_EQ(unsealProblem(bytes, 300), c.problem);
        }
    }
    // The key covers the file name and the key text.
    EXPECT_EQ(unsealProblem(good, 300, SealedBlock::makeKey(L"other.dat", L"key text")), SealedBlock::PROBLEM_DIGEST);
    // Only the case of the last letter differs, which is enough to give another key.
    EXPECT_EQ(unsealProblem(good, 300, SealedBlock::makeKey(L"scores.dat", L"key texT")), SealedBlock::PROBLEM_DIGEST);
}

TEST(SealedBlock, ShortAndCutFiles) {
    const std::vector<uint8_t> good = sealed(recordBytes(300));
    struct Case {
        size_t length;
        bool bResign;
        SealedBlock::Problem problem;
    };
    // 68 bytes are a header without payload. Unsigned, the cut breaks the digest; signed again,
    // the stored length of 300 is more than no data can inflate to. With one payload byte a ratio
    // of 1032 to 1 covers 300, so the length passes and inflating reports the broken stream.
    const Case cases[] = {
        {0, false, SealedBlock::PROBLEM_TOO_SHORT},   {1, false, SealedBlock::PROBLEM_TOO_SHORT},
        {64, false, SealedBlock::PROBLEM_TOO_SHORT},  {67, false, SealedBlock::PROBLEM_TOO_SHORT},
        {68, false, SealedBlock::PROBLEM_DIGEST},     {68, true, SealedBlock::PROBLEM_BAD_LENGTH},
        {69, true, SealedBlock::PROBLEM_BAD_DATA},    {good.size() - 1, false, SealedBlock::PROBLEM_DIGEST},
        {good.size() - 1, true, SealedBlock::PROBLEM_BAD_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.bResign ? " resigned" : ""));
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(c.length));
        if (c.bResign) resign(bytes);
        EXPECT_EQ(unsealProblem(bytes, 300), c.problem);
    }
    SealedBlock block;
    EXPECT_FALSE(block.unseal(nullptr, 100, SEALED_KEY));
}

TEST(SealedBlock, RecordLengthIsCheckedBeforeInflating) {
    const std::vector<uint8_t> good = sealed(recordBytes(300));
    // A payload that is no zlib stream: only the inflate step would notice it.
    std::vector<uint8_t> garbage = good;
    memset(garbage.data() + 68, 0xEE, garbage.size() - 68);
    // Data enough to claim more than the record cap within the inflate ratio.
    std::vector<uint8_t> wide = garbage;
    // Deflate expands by about 1032 to 1 at most. 66000 * 1032 = 68112000 lies above the cap of 64
    // << 20 = 67108864, so for this buffer the cap decides and not the ratio.
    wide.resize(68 + 66000, 0xEE);
    struct Case {
        const char* what;
        const std::vector<uint8_t>* base;
        int32_t recordLength;
        int expectedLength;
        SealedBlock::Problem problem;
    };
    // With 300 expected, the huge length still gives BAD_LENGTH, so plausibility comes before the
    // expectation. Garbage that claims 200 gives WRONG_LENGTH, so the expectation comes before
    // inflating. A claim of 301 without expectation passes both and fails because the stream holds
    // only 300 bytes.
    const Case cases[] = {
        {"zero", &good, 0, 0, SealedBlock::PROBLEM_BAD_LENGTH},
        {"negative", &good, -300, 0, SealedBlock::PROBLEM_BAD_LENGTH},
        {"huge, no expectation", &good, 0x7FFFFFFF, 0, SealedBlock::PROBLEM_BAD_LENGTH},
        {"huge, expected 300", &good, 0x7FFFFFFF, 300, SealedBlock::PROBLEM_BAD_LENGTH},
        {"more than the data can hold", &good, 1032 * 1000, 0, SealedBlock::PROBLEM_BAD_LENGTH},
        {"a byte past the record cap", &wide, (64 << 20) + 1, 0, SealedBlock::PROBLEM_BAD_LENGTH},
        {"at the record cap", &wide, 64 << 20, 0, SealedBlock::PROBLEM_BAD_DATA},
        {"one more than expected", &good, 301, 300, SealedBlock::PROBLEM_WRONG_LENGTH},
        {"one more, no expectation", &good, 301, 0, SealedBlock::PROBLEM_BAD_DATA},
        {"garbage of the wrong length", &garbage, 200, 300, SealedBlock::PROBLEM_WRONG_LENGTH},
        {"garbage of the right length", &garbage, 300, 300, SealedBlock::PROBLEM_BAD_DATA},
        {"the saved length", &good, 300, 300, SealedBlock::PROBLEM_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = *c.base;
        // A negative length is stored as its unsigned pattern, -300 as 0xFFFFFED4. The write has
        // to come before the signing, because the digest covers this field.
        WadFormat::writeU32(bytes.data() + 64, static_cast<uint32_t>(c.recordLength));
        resign(bytes);
        EXPECT_EQ(unsealProblem(bytes, c.expectedLength), c.problem);
    }
}

TEST(SealedBlock, FilesOnDisk) {
    TempHome home;
    const std::string path = home.path() + "/block.dat";
    const std::vector<uint8_t> record = recordBytes(64);
    SealedBlock writer;
    ASSERT_TRUE(writer.seal(record.data(), 64, SEALED_KEY));
    ASSERT_TRUE(writer.writeToFile(utf8ToWide(path)));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    SealedBlock reader;
    EXPECT_TRUE(reader.readFromFile(utf8ToWide(path), SEALED_KEY, 64));
    EXPECT_EQ(reader.size(), 64);
    // The reader still holds the 64 bytes read above; a failed read has to drop them, as the size
    // of 0 shows.
    EXPECT_FALSE(reader.readFromFile(utf8ToWide(home.path() + "/absent.dat"), SEALED_KEY));
    EXPECT_EQ(reader.problem, SealedBlock::PROBLEM_NO_FILE);
    EXPECT_EQ(reader.size(), 0);

    // A file too large for a sealed block is refused before it is read.
    const std::string large = home.path() + "/large.dat";
    writeFileBytes(large, "x");
    // Stretches the one-byte file to just past the limit, with no need to build that much data in
    // memory.
    std::filesystem::resize_file(large, SealedBlock::MAX_FILE_SIZE + 1);
    EXPECT_FALSE(reader.readFromFile(utf8ToWide(large), SEALED_KEY));
    EXPECT_EQ(reader.problem, SealedBlock::PROBLEM_FILE_TOO_LARGE);

    // Nothing sealed, nothing written.
    SealedBlock empty;
    EXPECT_FALSE(empty.writeToFile(utf8ToWide(home.path() + "/empty.dat")));
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/empty.dat"));
}

}  // namespace
