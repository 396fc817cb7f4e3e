/*
 * Computes MD5 digests piecewise or in one call, optionally with a 4-byte key in front, and
 * compares, clears and prints them. A context goes through md5Init, then md5Append for the data,
 * then md5Finish once. Appended bytes gather in the context's 64-byte buffer, and each full block
 * is mixed into the four state words by md5Process. The bit count serves twice: it tells how full
 * the buffer is, and it closes the message as its length.
 */
#include "platform/Md5.h"

#include <cstring>

namespace {
// n must stay between 1 and 31, since a shift by 32 is undefined; the amounts in kShifts run from
// 4 to 23.
uint32_t rotateLeft(uint32_t x, int n) { return x << n | x >> (32 - n); }

uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Sine-derived step constants and rotation amounts, in step order.
constexpr uint32_t kSteps[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// One row for each round of 16 steps, with the column taken from step % 4: step 17 is in round 1,
// column 1, and rotates by 9.
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Stores the low byte first whatever the byte order of the machine: 0x67452301 becomes 01 23 45
// 67.
void putLittleEndian(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}
}  // namespace

void md5Init(Md5Context* context) {
    context->count[0] = 0;
    context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    memset(context->buffer, 0, sizeof(context->buffer));
}

void md5Process(Md5Context* context, const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        // The casts come before the shifts because a byte would otherwise be promoted to a signed
        // int, and << 24 could reach its sign bit.
        x[i] = static_cast<uint32_t>(block[i * 4]) | static_cast<uint32_t>(block[i * 4 + 1]) << 8 |
               static_cast<uint32_t>(block[i * 4 + 2]) << 16 | static_cast<uint32_t>(block[i * 4 + 3]) << 24;
    }
    uint32_t a = context->state[0];
    uint32_t b = context->state[1];
    uint32_t c = context->state[2];
    uint32_t d = context->state[3];
    for (int step = 0; step < 64; ++step) {
        int round = step / 16;
        uint32_t f;
        int word;
        switch (round) {
            case 0: f = F(b, c, d); word = step; break;
            // Each round visits all 16 words once in its own order: step 16 takes word 81 % 16 =
            // 1, step 17 takes word 86 % 16 = 6.
            case 1: f = G(b, c, d); word = (5 * step + 1) % 16; break;
            case 2: f = H(b, c, d); word = (3 * step + 5) % 16; break;
            default: f = I(b, c, d); word = (7 * step) % 16; break;
        }
        // Only one word is new in each step while the other three move along by one place. The
        // sums are meant to wrap modulo 2^32.
        uint32_t next = b + rotateLeft(a + f + x[word] + kSteps[step], kShifts[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding to the earlier state, not replacing it, chains this block to the ones before it.
    context->state[0] += a;
    context->state[1] += b;
    context->state[2] += c;
    context->state[3] += d;
}

void md5Append(Md5Context* context, const void* bytes, int length) {
    // Null or empty input leaves the context as it was, so md5Digest(nullptr, 0) gives the digest
    // of the empty message.
    if (!bytes || length <= 0) return;
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    // Must be read before the count grows. After 70 bytes the count is 560 bits, and 560 >> 3 & 63
    // gives 6 bytes waiting in the buffer.
    size_t used = (context->count[0] >> 3) & 63;

    // Bit count, 64 bits over two words.
    uint32_t bits = static_cast<uint32_t>(length) << 3;
    context->count[0] += bits;
    // A sum smaller than what was added means the low word wrapped, so one is carried.
    if (context->count[0] < bits) context->count[1]++;
    // Brings back the top bits that << 3 pushed out: for 0x20000000 bytes, bits is 0 and the high
    // word gains 1.
    context->count[1] += static_cast<uint32_t>(length) >> 29;

    size_t remaining = static_cast<size_t>(length);
    while (remaining > 0) {
        size_t take = 64 - used < remaining ? 64 - used : remaining;
        memcpy(context->buffer + used, in, take);
        in += take;
        remaining -= take;
        used += take;
        // A full block is processed at once, so between calls the buffer holds 0 to 63 bytes and
        // the count alone can tell its fill.
        if (used == 64) {
            md5Process(context, context->buffer);
            used = 0;
        }
    }
}

Md5Digest md5Finish(Md5Context* context) {
    uint8_t lengthBytes[8];
    // The length is saved before the padding goes in, because md5Append counts the padding bytes
    // too.
    putLittleEndian(lengthBytes, context->count[0]);
    putLittleEndian(lengthBytes + 4, context->count[1]);

    // 0x80, zeros up to 56 bytes modulo 64, then the bit count.
    static const uint8_t padding[64] = {0x80};
    size_t used = (context->count[0] >> 3) & 63;
    // At least one byte is needed for the 0x80. With 10 bytes used the padding is 46; with 60 used
    // it is 60, which runs into a further block; with 56 used it is 64, the whole array.
    size_t padLength = used < 56 ? 56 - used : 120 - used;
    md5Append(context, padding, static_cast<int>(padLength));
    md5Append(context, lengthBytes, 8);

    Md5Digest digest;
    // The 8 length bytes have just completed a block, so the state now covers the whole message.
    // The context needs md5Init before it is used again.
    for (int i = 0; i < 4; ++i) putLittleEndian(digest.bytes + i * 4, context->state[i]);
    return digest;
}

Md5Digest md5Digest(const void* bytes, int length) {
    Md5Context context;
    md5Init(&context);
    md5Append(&context, bytes, length);
    return md5Finish(&context);
}

Md5Digest md5DigestSalted(int32_t key, const void* bytes, int length) {
    uint8_t keyBytes[4];
    putLittleEndian(keyBytes, static_cast<uint32_t>(key));
    Md5Context context;
    md5Init(&context);
    md5Append(&context, keyBytes, 4);
    md5Append(&context, bytes, length);
    return md5Finish(&context);
}

std::wstring md5ToHex(const Md5Digest& digest) {
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring hex;
    hex.reserve(32);
    for (uint8_t byte : digest.bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 15]);
    }
    return hex;
}

bool md5Equal(const Md5Digest& a, const Md5Digest& b) { return memcmp(a.bytes, b.bytes, sizeof(a.bytes)) == 0; }

void clearDigest(Md5Digest* digest) {
    if (digest) memset(digest->bytes, 0, sizeof(digest->bytes));
}
