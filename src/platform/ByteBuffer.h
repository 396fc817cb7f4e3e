#pragma once
// An owned array of bytes with its length. Newly allocated space is not initialised.
#include <cstdint>

class ByteBuffer {
public:
    uint8_t* data = nullptr;
    int length = 0;

    ByteBuffer() = default;
    explicit ByteBuffer(int n);
    ByteBuffer(const void* bytes, int n);
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer& operator=(const ByteBuffer& other);
    virtual ~ByteBuffer();

    void resize(int n);
    void assign(const void* bytes, int n);
    void append(const void* bytes, int n);
    void clear();
};
