/*
 * Manages a heap array so that data is null exactly when length is 0. Allocation failure raises no
 * exception: resize and assign then leave the buffer empty, while append keeps the old contents.
 * Callers have to look at length to notice.
 */
#include "platform/ByteBuffer.h"

#include <climits>
#include <cstring>
#include <new>

ByteBuffer::ByteBuffer(int n) { resize(n); }

ByteBuffer::ByteBuffer(const void* bytes, int n) { assign(bytes, n); }

ByteBuffer::ByteBuffer(const ByteBuffer& other) { assign(other.data, other.length); }

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept : data(other.data), length(other.length) {
    // The source must let go of the array, or both destructors would free it.
    other.data = nullptr;
    other.length = 0;
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    if (this != &other) assign(other.data, other.length);
    return *this;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        clear();
        data = other.data;
        length = other.length;
        other.data = nullptr;
        other.length = 0;
    }
    return *this;
}

ByteBuffer::~ByteBuffer() { clear(); }

void ByteBuffer::resize(int n) {
    clear();
    if (n <= 0) return;
    data = new (std::nothrow) uint8_t[n];
    length = data ? n : 0;
}

void ByteBuffer::assign(const void* bytes, int n) {
    // Copy before freeing: the bytes may lie inside the old array.
    uint8_t* copy = nullptr;
    if (bytes && n > 0) {
        copy = new (std::nothrow) uint8_t[n];
        if (copy) memcpy(copy, bytes, static_cast<size_t>(n));
    }
    clear();
    if (copy) {
        data = copy;
        length = n;
    }
}

void ByteBuffer::append(const void* bytes, int n) {
    // Subtracting from INT_MAX tests for overflow without causing it; an append that would
    // overflow is dropped.
    if (!bytes || n <= 0 || n > INT_MAX - length) return;
    uint8_t* grown = new (std::nothrow) uint8_t[length + n];
    if (!grown) return;
    if (length > 0) memcpy(grown, data, static_cast<size_t>(length));
    memcpy(grown + length, bytes, static_cast<size_t>(n));
    // Freed only after both copies, so the appended bytes may lie inside this buffer. Each append
    // reallocates to the exact size.
    delete[] data;
    data = grown;
    length += n;
}

void ByteBuffer::clear() {
    delete[] data;
    data = nullptr;
    length = 0;
}
