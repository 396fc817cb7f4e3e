#pragma once
// A host's value that no writer makes: the half float of a value in a
// written packet replaced by a code past the half floats' clamps, where a
// writer of an infinity or a NaN would put it.
#include <cstdint>

#include "engine/core/io/Packet.h"

namespace spoiled {
constexpr uint16_t INF = 0x7FF0;
constexpr uint16_t NEG_INF = 0xFFF0;
constexpr uint16_t NOT_A_NUMBER = 0x7FFF;
}  // namespace spoiled

// Every half float of the value in the packet becomes the code; how many there were.
inline int spoilHalfOf(Packet& packet, float value, uint16_t code) {
    const uint16_t found = Packet::floatToHalf(value);
    int n = 0;
    for (int i = 0; i + 1 < static_cast<int>(packet.usedLength()); ++i)
        if (packet.buffer[i] == static_cast<uint8_t>(found) && packet.buffer[i + 1] == static_cast<uint8_t>(found >> 8)) {
            packet.buffer[i] = static_cast<uint8_t>(code);
            packet.buffer[i + 1] = static_cast<uint8_t>(code >> 8);
            ++n;
        }
    return n;
}
