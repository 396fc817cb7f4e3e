/*
 * Builds connection datagrams field by field and moves them over a nonblocking UDP socket, so that
 * a test decides what each field holds. Fields are written into a network Packet, and usedBytes
 * cuts the result to the length written. A join has to come before own and leave, because
 * takeJoinAnswer fills in the uid and session key they use. With a key, keyedChecksum takes the
 * place of the payload's CRC-32.
 */
#include "support/HostilePeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/core/io/Packet.h"
#include "engine/net/NetHost.h"
#include "platform/Crc32.h"
#include "platform/Md5.h"

namespace {

// Splits the value low byte first, so the bytes do not depend on the machine's byte order:
// 0x6E6F6E63 is handed over as 63 6E 6F 6E.
void writeRaw32(Packet& packet, uint32_t value) {
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    packet.doBytes(bytes, 4);
}

uint32_t readRaw32(Packet& packet) {
    uint8_t b[4] = {};
    packet.doBytes(b, 4);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

HostilePeer::Bytes usedBytes(const Packet& packet) {
    return HostilePeer::Bytes(packet.buffer, packet.buffer + packet.usedLength());
}

// The keyed checksum of a host: the first 4 bytes of the MD5 of the key's
// 16 bytes and the bytes given.
uint32_t keyedChecksum(const uint32_t* key, const uint8_t* header, int32_t headerLength, const uint8_t* slice,
                       int32_t sliceLength) {
    Md5Context context;
    md5Init(&context);
    // Each key word is fed low byte first, the order takeJoinAnswer read it in, so the digest
    // covers the 16 key bytes as the ACCEPT carried them.
    for (int i = 0; i < 4; ++i) {
        const uint8_t word[4] = {uint8_t(key[i]), uint8_t(key[i] >> 8), uint8_t(key[i] >> 16), uint8_t(key[i] >> 24)};
        md5Append(&context, word, 4);
    }
    // leave passes a null slice of length 0, and an empty vector's data pointer may be null too;
    // the length tests keep both out of md5Append.
    if (headerLength > 0) md5Append(&context, header, headerLength);
    if (sliceLength > 0) md5Append(&context, slice, sliceLength);
    const Md5Digest digest = md5Finish(&context);
    // Digest bytes 01 02 03 04 become 0x04030201, which writeRaw32 turns back into the digest's
    // order.
    return uint32_t{digest.bytes[0]} | uint32_t{digest.bytes[1]} << 8 | uint32_t{digest.bytes[2]} << 16 |
           uint32_t{digest.bytes[3]} << 24;
}

}  // namespace

// Binding to port 0 lets the system choose the port, and getsockname then writes it into address,
// so that a test can name the peer's real endpoint. A failure at any step leaves socketFd at -1,
// which isOpen reports.
HostilePeer::HostilePeer(uint32_t ip) : address(ip, 0) {
    socketFd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socketFd < 0) return;
    socklen_t length = sizeofSockAddr;
    if (fcntl(socketFd, F_SETFL, O_NONBLOCK) < 0 || bind(socketFd, address.getSockAddr(), sizeofSockAddr) < 0 ||
        getsockname(socketFd, address.getSockAddr(), &length) < 0) {
        close(socketFd);
        socketFd = -1;
    }
}

HostilePeer::~HostilePeer() {
    if (socketFd >= 0) close(socketFd);
}

void HostilePeer::send(const Bytes& datagram, const NetAddress& to) const {
    sendto(socketFd, datagram.data(), datagram.size(), 0, to.getSockAddr(), sizeofSockAddr);
}

