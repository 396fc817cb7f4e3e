#pragma once
// One datagram in flight between two emulated localhost connections.
#include <cstdint>
#include <vector>

#include "engine/core/object/OqaBase.h"
#include "platform/NetAddress.h"

class EmulatedPacket : public OqaBase {
public:
    NetAddress sender;
    NetAddress receiver;
    // Own copy of the datagram; `length` bytes.
    std::vector<uint8_t> bytes;
    int32_t length = 0;
    // Time keeper seconds when it was queued.
    double time = 0;

    // Copies `length` bytes; a negative length or null bytes give an empty datagram.
    EmulatedPacket(const NetAddress& sender, const NetAddress& receiver, const uint8_t* data, int32_t length,
                   double time);
    ~EmulatedPacket() override;
    // Takes a new datagram as the constructor does, keeping the byte storage.
    void reset(const NetAddress& sender, const NetAddress& receiver, const uint8_t* data, int32_t length,
               double time);
};
