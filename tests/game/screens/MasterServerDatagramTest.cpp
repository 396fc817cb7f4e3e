// The matchmaking datagrams byte for byte: the heartbeat with its bit byte,
// probe and reset; every reply the master server may send, each ending with
// the echo of the heartbeat's ticket, and every way a reply can be wrong;
// the numeric master server address of the user key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "game/screens/MasterServerReply.h"
#include "game/screens/MasterServerRequest.h"
#include "platform/NetAddress.h"
#include "support/HexText.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies from the start of the buffer up to the used length, so a comparison covers exactly what
// was written and not the spare room behind it.
Bytes writtenBytes(const Packet& packet) { return Bytes(packet.buffer, packet.buffer + packet.usedLength()); }

// A packet in reading mode over the bytes, as a connection hands one over.
struct ReplyPacket {
    // The packet starts out writing. The constructor fills it and then turns it round, so a test
    // can hand it straight to MasterServerReply::read.
    Packet packet{PACKET_NETWORK, -1};
    explicit ReplyPacket(const Bytes& bytes) {
        // Callers pass temporaries such as match(0x01, peer), so the packet has to keep its own
        // copy of the bytes. An empty vector may have a null data(), so the call is skipped and
        // the packet simply has nothing to read.
        if (!bytes.empty()) packet.doBytes(const_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        packet.rewindToRead();
    }
};

// The ticket of the heartbeats here, and its echo at a reply's end.
constexpr uint32_t kTicket = 0x12345678u;
// Appends the ticket low byte first, so 0x12345678 goes on as 78 56 34 12. The reply is taken by
// value, which leaves the caller's bytes without an echo.
Bytes echoed(Bytes reply, uint32_t ticket = kTicket) {
    for (int i = 0; i < 4; ++i) reply.push_back(static_cast<uint8_t>(ticket >> (8 * i)));
    return reply;
}

// The friends game that asks for a reply, as the task gives it.
MasterServerRequest friendsHeartbeat() {
    // The starting point of each heartbeat case; its bytes are the golden array in HeartbeatBytes.
    // Changing a value here means changing that array and perhaps the offsets that patch it.
    MasterServerRequest h;
    h.ticket = kTicket;
    h.bReplyRequested = true;
    h.bFriendsGame = true;
    h.language = 0;
    h.productName = L"QV5demo";
    h.version = 5.05;
    h.searchRange = 2;
    h.playerCount = 0;
    h.maxPlayers = 4;
    h.keyword = L"abc";
    return h;
}

}  // namespace

