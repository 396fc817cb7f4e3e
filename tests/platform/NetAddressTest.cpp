#include "platform/NetAddress.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstring>
#include <string>

#include "platform/WebHost.h"
#include "platform/WideText.h"

TEST(NetAddress, DefaultIsAnyAddressPortZero) {
    NetAddress address;
    EXPECT_EQ(address.getIP(), 0u);
    EXPECT_EQ(address.getPort(), 0);
    EXPECT_EQ(address.toString(), L"0.0.0.0:0");
}

// The highest byte of the number is the first part of the text: 0xC0A80114 splits into C0, A8, 01
// and 14, which is 192.168.1.20.
TEST(NetAddress, TextFormsOfHostOrderValues) {
    struct Case {
        uint32_t ip;
        uint16_t port;
        const wchar_t* text;
    } cases[] = {
        {0xC0A80114u, 80, L"192.168.1.20:80"},
        {0x7F000001u, 1, L"127.0.0.1:1"},
        {0xFFFFFFFFu, 65535, L"255.255.255.255:65535"},
        {0x0A000001u, 23016, L"10.0.0.1:23016"},
    };
    for (const Case& c : cases) {
        NetAddress address(c.ip, c.port);
        EXPECT_EQ(address.getIP(), c.ip);
        EXPECT_EQ(address.getPort(), c.port);
        EXPECT_EQ(address.toString(), c.text);
    }
}

TEST(NetAddress, SocketAddressLayoutIsNetworkOrder) {
    NetAddress address(0xC0A80114u, 0x1234);
    const sockaddr* socketAddress = address.getSockAddr();
    // The bytes are copied out so that they can be compared in memory order, whatever the byte
    // order of the machine.
    unsigned char raw[sizeofSockAddr];
    std::memcpy(raw, socketAddress, sizeof raw);

    // The family is read through its field because, unlike the port and address, it is kept in
    // host order.
    EXPECT_EQ(socketAddress->sa_family, AF_INET);
    const unsigned char port[2] = {0x12, 0x34};
    const unsigned char ip[4] = {192, 168, 1, 20};
    // In an IPv4 socket address the port lies at offset 2 and the address at offset 4, both
    // highest byte first. The port 0x1234 has two different bytes, so a missing swap would show.
    EXPECT_EQ(std::memcmp(raw + 2, port, 2), 0);
    EXPECT_EQ(std::memcmp(raw + 4, ip, 4), 0);
    // The rest of the structure is padding and has to be zero.
    for (int i = 8; i < sizeofSockAddr; ++i) EXPECT_EQ(raw[i], 0) << "byte " << i;
}

TEST(NetAddress, SetBothAndSetFromText) {
    // Numeric and unresolvable hosts need no name server; a name with spaces
    // is refused by the resolver before any query.
    struct Case {
        const wchar_t* host;  // null: use the text form
        uint16_t port;
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"localhost", 5000, nullptr, L"127.0.0.1:5000"},
        {L"no such host", 5000, nullptr, L"127.0.0.1:0"},
        {L"10.0.0.1", 23, nullptr, L"10.0.0.1:23"},
        {nullptr, 0, L"10.0.0.1", L"10.0.0.1:0"},
        {nullptr, 0, L"10.0.0.1:23016", L"10.0.0.1:23016"},
        {nullptr, 0, L"localhost:7", L"127.0.0.1:7"},
        {nullptr, 0, L"no such host:7", L"127.0.0.1:0"},
    };
    for (const Case& c : cases) {
        // Chooses between the constructor taking host and port and the one taking a single text,
        // so each row exercises just one of them.
        NetAddress address = c.host ? NetAddress(std::wstring(c.host), c.port) : NetAddress(std::wstring(c.text));
        EXPECT_EQ(address.toString(), c.expected) << (c.host ? c.host : c.text);
        EXPECT_EQ(address.getSockAddr()->sa_family, AF_INET);
    }
}

TEST(NetAddress, SetBothResetsThePreviousAddress) {
    // Neither half of this starting value may survive the failed lookup.
    NetAddress address(0x0A000001u, 99);
    address.setBoth(L"no such host", 5000);
    EXPECT_EQ(address, NetAddress(0x7F000001u, 0));
}

// RFC 6761 reserves the top-level domain "invalid": the domain and every name
// in it never resolve, so they are not found without asking the resolver
// (setBoth and setFromText answer as for any unknown host). Only the last
// label counts, after at most one final dot, in any letter case.
TEST(NetAddress, NamesUnderTheInvalidDomainAreNotFoundWithoutALookUp) {
    struct Case {
        const char* host;
        // In "web.invalid.." one final dot is dropped and the last label is then empty, so the
        // answer is false; in "web.notinvalid" the label merely ends with the right letters.
        bool bInvalid;
    } cases[] = {
        {"web.invalid", true},
        {"no-such-host.invalid", true},
        {"x.INVALID", true},
        {"Web.Invalid.", true},
        {"a.b.c.invalid", true},
        {"invalid", true},
        {"INVALID.", true},
        {"invalid.example", false},
        {"web.invalid.example", false},
        {"notinvalid", false},
        {"web.notinvalid", false},
        {"web.invalidx", false},
        {"web.invalid..", false},
        {"localhost", false},
        {"127.0.0.1", false},
        {"", false},
        {".", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetAddress::isInvalidDomain(c.host), c.bInvalid) << c.host;
        // Only the names that are never looked up: the others could ask.
        if (!c.bInvalid) continue;
        // Starts from an unrelated address, so that the fallback seen afterwards must have been
        // set by the call.
        NetAddress address(0x0A000001u, 99);
        EXPECT_FALSE(address.setBoth(utf8ToWide(c.host), 5000)) << c.host;
        EXPECT_EQ(address, NetAddress(0x7F000001u, 0)) << c.host;
        // Has to be set again: setBoth has already left the fallback here, and setFromText could
        // otherwise do nothing and still pass.
        address = NetAddress(0x0A000001u, 99);
        EXPECT_FALSE(address.setFromText(utf8ToWide(c.host) + L":7")) << c.host;
        EXPECT_EQ(address, NetAddress(0x7F000001u, 0)) << c.host;
    }
    // The program's placeholder web host is one of them.
    EXPECT_TRUE(NetAddress::isInvalidDomain(wideToUtf8(WebHost::DEFAULT_HOST)));
}

TEST(NetAddress, IsAddressTextNeedsAllFiveNumbers) {
    struct Case {
        const wchar_t* text;
        bool expected;
    } cases[] = {
        {L"192.168.1.20:80", true},
        {L"0.0.0.0:0", true},
        {L"192.168.1.20", false},
        {L"192.168.1:80", false},
        {L"localhost:80", false},
        {L"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(NetAddress::isAddressText(c.text), c.expected) << c.text;
}

// A name compares equal to the number it resolves to, because the comparison is on the resulting
// address and not on the text it came from.
TEST(NetAddress, EqualityIsOnIpAndPort) {
    const NetAddress base(0x7F000001u, 1);
    struct Case {
        NetAddress other;
        bool equal;
    } cases[] = {
        {NetAddress(0x7F000001u, 1), true},
        {NetAddress(std::wstring(L"localhost"), 1), true},
        {NetAddress(0x7F000001u, 2), false},
        {NetAddress(0x0A000001u, 1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base == c.other, c.equal) << c.other.toString();
        // The second operator is checked on the same rows so that the two cannot disagree.
        EXPECT_EQ(base != c.other, !c.equal) << c.other.toString();
    }
}
