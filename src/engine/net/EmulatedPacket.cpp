/*
 * Fills a datagram record through reset(), which the constructor shares, so a reused object ends
 * up like a new one.
 */
#include "engine/net/EmulatedPacket.h"

EmulatedPacket::EmulatedPacket(const NetAddress& sender, const NetAddress& receiver, const uint8_t* data,
                               int32_t length, double time) {
    reset(sender, receiver, data, length, time);
}

void EmulatedPacket::reset(const NetAddress& newSender, const NetAddress& newReceiver, const uint8_t* data,
                           int32_t newLength, double newTime) {
    sender = newSender;
    receiver = newReceiver;
    time = newTime;
    bDestroyRequested = false;
    // The old bytes go before the copy, so data must not point into this object's own storage.
    bytes.clear();
    length = 0;
    if (data && newLength > 0) {
        bytes.assign(data, data + newLength);
        length = newLength;
    }
}

EmulatedPacket::~EmulatedPacket() = default;