TEST(MasterServerRequest, HeartbeatBytes) {
    Oqa engine{Oqa::BareTag{}};
    // The cases patch this array by offset: 9 is the flag byte, 10 the language, 29 the search
    // range and 30 the player count. The keyword closes it as a length byte and three characters,
    // each XORed with 0xAA. A field added or resized in front of any of these moves the offsets.
    const Bytes golden = {0xFB, 0xFC, 0xFD, 0xFE, 0x01, 0x78, 0x56, 0x34, 0x12, 0x0A, 0x00, 0x07,
                          0xFB, 0xFC, 0x9F, 0xCE, 0xCF, 0xC7, 0xC5, 0x9A, 0x99, 0xA1, 0x40, 0x00,
                          0x00, 0x00, 0x00, 0x00, 0xBC, 0x02, 0x00, 0x04, 0x03, 0xCB, 0xC8, 0xC9};
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; each one
        // works only on the heartbeat it is given.
        void (*change)(MasterServerRequest& h);
        Bytes expected;
    };
    // Builds an expected datagram from a copy of golden: first drops cut bytes from the end, then
    // overwrites single bytes. at() throws on an offset past the end instead of writing outside
    // the vector.
    auto with = [&](std::initializer_list<std::pair<size_t, uint8_t>> bytes, size_t cut = 0) {
        Bytes b(golden.begin(), golden.end() - static_cast<std::ptrdiff_t>(cut));
        for (auto [at, value] : bytes) b.at(at) = value;
        return b;
    };
    // Removing the three characters leaves the length byte 0x03 last, and the next line turns it
    // into 0.
    Bytes emptyKeyword(golden.begin(), golden.end() - 3);
    emptyKeyword.back() = 0x00;
    // Four bytes go this time, the length as well as the text, so that the new length 0x0F and
    // fifteen characters can follow. 'z' is 0x7A and goes out as 0xD0.
    Bytes fifteen(golden.begin(), golden.end() - 4);
    fifteen.push_back(0x0F);
    for (int i = 0; i < 15; ++i) fifteen.push_back(static_cast<uint8_t>('z' ^ 0xAA));
    Bytes withCookie = golden;
    // The cookie follows the keyword as the last field, low byte first: 0x44332211 becomes 11 22
    // 33 44.
    withCookie.insert(withCookie.end(), {0x11, 0x22, 0x33, 0x44});
    // The flag values add up bit by bit. The base heartbeat has two flags set and gives 0x0A, a
    // running server alone gives 0x01, and bDoNotMatch adds 0x04 to the base for 0x0E. The
    // sixteen-character keyword expects the same bytes as the fifteen-character one, length byte
    // included.
    const Case cases[] = {
        {"friends game asking a reply", [](MasterServerRequest&) {}, golden},
        {"empty keyword is one zero byte", [](MasterServerRequest& h) { h.keyword.clear(); }, emptyKeyword},
        {"fifteen characters go whole", [](MasterServerRequest& h) { h.keyword = std::wstring(15, L'z'); }, fifteen},
        {"a sixteenth character is cut", [](MasterServerRequest& h) { h.keyword = std::wstring(16, L'z'); }, fifteen},
        {"every flag clear",
         [](MasterServerRequest& h) {
             h.bReplyRequested = false;
             h.bFriendsGame = false;
         },
         with({{9, 0x00}})},
        {"running host with two players",
         [](MasterServerRequest& h) {
             h.bReplyRequested = false;
             h.bFriendsGame = false;
             h.bServerRunning = true;
             h.playerCount = 2;
         },
         with({{9, 0x01}, {30, 0x02}})},
        {"do not match", [](MasterServerRequest& h) { h.bDoNotMatch = true; }, with({{9, 0x0E}})},
        {"negative language goes as 0", [](MasterServerRequest& h) { h.language = -2; }, golden},
        {"language 5", [](MasterServerRequest& h) { h.language = 5; }, with({{10, 0x05}})},
        {"short range", [](MasterServerRequest& h) { h.searchRange = 0; }, with({{29, 0x00}})},
        {"the answer to a challenge ends with its cookie",
         [](MasterServerRequest& h) {
             h.bHasCookie = true;
             h.cookie = 0x44332211u;
         },
         withCookie},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh heartbeat, so one case's change cannot leak into the next.
        MasterServerRequest h = friendsHeartbeat();
        c.change(h);
        Packet packet(PACKET_NETWORK, -1);
        h.writeHeartbeat(packet);
        // Compared as hex text so that a failure prints both datagrams in readable form.
        EXPECT_EQ(hexOf(writtenBytes(packet)), hexOf(c.expected));
    }
}

TEST(MasterServerRequest, ProbeAndResetBytes) {
    Oqa engine{Oqa::BareTag{}};
    // The probe is just the four bytes that also open a heartbeat. The reset adds one byte, 0x04,
    // where a heartbeat has 0x01, and neither carries a ticket.
    Packet probe(PACKET_NETWORK, -1);
    MasterServerRequest::writeProbe(probe);
    EXPECT_EQ(hexOf(writtenBytes(probe)), "fbfcfdfe");
    Packet reset(PACKET_NETWORK, -1);
    MasterServerRequest::writeReset(reset);
    EXPECT_EQ(hexOf(writtenBytes(reset)), "fbfcfdfe04");
}

