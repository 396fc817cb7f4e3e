#include "game/screens/MasterServerReply.h"

#include <cmath>
#include <cstring>

#include "engine/core/io/Packet.h"
#include "game/screens/MasterServerRequest.h"
#include "platform/WideText.h"

namespace {
// Four raw bytes, little-endian whatever the machine; 0 after an error.
uint32_t readReplyRaw32(Packet& packet) {
    uint8_t bytes[4] = {};
    packet.doBytes(bytes, 4);
    if (packet.hasError()) return 0;
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
}  // namespace

bool MasterServerReply::refuse(const std::wstring& why) {
    problem = why;
    return false;
}

bool MasterServerReply::read(Packet& packet, uint32_t ticket) {
    problem.clear();
    // 1. The kind and the kind's fields.
    packet.doInt(&kind);
    if (packet.hasError()) return refuse(L"no kind");
    switch (kind) {
        case MasterServerRequest::KIND_ERROR: {
            packet.doUString(&errorText);
            if (packet.hasError()) return refuse(formatString(L"an error reply with a bad text (%s)",
                                                              packet.getErrorReason() ? packet.getErrorReason() : L""));
            errorText = removeControlCharacters(errorText);
            break;
        }
        case MasterServerRequest::KIND_REGISTERED: {
            // Read as raw bytes: a non-finite interval is held to the range, not refused.
            const uint32_t bits = readReplyRaw32(packet);
            if (packet.hasError()) return refuse(L"a registered reply without its interval");
            float seconds = 0.0f;
            std::memcpy(&seconds, &bits, 4);
            interval = clampInterval(seconds);
            break;
        }
        case MasterServerRequest::KIND_MATCH: {
            packet.doBool(&bHosting);
            packet.doNetAddress(&peerAddress);
            // Any half-float code gives a finite number; a place off the
            // globe is left for the map to refuse.
            for (float& component : peerLocation) {
                uint8_t bytes[2] = {};
                packet.doBytes(bytes, 2);
                component = Packet::halfToFloat(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
            }
            if (packet.hasError()) return refuse(L"a match reply that runs short");
            break;
        }
        case MasterServerRequest::KIND_CHALLENGE: {
            cookie = readReplyRaw32(packet);
            if (packet.hasError()) return refuse(L"a challenge without its cookie");
            break;
        }
        default:
            return refuse(formatString(L"kind %d, which is no reply", static_cast<int>(kind)));
    }

    // 2. The echo of this program's ticket: nothing else of a reply without it counts.
    const uint32_t echoed = readReplyRaw32(packet);
    if (packet.hasError()) return refuse(L"a reply without the echo of our ticket");
    if (echoed != ticket) return refuse(L"a reply that echoes another ticket");

    // 3. A match names somebody a game can be played with.
    if (kind == MasterServerRequest::KIND_MATCH && !isUsablePeer(peerAddress))
        return refuse(formatString(L"a match with the unusable address %s", peerAddress.toString().c_str()));
    return true;
}

double MasterServerReply::clampInterval(float seconds) {
    // 0 would send a heartbeat every frame, NaN none at all.
    if (!std::isfinite(seconds)) return MAXINTERVAL;
    if (seconds < MININTERVAL) return MININTERVAL;
    if (seconds > MAXINTERVAL) return MAXINTERVAL;
    return seconds;
}

bool MasterServerReply::isUsablePeer(const NetAddress& address) { return NetAddress::isUsableRemote(address); }

std::wstring MasterServerReply::removeControlCharacters(const std::wstring& text) {
    std::wstring kept;
    kept.reserve(text.size());
    for (wchar_t c : text)
        if (static_cast<uint32_t>(c) > 0x1F) kept.push_back(c);
    return kept;
}
