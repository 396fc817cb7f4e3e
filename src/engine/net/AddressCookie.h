#pragma once
// The cookie a receiver at an address must echo to prove it receives what is
// sent there: a keyed digest of the address and the time period, which only
// a holder of the secret can make. Good in its own period and the next.
#include <cstdint>

#include "platform/Md5.h"
#include "platform/NetAddress.h"

// The cookie of the address for the period (seconds since any fixed origin,
// divided by the period's length, less periodsBack).
inline uint32_t makeAddressCookie(const uint32_t (&secret)[4], const NetAddress& address, double time,
                                  double periodSeconds, int periodsBack = 0) {
    const int64_t period = static_cast<int64_t>(time / periodSeconds) - periodsBack;
    uint8_t input[16 + 4 + 2 + 8];
    int at = 0;
    auto put = [&](uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) input[at++] = static_cast<uint8_t>(value >> (8 * i));
    };
    for (uint32_t word : secret) put(word, 4);
    put(address.getIP(), 4);
    put(address.getPort(), 2);
    put(static_cast<uint64_t>(period), 8);
    const Md5Digest digest = md5Digest(input, at);
    return uint32_t{digest.bytes[0]} | uint32_t{digest.bytes[1]} << 8 | uint32_t{digest.bytes[2]} << 16 |
           uint32_t{digest.bytes[3]} << 24;
}
