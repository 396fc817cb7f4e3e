#pragma once
// The master server's reply reader as the fuzz target and the mutation test
// drive it: the bytes are one datagram, read as the matchmaking screen and a
// game role's hand-over read it, with the ticket the seeds echo.
//
// Checked on every input: the reader answers and names a problem exactly
// when it refuses; a reply it takes with one ticket it refuses with any
// other; a registered reply's interval lies within 1 to 600 s; a match
// names a usable address; an error text holds no control character.
// AddressSanitizer reports any read past the datagram's end.
#include <cstddef>
#include <cstdint>

#include "engine/core/io/Packet.h"
#include "game/screens/MasterServerReply.h"
#include "game/screens/MasterServerRequest.h"

namespace masterreplyfuzz {

// The ticket of the seeds: 78 56 34 12 at a reply's end.
constexpr uint32_t kSeedTicket = 0x12345678u;

// The failed check, or nullptr.
inline const char* runMasterReplyReader(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(Packet::DEFAULTSIZE)) return nullptr;
    bool bTakenWithSeedTicket = false;
    for (uint32_t ticket : {kSeedTicket, kSeedTicket ^ 0x00010000u}) {
        // A buffer of exactly the datagram's size, so that any overread is caught.
        Packet packet(PACKET_NETWORK, size > 0 ? static_cast<int32_t>(size) : 1);
        if (size) packet.doBytes(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
        packet.rewindToRead();
        MasterServerReply reply;
        const bool bRead = reply.read(packet, ticket);
        if (bRead == !reply.problem.empty()) return "result and problem disagree";
        if (ticket == kSeedTicket) bTakenWithSeedTicket = bRead;
        else if (bRead && bTakenWithSeedTicket) return "a reply was taken with two tickets";
        if (!bRead) continue;
        switch (reply.kind) {
            case MasterServerRequest::KIND_REGISTERED:
                if (!(reply.interval >= MasterServerReply::MININTERVAL && reply.interval <= MasterServerReply::MAXINTERVAL))
                    return "interval outside its range";
                break;
            case MasterServerRequest::KIND_MATCH:
                if (!MasterServerReply::isUsablePeer(reply.peerAddress)) return "match names an unusable address";
                break;
            case MasterServerRequest::KIND_ERROR:
                for (wchar_t c : reply.errorText)
                    if (static_cast<uint32_t>(c) < 0x20) return "control character in the error text";
                break;
            case MasterServerRequest::KIND_CHALLENGE:
                break;
            default:
                return "a kind that is no reply was read";
        }
    }
    return nullptr;
}

}  // namespace masterreplyfuzz
