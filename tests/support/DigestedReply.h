#pragma once
// The connection test's digested reply as the web host sends it: the magic
// bytes 04 03 02 01, the payload length (32-bit little-endian), the MD5 of
// the payload, then the payload.
#include <cstdint>
#include <string>

#include "platform/Md5.h"

inline std::string digestedReply(const std::string& payload, uint32_t lengthField) {
    const Md5Digest digest = md5Digest(payload.data(), static_cast<int>(payload.size()));
    const char length[4] = {static_cast<char>(lengthField), static_cast<char>(lengthField >> 8),
                            static_cast<char>(lengthField >> 16), static_cast<char>(lengthField >> 24)};
    return "\x04\x03\x02\x01" + std::string(length, 4) +
           std::string(reinterpret_cast<const char*>(digest.bytes), sizeof digest.bytes) + payload;
}

inline std::string digestedReply(const std::string& payload) {
    return digestedReply(payload, static_cast<uint32_t>(payload.size()));
}
