#pragma once
// MD5 (RFC 1321) and keyed digests.
#include <cstdint>
#include <string>

struct Md5Context {
    uint32_t count[2];   // bit count, low word first
    uint32_t state[4];
    uint8_t buffer[64];
};

struct Md5Digest {
    uint8_t bytes[16];
};

void md5Init(Md5Context* context);
void md5Append(Md5Context* context, const void* bytes, int length);
Md5Digest md5Finish(Md5Context* context);
void md5Process(Md5Context* context, const uint8_t block[64]);
Md5Digest md5Digest(const void* bytes, int length);
// MD5 of the key's 4 bytes (little-endian) followed by the bytes.
Md5Digest md5DigestSalted(int32_t key, const void* bytes, int length);
std::wstring md5ToHex(const Md5Digest& digest);
bool md5Equal(const Md5Digest& a, const Md5Digest& b);
void clearDigest(Md5Digest* digest);
