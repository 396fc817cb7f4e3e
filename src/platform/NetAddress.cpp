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

void NetAddress::setBoth(const std::wstring& host, uint16_t port) {
    reset();
    if (host == L"localhost") {
        setIP(INADDR_LOOPBACK);
        setPort(port);
        return;
    }

    std::string name = wideToUtf8(host);
    hostent* hostEntry = gethostbyname(name.c_str());
    if (!hostEntry || !hostEntry->h_addr_list || !hostEntry->h_addr_list[0]) {
        setBoth(L"localhost", 0);
        return;
    }
    if (hostEntry->h_addrtype != AF_INET || hostEntry->h_length != static_cast<int>(sizeof(addr.sin_addr))) {
        setBoth(L"localhost", 0);
        return;
    }
    std::memcpy(&addr.sin_addr, hostEntry->h_addr_list[0], sizeof(addr.sin_addr));
    setPort(port);
}

void NetAddress::setFromText(const std::wstring& text) {
    size_t colon = text.find(L':');
    if (colon == std::wstring::npos) {
        setBoth(text, 0);
        return;
    }
    setBoth(text.substr(0, colon), static_cast<uint16_t>(parseInt(text.substr(colon + 1))));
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

bool NetAddress::operator==(const NetAddress& other) const {
    return getIP() == other.getIP() && getPort() == other.getPort();
}
