#pragma once
// A window on the bytes of a fixed-size user record, for writing and reading
// its fields one by one at their offsets, little-endian. Offsets come from the
// records' own layouts, so one outside the window is the program's bug.
#include <cstdint>

class RecordBytes {
public:
    RecordBytes(uint8_t* bytes, int size) : bytes(bytes), size(size) {}

    // The window of `length` bytes at the offset.
    RecordBytes sub(int offset, int length) const;

    void putU8(int offset, uint8_t value);
    void putBool(int offset, bool value) { putU8(offset, value ? 1 : 0); }
    void putU32(int offset, uint32_t value);
    void putI32(int offset, int32_t value) { putU32(offset, static_cast<uint32_t>(value)); }
    void putI64(int offset, int64_t value);
    void putF32(int offset, float value);
    void putF64(int offset, double value);
    void putBytes(int offset, const void* from, int length);
    void putZeros(int offset, int length);

    uint8_t getU8(int offset) const;
    // Any byte other than 0 reads as true.
    bool getBool(int offset) const { return getU8(offset) != 0; }
    uint32_t getU32(int offset) const;
    int32_t getI32(int offset) const { return static_cast<int32_t>(getU32(offset)); }
    int64_t getI64(int offset) const;
    float getF32(int offset) const;
    double getF64(int offset) const;
    void getBytes(int offset, void* to, int length) const;

private:
    uint8_t* bytes;
    int size;

    uint8_t* at(int offset, int length) const;
};
