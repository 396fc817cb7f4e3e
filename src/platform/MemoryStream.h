#pragma once
#include <cstdint>

#include "platform/Stream.h"

// Bytes unpacked in memory; the creator fills `buffer` after construction.
class MemoryStream : public Stream {
public:
    uint8_t* buffer = nullptr;
    int position = 0;

    explicit MemoryStream(int size);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    int read(void* out, int count) override;
    void seek(int offset) override;
};