// Every reply the program may get, right or wrong.
TEST(MasterServerReply, ReadsWhatItMayAndRefusesTheRest) {
    Oqa engine{Oqa::BareTag{}};
    // 127.0.0.1 port 27901, then (0, 0, -1) as half floats.
    const Bytes peer = {0x01, 0x00, 0x00, 0x7F, 0xFD, 0x6C};
    // As a half float -1 is 0xBC00, stored low byte first as 00 BC; the two zeros before it take
    // two bytes each.
    const Bytes place = {0x00, 0x00, 0x00, 0x00, 0x00, 0xBC};
    // Lays out a whole match: kind 3, the bit byte whose lowest bit means hosting, six bytes of
    // address and port, six of place, then the echo.
    auto match = [&](uint8_t bits, const Bytes& address) {
        Bytes b = {0x03, bits};
        b.insert(b.end(), address.begin(), address.end());
        b.insert(b.end(), place.begin(), place.end());
        return echoed(b);
    };
    auto errorOf = [](size_t n) {
        // The byte count as an unsigned variable-length integer, then 'x's.
        Bytes b = {0x00};
        size_t count = n;
        // Seven bits go into each byte, lowest group first, with 0x80 set while more follow. 1023
        // becomes FF 07 and 1024 becomes 80 08, the two sides of the length limit. The do-while
        // still writes one zero byte for a count of 0.
        do {
            uint8_t group = static_cast<uint8_t>(count & 0x7F);
            count >>= 7;
            b.push_back(static_cast<uint8_t>(group | (count ? 0x80 : 0)));
        } while (count);
        for (size_t i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>('x' ^ 0xAA));
        return echoed(b);
    };
    // Drops the four echo bytes again. Later cases use it as it is or add the echo of a wrong
    // ticket.
    Bytes unechoedMatch = match(0x01, peer);
    unechoedMatch.resize(unechoedMatch.size() - 4);
    // Bytes behind a correct echo do not spoil a reply, so the extra 0x99 must be ignored.
    Bytes moreAfterTheEcho = echoed({0x02, 0x00, 0x00, 0xF0, 0x41});
    moreAfterTheEcho.push_back(0x99);
    struct Case {
        const char* name;
        Bytes bytes;
        bool bRead;
        // The kind is expected even for most refused replies, since it is read before the rest is
        // found wrong.
        int kind;
        // Compared only for a kind 2 reply that was read; the 0.0 in other rows is a filler.
        // Finite intervals are held between 1 and 600 seconds, so 0.5 gives 1 and 1e9 gives 600,
        // while NaN and infinity give 600.
        double interval;
    };
    const Case cases[] = {
        {"registered, 30 s", echoed({0x02, 0x00, 0x00, 0xF0, 0x41}), true, 2, 30.0},
        {"registered, 0 s held to 1", echoed({0x02, 0x00, 0x00, 0x00, 0x00}), true, 2, 1.0},
        {"registered, -1 s held to 1", echoed({0x02, 0x00, 0x00, 0x80, 0xBF}), true, 2, 1.0},
        {"registered, NaN gives 600", echoed({0x02, 0x00, 0x00, 0xC0, 0x7F}), true, 2, 600.0},
        {"registered, infinity gives 600", echoed({0x02, 0x00, 0x00, 0x80, 0x7F}), true, 2, 600.0},
        {"registered, 1e9 held to 600", echoed({0x02, 0x28, 0x6B, 0x6E, 0x4E}), true, 2, 600.0},
        {"registered, 0.5 s held to 1", echoed({0x02, 0x00, 0x00, 0x00, 0x3F}), true, 2, 1.0},
        {"registered, 600 s", echoed({0x02, 0x00, 0x00, 0x16, 0x44}), true, 2, 600.0},
        {"registered, more bytes after the echo", moreAfterTheEcho, true, 2, 30.0},
        {"error, empty text", echoed({0x00, 0x00}), true, 0, 0.0},
        {"error of 1,023 bytes", errorOf(1023), true, 0, 0.0},
        {"error of 1,024 bytes", errorOf(1024), false, 0, 0.0},
        {"match, guest", match(0x00, peer), true, 3, 0.0},
        {"match, host", match(0x01, peer), true, 3, 0.0},
        {"match naming 0.0.0.0", match(0x00, {0, 0, 0, 0, 0xFD, 0x6C}), false, 3, 0.0},
        {"match naming port 0", match(0x00, {0x01, 0x00, 0x00, 0x7F, 0, 0}), false, 3, 0.0},
        {"match naming the broadcast", match(0x00, {0xFF, 0xFF, 0xFF, 0xFF, 0xE8, 0x59}), false, 3, 0.0},
        {"match naming a multicast group", match(0x00, {0x01, 0x00, 0x00, 0xE0, 0xFD, 0x6C}), false, 3, 0.0},
        {"match naming the top of multicast", match(0x01, {0xFA, 0xFF, 0xFF, 0xEF, 0x6C, 0x07}), false, 3, 0.0},
        {"kind 1 is no reply", echoed({0x01}), false, 1, 0.0},
        {"kind 4 is no reply", echoed({0x04}), false, 4, 0.0},
        {"challenge", echoed({0x05, 0x11, 0x22, 0x33, 0x44}), true, 5, 0.0},
        {"challenge without its whole cookie", {0x05, 0x11, 0x22, 0x33}, false, 5, 0.0},
        {"kind 6 is unknown", echoed({0x06, 0x00}), false, 6, 0.0},
        {"kind -1 is unknown", {0x41}, false, -1, 0.0},
        {"empty datagram", {}, false, -1, 0.0},
        // Whoever did not see the heartbeat cannot echo its ticket.
        {"registered without the echo", {0x02, 0x00, 0x00, 0xF0, 0x41}, false, 2, 0.0},
        {"registered with three bytes of the echo", {0x02, 0x00, 0x00, 0xF0, 0x41, 0x78, 0x56, 0x34}, false, 2, 0.0},
        {"registered echoing another ticket", echoed({0x02, 0x00, 0x00, 0xF0, 0x41}, 0x12345679u), false, 2, 0.0},
        {"error without the echo", {0x00, 0x00}, false, 0, 0.0},
        {"error echoing another ticket", echoed({0x00, 0x00}, 0x87654321u), false, 0, 0.0},
        {"match without the echo", unechoedMatch, false, 3, 0.0},
        {"match echoing another ticket", echoed(Bytes(unechoedMatch), 0x12345670u), false, 3, 0.0},
        {"challenge without the echo", {0x05, 0x11, 0x22, 0x33, 0x44}, false, 5, 0.0},
        {"challenge echoing another ticket", echoed({0x05, 0x11, 0x22, 0x33, 0x44}, 0u), false, 5, 0.0},
        {"kind with a missing continuation", {0x80}, false, -1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyPacket in(c.bytes);
        MasterServerReply reply;
        EXPECT_EQ(reply.read(in.packet, kTicket), c.bRead) << hexOf(c.bytes);
        // The problem text and the result must agree: empty after a successful read, filled after
        // a refusal.
        EXPECT_EQ(reply.problem.empty(), c.bRead);
        // With no first byte, or one that announces a continuation that never comes, there is no
        // complete kind, so the -1 in those rows is not checked.
        if (!c.bytes.empty() && c.bytes[0] != 0x80) {
            EXPECT_EQ(reply.kind, c.kind);
        }
        if (c.bRead && c.kind == 2) {
            EXPECT_EQ(reply.interval, c.interval);
        }
        if (c.bRead && c.kind == 5) {
            EXPECT_EQ(reply.cookie, 0x44332211u);
        }
    }

    // The match's fields.
    ReplyPacket in(match(0x01, peer));
    // This one object takes all the reads below, so each read must replace the problem text left
    // by the one before.
    MasterServerReply reply;
    ASSERT_TRUE(reply.read(in.packet, kTicket));
    EXPECT_TRUE(reply.bHosting);
    // The address bytes 01 00 00 7F are read low byte first into 0x7F000001, and FD 6C into
    // 0x6CFD, which is 27901.
    EXPECT_EQ(reply.peerAddress, NetAddress(0x7F000001u, 27901));
    // Exact comparison is fine here because 0 and -1 have exact half float forms.
    EXPECT_EQ(reply.peerLocation[0], 0.0f);
    EXPECT_EQ(reply.peerLocation[1], 0.0f);
    EXPECT_EQ(reply.peerLocation[2], -1.0f);
    EXPECT_EQ(reply.problem, L"");
    ReplyPacket broadcast(match(0x00, {0xFF, 0xFF, 0xFF, 0xFF, 0xE8, 0x59}));
    EXPECT_FALSE(reply.read(broadcast.packet, kTicket));
    EXPECT_EQ(reply.problem, L"a match with the unusable address 255.255.255.255:23016");
    // A reply without our ticket says so, whatever else it holds.
    ReplyPacket unechoed(unechoedMatch);
    EXPECT_FALSE(reply.read(unechoed.packet, kTicket));
    EXPECT_EQ(reply.problem, L"a reply without the echo of our ticket");
    // Here four bytes do stand in the echo's place but hold ticket 0, which gives a different
    // message from an echo that is missing.
    ReplyPacket other(echoed(Bytes(unechoedMatch), 0u));
    EXPECT_FALSE(reply.read(other.packet, kTicket));
    EXPECT_EQ(reply.problem, L"a reply that echoes another ticket");
}

// Each reply cut anywhere before its end is refused, never read past it.
TEST(MasterServerReply, EveryTruncationIsRefused) {
    Oqa engine{Oqa::BareTag{}};
    const std::vector<Bytes> whole = {
        echoed({0x02, 0x00, 0x00, 0xF0, 0x41}),
        echoed({0x00, 0x03, 0xC4, 0xC5, 0xC4}),
        echoed({0x03, 0x01, 0x01, 0x00, 0x00, 0x7F, 0xFD, 0x6C, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBC}),
        echoed({0x05, 0x11, 0x22, 0x33, 0x44}),
        {0x00, 0x81, 0x01, 0xC4},
    };
    for (const Bytes& full : whole) {
        // Starts with the empty datagram and stops one byte short of the full reply, because all
        // but the last of these would be accepted whole. Cuts inside the four echo bytes are
        // covered too.
        for (size_t n = 0; n < full.size(); ++n) {
            const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
            SCOPED_TRACE(hexOf(cut));
            ReplyPacket in(cut);
            MasterServerReply reply;
            // The last one is short by design: 129 bytes announced, 1 there.
            EXPECT_FALSE(reply.read(in.packet, kTicket));
            EXPECT_FALSE(reply.problem.empty());
        }
    }
    // A match that reaches a running game is read whole as well: the echo
    // follows the place, so one that stops after the address or its bit byte
    // is refused.
    const Bytes cutShort[] = {
        {0x03, 0x01, 0x01, 0x00, 0x00, 0x7F, 0xFD, 0x6C},
        {0x03, 0x00},
        echoed({0x03, 0x01, 0x01, 0x00, 0x00, 0x7F, 0xFD, 0x6C}),
        echoed({0x03, 0x00}),
    };
    // In the third entry the four echo bytes stand where the six bytes of the place belong, and in
    // the fourth where the address belongs. An echo at the end must not make up for missing
    // fields.
    for (const Bytes& bytes : cutShort) {
        SCOPED_TRACE(hexOf(bytes));
        ReplyPacket in(bytes);
        MasterServerReply reply;
        EXPECT_FALSE(reply.read(in.packet, kTicket));
    }
}

// The server's text arrives without control characters, to be shown as an
// argument of the status line.
TEST(MasterServerReply, ErrorTextLosesControlCharacters) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        Bytes text;
        std::wstring expected;
    };
    // Bytes below 0x20 are dropped, while 0x20 and 0x7F stay: the six bytes of the second case
    // come out as "abc". Percent signs pass through unchanged, so the text must never serve as a
    // format string itself.
    const Case cases[] = {
        {{'b', 'u', 's', 'y'}, L"busy"},
        {{'a', 0x0A, 'b', 0x0D, 0x1F, 'c'}, L"abc"},
        {{'%', 's', '%', 'n', 0x09}, L"%s%n"},
        {{0x20, 0x7F}, L" \x7f"},
    };
    for (const Case& c : cases) {
        // The length counts the bytes sent, before any are dropped. One byte is enough for it only
        // up to 127, since higher values need a continuation.
        Bytes datagram = {0x00, static_cast<uint8_t>(c.text.size())};
        for (uint8_t b : c.text) datagram.push_back(static_cast<uint8_t>(b ^ 0xAA));
        ReplyPacket in(echoed(datagram));
        MasterServerReply reply;
        ASSERT_TRUE(reply.read(in.packet, kTicket)) << hexOf(datagram);
        EXPECT_EQ(reply.errorText, c.expected) << hexOf(datagram);
    }
}