bool HostilePeer::sendForged(const Bytes& datagram, const NetAddress& from, const NetAddress& to) {
    // IPv4 header (20 bytes; the kernel fills in its length, identification
    // and checksum), UDP header (8 bytes, checksum 0: none), the datagram.
    constexpr size_t kHeaders = 28;
    Bytes packet(kHeaders + datagram.size(), 0);
    const uint32_t source = htonl(from.getIP());
    const uint32_t destination = htonl(to.getIP());
    const uint16_t sourcePort = htons(from.getPort());
    const uint16_t destinationPort = htons(to.getPort());
    // The UDP length counts its own 8 byte header: a datagram of 100 bytes gives 108 here and 128
    // for the whole packet.
    const uint16_t udpLength = htons(static_cast<uint16_t>(8 + datagram.size()));
    // 0x45 is IP version 4 with a header of 5 words of 4 bytes. Byte 8 is the time to live, byte 9
    // the protocol.
    packet[0] = 0x45;
    packet[8] = 64;
    packet[9] = IPPROTO_UDP;
    std::memcpy(&packet[12], &source, 4);
    std::memcpy(&packet[16], &destination, 4);
    std::memcpy(&packet[20], &sourcePort, 2);
    std::memcpy(&packet[22], &destinationPort, 2);
    std::memcpy(&packet[24], &udpLength, 2);
    std::copy(datagram.begin(), datagram.end(), packet.begin() + kHeaders);
    // With IPPROTO_RAW the caller supplies the IP header, which is what lets the source address be
    // chosen.
    const int fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_RAW);
    if (fd < 0) return false;
    const bool bSent = sendto(fd, packet.data(), packet.size(), 0, to.getSockAddr(), sizeofSockAddr) ==
                       static_cast<ssize_t>(packet.size());
    close(fd);
    return bSent;
}

// poll does the waiting, as the socket itself does not block. On false *datagram is unchanged; an
// empty datagram gives true and an empty vector.
bool HostilePeer::receive(Bytes* datagram, int waitMs) const {
    pollfd waiting{socketFd, POLLIN, 0};
    if (poll(&waiting, 1, waitMs) != 1) return false;
    // The largest UDP payload over IPv4 is 65507 bytes, so recv cuts nothing off.
    uint8_t buffer[65536];
    const ssize_t got = recv(socketFd, buffer, sizeof buffer, 0);
    if (got < 0) return false;
    datagram->assign(buffer, buffer + got);
    return true;
}

// An empty datagram makes recv return 0 and still counts, hence the test for 0 or more; the loop
// ends when recv fails on an emptied queue.
int HostilePeer::drain() const {
    int count = 0;
    // A datagram read into no room is gone all the same.
    while (recv(socketFd, nullptr, 0, MSG_DONTWAIT) >= 0) ++count;
    return count;
}

int64_t HostilePeer::drainBytes() const {
    int64_t bytes = 0;
    // MSG_TRUNC: the datagram's real length, though read into no room.
    for (ssize_t got; (got = recv(socketFd, nullptr, 0, MSG_DONTWAIT | MSG_TRUNC)) >= 0;) bytes += got;
    return bytes;
}

// Each of the 20 rounds runs the server once, then reads until nothing has come for 50 ms, so a
// silent server costs about a second before false. serviceServer has to tick the server, as
// nothing else here does.
bool HostilePeer::join(const NetAddress& server, const std::wstring& name,
                       const std::function<void()>& serviceServer) {
    send(connect(L"QV5demo", 5.05, name), server);
    for (int tries = 0; tries < 20; ++tries) {
        serviceServer();
        Bytes datagram;
        while (receive(&datagram, 50))
            if (takeJoinAnswer(datagram, server, name)) return true;
    }
    return false;
}

bool HostilePeer::takeJoinAnswer(const Bytes& datagram, const NetAddress& server, const std::wstring& name) {
    Bytes bytes = datagram;
    Packet in(PACKET_NETWORK, static_cast<int32_t>(bytes.size()));
    in.doBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    in.rewindToRead();
    if (readRaw32(in) != NetHost::DATAGRAMMARKER) return false;
    const uint32_t type = readRaw32(in);
    if (type == NetHost::CHALLENGE) {
        // The cookie goes back in a second CONNECT. False only means not joined yet, and join
        // reads on for the ACCEPT.
        lastCookie = readRaw32(in);
        send(connect(L"QV5demo", 5.05, name, &lastCookie), server);
        return false;
    }
    if (type != NetHost::ACCEPT) return false;
    std::wstring identity;
    double version = 0;
    // The fields are read in the order the ACCEPT holds them; identity and version are read just
    // to get to the UIDs.
    in.doUString(&identity, NetHost::MAXNAMELENGTH);
    in.doDoubleAsFloat(&version);
    serverUID = readRaw32(in);
    uid = readRaw32(in);
    const uint32_t echoed = readRaw32(in);
    for (uint32_t& word : sessionKey) word = readRaw32(in);
    // The members above are already overwritten when this test fails, so they count only after a
    // true result. Bytes left over also refuse the ACCEPT.
    return !in.hasError() && echoed == NONCE && in.remaining() == 0;
}

