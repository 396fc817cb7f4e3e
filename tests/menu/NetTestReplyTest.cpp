// The connection test's reply reader: the digested block's checks, the
// strict master server address, and the plain and unprintable replies with
// their lines cleaned and cut.
#include "menu/NetTestReply.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/NetAddress.h"
#include "support/DigestedReply.h"

namespace {


// 42 bytes, so the cases that are one off in length announce 43 and 41.
const std::string GOOD = "masterServer=10.1.2.3:700\nmessage=Welcome\n";

// Borrows the string's bytes: the string must outlive the pointer, and the size goes separately
// because replies may hold zero bytes.
const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace

TEST(NetTestReply, DecodeDigestedReplyChecksLengthAndDigest) {
    std::string changed = digestedReply(GOOD);
    // The payload starts at 24, after 4 bytes of magic, 4 of length and 16 of digest. This turns
    // its fourth byte from 't' into 'u' and leaves the length right, so only the digest can tell.
    changed[24 + 3] ^= 0x01;
    // Length 0 and the MD5 of no bytes, d41d8cd98f00b204e9800998ecf8427e.
    const std::string empty = std::string("\x04\x03\x02\x01\0\0\0\0", 8) +
                              std::string("\xd4\x1d\x8c\xd9\x8f\x00\xb2\x04\xe9\x80\x09\x98\xec\xf8\x42\x7e", 16);
    // Also catches a literal cut at one of its zero bytes, which would quietly turn this into
    // another case.
    ASSERT_EQ(empty.size(), 24u);
    struct Case {
        const char* name;
        std::string reply;
        bool bDecodes;
        std::string payload;
    };
    // The announced length has to match the bytes that follow exactly: one more or one less is
    // refused. The two huge values are the largest signed 32-bit number, where adding the 24
    // header bytes would overflow, and one that reads as -1 when signed.
    const Case cases[] = {
        {"a good payload", digestedReply(GOOD), true, GOOD},
        {"one payload byte changed", changed, false, ""},
        {"exactly 24 bytes: the empty payload", empty, true, ""},
        {"23 bytes", empty.substr(0, 23), false, ""},
        {"length one above", digestedReply(GOOD, static_cast<uint32_t>(GOOD.size() + 1)), false, ""},
        {"length one below", digestedReply(GOOD, static_cast<uint32_t>(GOOD.size() - 1)), false, ""},
        {"length 0x7FFFFFFF", digestedReply(GOOD, 0x7FFFFFFFu), false, ""},
        {"length 0xFFFFFFFF", digestedReply(GOOD, 0xFFFFFFFFu), false, ""},
        {"the magic alone", "\x04\x03\x02\x01", false, ""},
        {"another magic", "\x01\x02\x03\x04" + digestedReply(GOOD).substr(4), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ByteBuffer> payload =
            NetTestReply::decodeDigestedReply(bytesOf(c.reply), static_cast<int>(c.reply.size()));
        // A null result means refused; the empty payload must still give a buffer, of length 0.
        ASSERT_EQ(payload != nullptr, c.bDecodes);
        if (!payload) continue;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(payload->data), static_cast<size_t>(payload->length)),
                  c.payload);
    }
}

TEST(NetTestReply, MasterServerIsNumericAndUsableOnly) {
    NetAddress address;
    EXPECT_TRUE(NetTestReply::readMasterServer(L"10.1.2.3:700", &address));
    EXPECT_EQ(address, NetAddress(0x0A010203u, 700));
    // Octets and ports out of range, port 0, a name, stray characters at either end, a missing
    // octet, then well-formed addresses that can't be a server: unspecified, broadcast and both
    // ends of multicast.
    for (const wchar_t* bad : {L"256.1.1.1:1", L"1.2.3.4:70000", L"1.2.3.4:0", L"localhost:1", L"1.2.3.4:1x",
                               L" 1.2.3.4:1", L"1.2.3:4", L"0.0.0.0:5", L"255.255.255.255:5", L"224.0.0.1:5",
                               L"239.255.255.255:5", L""}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        // Fresh for each string, to show that a refusal leaves the caller's address as it was.
        NetAddress kept;
        EXPECT_FALSE(NetTestReply::readMasterServer(bad, &kept));
        EXPECT_EQ(kept, NetAddress());
    }
    // Just outside the multicast block.
    EXPECT_TRUE(NetTestReply::readMasterServer(L"223.255.255.255:5", &address));
    EXPECT_TRUE(NetTestReply::readMasterServer(L"240.0.0.1:5", &address));
}

