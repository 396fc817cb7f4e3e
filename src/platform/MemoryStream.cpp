#include "platform/MemoryStream.h"

#include <cstring>
#include <new>

MemoryStream::MemoryStream(int size) {
    if (size > 0) buffer = new (std::nothrow) uint8_t[size];
    this->size = buffer ? size : 0;
}

MemoryStream::~MemoryStream() { delete[] buffer; }

int MemoryStream::read(void* out, int count) {
    // After a seek beyond the end there is nothing left to read.
    if (!out || count <= 0 || position >= size) return 0;
    int n = count < size - position ? count : size - position;
    memcpy(out, buffer + position, static_cast<size_t>(n));
    position += n;
    return n;
}

void MemoryStream::seek(int offset) { position = offset < 0 ? 0 : offset; }
