/*
 * Checks the MD5 functions against known digests and against each other. The one-call md5Digest is
 * first compared with published values, and then serves as the reference for the incremental path
 * (md5Init, md5Append, md5Finish) and for the salted form. The last test covers the conversion to
 * hex, clearing and comparison on digests filled by hand.
 */
#include "platform/Md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/WideText.h"

TEST(Md5, DigestMatchesRfc1321Suite) {
    struct Case {
        const char* text;
        const wchar_t* hex;
    };
    const Case cases[] = {
        {"", L"d41d8cd98f00b204e9800998ecf8427e"},
        {"a", L"0cc175b9c0f1b6a831c399e269772661"},
        {"abc", L"900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", L"f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", L"c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", L"d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         L"57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(md5ToHex(md5Digest(c.text, static_cast<int>(strlen(c.text)))), c.hex) << c.text;
    }
}

TEST(Md5, AppendInChunksEqualsWholeDigest) {
    std::string data(200, '\0');
    // The product wraps at 256, and because 7 is odd no byte value repeats within the 200, so
    // bytes hashed twice or out of order would change the input.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    Md5Digest whole = md5Digest(data.data(), static_cast<int>(data.size()));

    // MD5 works on blocks of 64 bytes and keeps the last 8 for the length, so the sizes around 56
    // and 64 exercise the edges of its buffering. A chunk of 200 passes everything at once.
    const int chunkSizes[] = {1, 3, 55, 56, 63, 64, 65, 200};
    for (int chunk : chunkSizes) {
        Md5Context context;
        md5Init(&context);
        for (size_t at = 0; at < data.size(); at += chunk) {
            // The last chunk may be shorter: with 55 the calls take 55, 55, 55 and 35 bytes.
            int n = static_cast<int>(std::min<size_t>(chunk, data.size() - at));
            md5Append(&context, data.data() + at, n);
            // Lengths of zero and below must leave the context as it was, even between two real
            // chunks.
            md5Append(&context, data.data(), 0);
            md5Append(&context, data.data(), -1);
        }
        EXPECT_TRUE(md5Equal(md5Finish(&context), whole)) << "chunk " << chunk;
    }
}

TEST(Md5, SaltedDigestHashesKeyBytesFirst) {
    const char data[] = "sealed contents";
    const int n = static_cast<int>(strlen(data));

    // A key of 0 is still hashed, as four zero bytes; it does not mean "no key".
    std::vector<char> zeroKeyed(4, '\0');
    zeroKeyed.insert(zeroKeyed.end(), data, data + n);
    EXPECT_TRUE(md5Equal(md5DigestSalted(0, data, n), md5Digest(zeroKeyed.data(), static_cast<int>(zeroKeyed.size()))));

    // The key goes in lowest byte first, so 0x12345678 becomes 78 56 34 12. The explicit 4 sets
    // how many bytes are taken from the literal.
    std::string littleEndian = std::string("\x78\x56\x34\x12", 4) + data;
    EXPECT_TRUE(md5Equal(md5DigestSalted(0x12345678, data, n),
                         md5Digest(littleEndian.data(), static_cast<int>(littleEndian.size()))));
    std::string minusOne = std::string("\xFF\xFF\xFF\xFF", 4) + data;
    EXPECT_TRUE(md5Equal(md5DigestSalted(-1, data, n), md5Digest(minusOne.data(), static_cast<int>(minusOne.size()))));
    EXPECT_FALSE(md5Equal(md5DigestSalted(1, data, n), md5DigestSalted(0, data, n)));
}

TEST(Md5, HexKeepsLeadingZerosAndClearGivesZeros) {
    Md5Digest digest;
    // Values below 16 need a leading zero each, or the text would be shorter than 32 digits.
    for (int i = 0; i < 16; ++i) digest.bytes[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(md5ToHex(digest), L"000102030405060708090a0b0c0d0e0f");

    clearDigest(&digest);
    std::wstring hex = md5ToHex(digest);
    EXPECT_EQ(hex.size(), 32u);
    EXPECT_EQ(hex, std::wstring(32, L'0'));

    Md5Digest other = md5Digest("a", 1);
    EXPECT_FALSE(md5Equal(digest, other));
    // Two digests with different contents become equal once both are cleared.
    clearDigest(&other);
    EXPECT_TRUE(md5Equal(digest, other));
}