TEST(NetTestReply, RepliesGiveLinesAddressAndProblem) {
    std::string manyLines;
    // Starts with printable text and no magic, so it is read as a plain reply.
    for (int i = 1; i <= 1000; ++i) manyLines += "line " + std::to_string(i) + "\r\n";
    struct Case {
        const char* name;
        std::string reply;
        bool bUsable;
        NetAddress address;
        std::vector<std::wstring> lines;
        std::wstring problem;
    };
    // A problem comes only with no lines and no address. A digested reply that decodes but lacks a
    // valid master server is not usable, yet has no problem and keeps its message. For plain text
    // the first four bytes decide: the newline is third in "OK\nmore", which is refused, while the
    // tab is fifth in "Fine\tline" and is merely dropped.
    const Case cases[] = {
        {"good", digestedReply(GOOD), true, NetAddress(0x0A010203u, 700), {L"Welcome"}, L""},
        {"no master server", digestedReply("message=Hi\n"), false, NetAddress(), {L"Hi"}, L""},
        {"a host name", digestedReply("masterServer=localhost:700\n"), false, NetAddress(), {}, L""},
        {"a master server in a section", digestedReply("[s]\nmasterServer=10.1.2.3:700\n"), false, NetAddress(), {}, L""},
        {"the empty ini", digestedReply(""), false, NetAddress(), {}, L""},
        {"a control character in the message", digestedReply("masterServer=10.1.2.3:700\nmessage=Wel\x1e" "come\n"),
         true, NetAddress(0x0A010203u, 700), {L"Welcome"}, L""},
        {"a message cut to 256", digestedReply("message=" + std::string(300, 'm')), false, NetAddress(),
         {std::wstring(256, L'm')}, L""},
        {"damaged", digestedReply(GOOD, 1), false, NetAddress(), {}, L"Could not decode reply!"},
        {"plain OK", "OK", false, NetAddress(), {L"OK"}, L""},
        {"plain lines", "Hello\r\nWor\x1eld\n", false, NetAddress(), {L"Hello", L"World"}, L""},
        {"empty", "", false, NetAddress(), {}, L"Received unprintable reply!"},
        {"a UTF-8 mark", "\xEF\xBB\xBFOK", false, NetAddress(), {}, L"Received unprintable reply!"},
        {"a UTF-16 mark, odd length", "\xFF\xFEO\0K", false, NetAddress(), {}, L"Received unprintable reply!"},
        {"a control byte among the first four", "OK\nmore", false, NetAddress(), {}, L"Received unprintable reply!"},
        {"a control byte after the first four", "Fine\tline", false, NetAddress(), {L"Fineline"}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case, so nothing carries over from the one before.
        NetTestReply reply;
        reply.read(bytesOf(c.reply), static_cast<int>(c.reply.size()));
        EXPECT_EQ(reply.bUsable, c.bUsable);
        EXPECT_EQ(reply.masterServer, c.address);
        EXPECT_EQ(reply.lines, c.lines);
        EXPECT_EQ(reply.problem, c.problem);
    }
    // A thousand lines: the first 64.
    NetTestReply reply;
    reply.read(bytesOf(manyLines), static_cast<int>(manyLines.size()));
    // Stops here on a wrong count, since front() and back() need a line to exist.
    ASSERT_EQ(reply.lines.size(), 64u);
    EXPECT_EQ(reply.lines.front(), L"line 1");
    // The beginning is kept and the rest dropped, not the other way round.
    EXPECT_EQ(reply.lines.back(), L"line 64");
}
