#include "engine/net/EmulatedPacket.h"

EmulatedPacket::EmulatedPacket(const NetAddress& sender, const NetAddress& receiver, const uint8_t* data,
                               int32_t length, double time)
    : sender(sender), receiver(receiver), time(time) {
    if (data && length > 0) {
        bytes.assign(data, data + length);
        this->length = length;
    }
}

EmulatedPacket::~EmulatedPacket() = default;
