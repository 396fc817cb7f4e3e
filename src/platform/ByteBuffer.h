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
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    virtual ~ByteBuffer();

    // Discards the contents; n <= 0 leaves the buffer empty.
    void resize(int n);
    void assign(const void* bytes, int n);
    // Nothing when n <= 0.
    void append(const void* bytes, int n);
    void clear();
};