bool HostilePeer::isDisconnect(const Bytes& datagram) {
    const Bytes head = {0xFB, 0xFC, 0xFD, 0xFE, static_cast<uint8_t>(NetHost::DISCONNECT), 0, 0, 0};
    // The size test comes first, so that a datagram under 8 bytes is not read past its end.
    return datagram.size() >= head.size() && std::equal(head.begin(), head.end(), datagram.begin());
}

HostilePeer::Bytes HostilePeer::connect(const std::wstring& identity, double version, const std::wstring& name,
                                        const uint32_t* cookie, uint32_t nonce) {
    return special(NetHost::CONNECT, [&](Packet& p) {
        std::wstring ownIdentity = identity;
        std::wstring player = name;
        double ownVersion = version;
        p.doUString(&ownIdentity, NetHost::MAXNAMELENGTH);
        p.doDoubleAsFloat(&ownVersion);
        p.doUString(&player, NetHost::MAXNAMELENGTH);
        writeRaw32(p, nonce);
        if (cookie) writeRaw32(p, *cookie);
    });
}

HostilePeer::Bytes HostilePeer::sequenced(uint32_t senderUID, int32_t sequence, int32_t ack, const Bytes& payload,
                                          bool bCorruptCrc, const uint32_t* key, bool bMoreFragments) {
    Bytes copy = payload;
    Packet out(PACKET_NETWORK, 0);
    writeRaw32(out, senderUID);
    // Set before doSequenceHeader, which takes no arguments and so has only the packet's own
    // fields to write.
    out.sequence = sequence;
    out.bMoreFragments = bMoreFragments;
    out.doSequenceHeader();
    out.doUInt(&ack);
    uint8_t chunkBit = 1;
    out.doBits(&chunkBit, 1);
    int32_t length = static_cast<int32_t>(copy.size());
    out.doUInt(&length);
    uint32_t crc = computeCrc32(copy.data(), length);
    // The keyed checksum covers the header as written so far, so it is taken after the length and
    // before the checksum itself goes in. A changed sequence or acknowledgement changes it too,
    // unlike the CRC-32 of the payload alone.
    if (key) crc = keyedChecksum(key, out.buffer, out.usedLength(), copy.data(), length);
    // An XOR with a nonzero constant is sure to change the value, so only this field is wrong.
    if (bCorruptCrc) crc ^= 0x5A5A5A5Au;
    writeRaw32(out, crc);
    if (!copy.empty()) out.doBytes(copy.data(), length);
    return usedBytes(out);
}

HostilePeer::Bytes HostilePeer::leave() const {
    Packet out(PACKET_NETWORK, 0);
    writeRaw32(out, NetHost::DATAGRAMMARKER);
    writeRaw32(out, NetHost::DISCONNECT);
    writeRaw32(out, uid);
    // Covers the 12 bytes of marker, type and uid; the datagram is 16 bytes in all.
    writeRaw32(out, keyedChecksum(sessionKey, out.buffer, out.usedLength(), nullptr, 0));
    return usedBytes(out);
}

HostilePeer::Bytes HostilePeer::own(int32_t sequence, int32_t ack, const Bytes& payload, bool bMoreFragments) const {
    return sequenced(uid, sequence, ack, payload, false, sessionKey, bMoreFragments);
}

HostilePeer::Bytes HostilePeer::challenge(uint32_t cookie, const uint32_t* nonce) {
    return special(NetHost::CHALLENGE, [&](Packet& p) {
        writeRaw32(p, cookie);
        if (nonce) writeRaw32(p, *nonce);
    });
}

HostilePeer::Bytes HostilePeer::special(uint32_t type, const std::function<void(Packet&)>& fields) {
    Packet out(PACKET_NETWORK, 0);
    writeRaw32(out, NetHost::DATAGRAMMARKER);
    writeRaw32(out, type);
    // Without fields the datagram is just the 8 bytes of marker and type.
    if (fields) fields(out);
    return usedBytes(out);
}
