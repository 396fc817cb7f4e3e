/*
 * Holds an IPv4 address and port in network byte order inside a socket address, while the setters
 * and getters speak host order. Text becomes an address in two ways: setFromText splits it at the
 * first colon and passes it to setBoth, which may wait for the resolver, while parseNumeric takes
 * strict digits and looks nothing up. isInvalidDomain keeps reserved names away from the resolver,
 * and isUsableRemote judges a finished address.
 */
#include "platform/NetAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/WideText.h"

NetAddress::NetAddress() { reset(); }

NetAddress::NetAddress(uint32_t ip, uint16_t port) {
    reset();
    setIP(ip);
    setPort(port);
}

NetAddress::NetAddress(const std::wstring& host, uint16_t port) { setBoth(host, port); }

NetAddress::NetAddress(const std::wstring& text) { setFromText(text); }

void NetAddress::reset() {
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
}

bool NetAddress::setBoth(const std::wstring& host, uint16_t port) {
    reset();
    // The match is exact, so "Localhost" goes on to the resolver.
    if (host == L"localhost") {
        setIP(INADDR_LOOPBACK);
        setPort(port);
        return true;
    }

    // IPv4 only; getaddrinfo is safe on any thread.
    std::string name = wideToUtf8(host);
    if (isInvalidDomain(name)) {
        // This call ends in the localhost branch above and cannot recurse further; it also clears
        // whatever was set so far.
        setBoth(L"localhost", 0);
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (name.empty() || getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) {
        setBoth(L"localhost", 0);
        return false;
    }
    bool bFound = false;
    for (const addrinfo* entry = found; entry && !bFound; entry = entry->ai_next) {
        // Family and length are checked before the cast, so that a shorter or different address is
        // not read as a sockaddr_in. The first entry that fits wins.
        if (entry->ai_family != AF_INET || !entry->ai_addr || entry->ai_addrlen < sizeof(sockaddr_in)) continue;
        addr.sin_addr = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
        bFound = true;
    }
    // The address has been copied out by now, and the list has to be released on the failure path
    // below as well.
    freeaddrinfo(found);
    if (!bFound) {
        setBoth(L"localhost", 0);
        return false;
    }
    setPort(port);
    return true;
}

bool NetAddress::setFromText(const std::wstring& text) {
    size_t colon = text.find(L':');
    if (colon == std::wstring::npos) return setBoth(text, 0);
    return setBoth(text.substr(0, colon), static_cast<uint16_t>(parseInt(text.substr(colon + 1))));
}

void NetAddress::setIP(uint32_t ip) { addr.sin_addr.s_addr = htonl(ip); }

void NetAddress::setPort(uint16_t port) { addr.sin_port = htons(port); }

uint32_t NetAddress::getIP() const { return ntohl(addr.sin_addr.s_addr); }

uint16_t NetAddress::getPort() const { return ntohs(addr.sin_port); }

std::wstring NetAddress::toString() const {
    uint32_t ip = getIP();
    return formatString(L"%d.%d.%d.%d:%d", static_cast<int>(ip >> 24), static_cast<int>((ip >> 16) & 0xFF),
                        static_cast<int>((ip >> 8) & 0xFF), static_cast<int>(ip & 0xFF), static_cast<int>(getPort()));
}

sockaddr* NetAddress::getSockAddr() { return reinterpret_cast<sockaddr*>(&addr); }

const sockaddr* NetAddress::getSockAddr() const { return reinterpret_cast<const sockaddr*>(&addr); }

bool NetAddress::isAddressText(const std::wstring& text) {
    int a, b, c, d, port;
    return swscanf(text.c_str(), L"%d.%d.%d.%d:%d", &a, &b, &c, &d, &port) == 5;
}

bool NetAddress::parseNumeric(const std::wstring& text, NetAddress* address) {
    uint32_t parts[5] = {};
    size_t at = 0;
    for (int i = 0; i < 5; ++i) {
        // The separator before every part but the first.
        if (i > 0) {
            if (at >= text.size() || text[at] != (i == 4 ? L':' : L'.')) return false;
            ++at;
        }
        const size_t start = at;
        // Reads up to six digits, one more than a port may have, so that an overlong part is
        // caught by its digit count while the value, at most 999999, cannot overflow.
        while (at < text.size() && text[at] >= L'0' && text[at] <= L'9' && at - start < 6) {
            parts[i] = parts[i] * 10 + static_cast<uint32_t>(text[at] - L'0');
            ++at;
        }
        const size_t digits = at - start;
        if (digits == 0 || digits > (i == 4 ? 5u : 3u)) return false;
    }
    if (at != text.size()) return false;
    for (int i = 0; i < 4; ++i)
        if (parts[i] > 255) return false;
    // Checked at full width, because 65536 would turn into 0 once cast to 16 bits.
    if (parts[4] == 0 || parts[4] > 65535) return false;
    *address = NetAddress(parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3], static_cast<uint16_t>(parts[4]));
    return true;
}

bool NetAddress::isInvalidDomain(const std::string& host) {
    static constexpr char tld[] = "invalid";
    constexpr size_t tldLength = sizeof(tld) - 1;
    size_t end = host.size();
    if (end > 0 && host[end - 1] == '.') --end;
    if (end < tldLength) return false;
    const size_t start = end - tldLength;
    // The match must begin at a label: in "notinvalid" start is 3 and the character before it is
    // 't', not a dot.
    if (start > 0 && host[start - 1] != '.') return false;
    for (size_t i = 0; i < tldLength; ++i) {
        char c = host[start + i];
        // Folds ASCII letters by hand, so the locale has no influence.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tld[i]) return false;
    }
    return true;
}

bool NetAddress::isUsableRemote(const NetAddress& address) {
    const uint32_t ip = address.getIP();
    if (ip == 0 || address.getPort() == 0) return false;
    if (ip == 0xFFFFFFFFu) return false;
    // 224.0.0.0/4.
    return (ip >> 28) != 0xE;
}

bool NetAddress::operator==(const NetAddress& other) const {
    return getIP() == other.getIP() && getPort() == other.getPort();
}
