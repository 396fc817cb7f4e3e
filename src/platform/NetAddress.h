#pragma once
// An IPv4 address with a port, held as the system's socket address so that it
// can be handed to the socket calls as it is. A plain value type.
#include <netinet/in.h>

#include <cstdint>
#include <string>

struct sockaddr;

// Size of the socket address the socket calls are given.
inline constexpr int sizeofSockAddr = 16;

class NetAddress {
public:
    // 0.0.0.0 port 0.
    NetAddress();
    // IP and port in host order.
    NetAddress(uint32_t ip, uint16_t port);
    NetAddress(const std::wstring& host, uint16_t port);
    // "host:port", or "host" for port 0.
    explicit NetAddress(const std::wstring& text);

    // "localhost" is 127.0.0.1 without a look-up; a name under the reserved
    // top-level domain "invalid" is not found without a look-up; any other
    // host is looked up (IPv4). A host that cannot be found gives 127.0.0.1
    // port 0 and false, so that the caller can report it.
    bool setBoth(const std::wstring& host, uint16_t port);
    bool setFromText(const std::wstring& text);

    void setIP(uint32_t ip);
    void setPort(uint16_t port);
    uint32_t getIP() const;
    uint16_t getPort() const;

    // "a.b.c.d:port".
    std::wstring toString() const;

    sockaddr* getSockAddr();
    const sockaddr* getSockAddr() const;

    // True when the text reads as "%d.%d.%d.%d:%d" with all five numbers.
    static bool isAddressText(const std::wstring& text);
    // Strictly "a.b.c.d:port": four decimal numbers 0 to 255, a port 1 to
    // 65535, digits only (at most three and five), nothing before or after.
    // No name is looked up. False, with the address untouched, otherwise.
    static bool parseNumeric(const std::wstring& text, NetAddress* address);
    // Whether a host name lies under the top-level domain "invalid", which
    // RFC 6761 reserves never to resolve: its last label (after at most one
    // final dot) is "invalid" in any letter case, as in "web.invalid",
    // "x.INVALID." and "invalid" alone; not "invalid.example" nor
    // "notinvalid". Such a name is answered as not found without asking the
    // resolver, so that no query for it leaves the machine.
    static bool isInvalidDomain(const std::string& host);
    // Not 0.0.0.0, not port 0, not the broadcast address, not multicast:
    // an address that a peer or a server reply may name for us to send to.
    static bool isUsableRemote(const NetAddress& address);

    // Same IP and same port; nothing else of the socket address counts.
    bool operator==(const NetAddress& other) const;
    bool operator!=(const NetAddress& other) const { return !(*this == other); }

private:
    sockaddr_in addr;

    void reset();
};

static_assert(sizeof(sockaddr_in) == sizeofSockAddr, "the socket address must be 16 bytes");