TEST(NetAddress, ParsesOnlyNumericAddressesWithAPort) {
    struct Case {
        const wchar_t* text;
        bool bValid;
        uint32_t ip;
        uint16_t port;
    };
    const Case cases[] = {
        {L"127.0.0.1:27900", true, 0x7F000001u, 27900},
        {L"10.20.30.40:1", true, 0x0A141E28u, 1},
        {L"255.255.255.255:65535", true, 0xFFFFFFFFu, 65535},
        {L"001.002.003.004:00080", true, 0x01020304u, 80},
        {L"localhost:27900", false, 0, 0},
        {L"127.0.0.1", false, 0, 0},
        {L"127.0.0.1:", false, 0, 0},
        {L"127.0.0:27900", false, 0, 0},
        {L"127.0.0.1.5:27900", false, 0, 0},
        {L"256.0.0.1:27900", false, 0, 0},
        {L"1.2.3.4:0", false, 0, 0},
        {L"1.2.3.4:65536", false, 0, 0},
        {L"1.2.3.4:123456", false, 0, 0},
        {L"0001.2.3.4:5", false, 0, 0},
        {L" 1.2.3.4:5", false, 0, 0},
        {L"1.2.3.4:5 ", false, 0, 0},
        {L"+1.2.3.4:5", false, 0, 0},
        {L"1.2.3.4:-5", false, 0, 0},
        {L"", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts from a recognisable value so that the check below can tell that a failed parse
        // left the caller's address untouched.
        NetAddress address(0x05060708u, 99);
        EXPECT_EQ(NetAddress::parseNumeric(c.text, &address), c.bValid) << std::string(c.text, c.text + wcslen(c.text));
        if (c.bValid)
            EXPECT_EQ(address, NetAddress(c.ip, c.port));
        else
            EXPECT_EQ(address, NetAddress(0x05060708u, 99));
    }
}
