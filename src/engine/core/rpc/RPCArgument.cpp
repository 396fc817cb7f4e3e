/*
 * Backs the range check on arguments read from a packet.
 */
#include "engine/core/rpc/RPCArgument.h"

namespace rpcargument {

float roundedLikeWire(float bound, bool bHalf) {
    // As a half, 0.1 reads back as 0.09997559, below an unrounded minimum of 0.1.
    return bHalf ? Packet::halfToFloat(Packet::floatToHalf(bound)) : bound;
}

void refuseOutOfRange(Packet& packet) { packet.setError(L"remote-call argument out of its range"); }

}  // namespace rpcargument
