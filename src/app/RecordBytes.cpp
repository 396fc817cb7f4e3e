/*
 * Reads and writes numbers and byte runs at fixed offsets of a buffer it is handed. Each access
 * goes through at(), which checks the range before giving out a pointer. Integers are assembled
 * byte by byte, lowest first, so records do not depend on the machine's byte order or on
 * alignment; floating-point values travel as the integers with the same bits.
 */
#include "app/RecordBytes.h"

#include <cstring>

#include "engine/core/ErrorManager.h"

uint8_t* RecordBytes::at(int offset, int length) const {
    // Subtracting avoids the overflow that offset + length could have. With size 8 and length 4
    // the last valid offset is 4; a length above size makes the right side negative and fails.
    OQA_ASSERT(offset >= 0 && length >= 0 && offset <= size - length);
    return bytes + offset;
}

// Offsets in the result count from its own start, and its bounds are the narrower ones.
RecordBytes RecordBytes::sub(int offset, int length) const { return RecordBytes(at(offset, length), length); }

void RecordBytes::putU8(int offset, uint8_t value) { *at(offset, 1) = value; }

void RecordBytes::putU32(int offset, uint32_t value) {
    uint8_t* p = at(offset, 4);
    // 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

void RecordBytes::putI64(int offset, int64_t value) {
    const uint64_t bits = static_cast<uint64_t>(value);
    putU32(offset, static_cast<uint32_t>(bits));
    putU32(offset + 4, static_cast<uint32_t>(bits >> 32));
}

void RecordBytes::putF32(int offset, float value) {
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    // Copies the bit pattern; a cast would convert the value, and a pointer cast would break the
    // aliasing rules.
    memcpy(&bits, &value, sizeof bits);
    putU32(offset, bits);
}

void RecordBytes::putF64(int offset, double value) {
    int64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    memcpy(&bits, &value, sizeof bits);
    putI64(offset, bits);
}

void RecordBytes::putBytes(int offset, const void* from, int length) {
    uint8_t* p = at(offset, length);
    // memcpy must not get a null pointer even for zero bytes, so an empty run skips it.
    if (length > 0) memcpy(p, from, static_cast<size_t>(length));
}

void RecordBytes::putZeros(int offset, int length) {
    uint8_t* p = at(offset, length);
    if (length > 0) memset(p, 0, static_cast<size_t>(length));
}

uint8_t RecordBytes::getU8(int offset) const { return *at(offset, 1); }

uint32_t RecordBytes::getU32(int offset) const {
    const uint8_t* p = at(offset, 4);
    uint32_t value = 0;
    // Widened to unsigned first, since a byte promoted to int could be shifted into the sign bit.
    for (int i = 0; i < 4; i++) value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

int64_t RecordBytes::getI64(int offset) const {
    // The high half is widened before the shift; shifting a 32-bit value by 32 is undefined.
    const uint64_t bits = getU32(offset) | static_cast<uint64_t>(getU32(offset + 4)) << 32;
    return static_cast<int64_t>(bits);
}

float RecordBytes::getF32(int offset) const {
    const uint32_t bits = getU32(offset);
    float value = 0;
    memcpy(&value, &bits, sizeof value);
    return value;
}

double RecordBytes::getF64(int offset) const {
    const int64_t bits = getI64(offset);
    double value = 0;
    memcpy(&value, &bits, sizeof value);
    return value;
}

void RecordBytes::getBytes(int offset, void* to, int length) const {
    const uint8_t* p = at(offset, length);
    if (length > 0) memcpy(to, p, static_cast<size_t>(length));
}
