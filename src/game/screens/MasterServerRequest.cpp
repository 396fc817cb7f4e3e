/*
 * Writes the three outgoing matchmaking datagrams into a packet. Each starts with the same marker;
 * a probe ends there, while a heartbeat and a reset go on with their kind. The order of the calls
 * is the wire format, so moving one changes what the receiver reads.
 */
#include "game/screens/MasterServerRequest.h"

#include "engine/core/io/Packet.h"

namespace {
void writeMasterServerMarker(Packet& packet) {
    // Little-endian, whatever the machine.
    uint8_t marker[4] = {0xFB, 0xFC, 0xFD, 0xFE};
    packet.doBytes(marker, 4);
}
}  // namespace

void MasterServerRequest::writeHeartbeat(Packet& packet) const {
    writeMasterServerMarker(packet);
    // The packet calls take pointers to writable values, so this const method hands them local
    // copies.
    int32_t kind = KIND_HEARTBEAT;
    packet.doInt(&kind);
    // Lowest byte first: 0x11223344 travels as 44 33 22 11. MasterServerReply::read puts the echo
    // together in the same order before comparing it.
    uint8_t ticketBytes[4] = {static_cast<uint8_t>(ticket), static_cast<uint8_t>(ticket >> 8),
                              static_cast<uint8_t>(ticket >> 16), static_cast<uint8_t>(ticket >> 24)};
    packet.doBytes(ticketBytes, 4);
    // The first boolean opens the bit byte; the friends flag, written later,
    // still lands in the same byte.
    bool running = bServerRunning, reply = bReplyRequested, noMatch = bDoNotMatch, friends = bFriendsGame;
    packet.doBool(&running);
    packet.doBool(&reply);
    packet.doBool(&noMatch);
    // -1 travels as 0; above 255 only the low byte is kept, so 300 would travel as 44.
    uint8_t languageByte = static_cast<uint8_t>(language < 0 ? 0 : language);
    packet.doBytes(&languageByte, 1);
    std::wstring name = productName.substr(0, PRODUCTNAMELENGTH);
    packet.doUString(&name, PRODUCTNAMELENGTH);
    double versionNumber = version;
    packet.doDoubleAsFloat(&versionNumber);
    packet.doBool(&friends);
    float place[3] = {location[0], location[1], location[2]};
    packet.doHalfVector3(place);
    int32_t range = searchRange, count = playerCount, maximum = maxPlayers;
    packet.doInt(&range);
    packet.doInt(&count);
    packet.doInt(&maximum);
    std::wstring word = keyword.substr(0, KEYWORDLENGTH);
    packet.doUString(&word, KEYWORDLENGTH);
    // Last, so that without a cookie the datagram simply ends at the keyword.
    if (bHasCookie) {
        uint8_t cookieBytes[4] = {static_cast<uint8_t>(cookie), static_cast<uint8_t>(cookie >> 8),
                                  static_cast<uint8_t>(cookie >> 16), static_cast<uint8_t>(cookie >> 24)};
        packet.doBytes(cookieBytes, 4);
    }
}

void MasterServerRequest::writeProbe(Packet& packet) { writeMasterServerMarker(packet); }

void MasterServerRequest::writeReset(Packet& packet) {
    writeMasterServerMarker(packet);
    int32_t kind = KIND_RESET;
    packet.doInt(&kind);
}
