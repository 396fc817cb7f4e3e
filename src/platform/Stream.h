#pragma once
// The one abstraction through which the engine reads whole files.

class Stream {
public:
    int size = 0;  // bytes the stream can deliver

    virtual ~Stream() = default;
    // Copies up to count bytes; answers how many (-1 when the stream is not open).
    virtual int read(void* buffer, int count) = 0;
    // Moves to the offset counted from the start.
    virtual void seek(int offset) = 0;
    // The bytes as one block, or nullptr: readers always copy through read.
    virtual const void* getData() { return nullptr; }
};
