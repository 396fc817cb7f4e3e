#pragma once
// Recycles packets and their byte buffers, per thread: a steady game sends
// and receives the same kinds of packets every frame, and with the pool it
// does so without going to the heap. Freed memory beyond a small bound per
// size goes back to the heap; memory freed after the thread's pool has gone
// (late static clean-up) goes straight to the heap.
#include <cstddef>
#include <cstdint>

class PacketPool {
public:
    // Smallest buffer handed out; every buffer is a power of two from here.
    static constexpr int32_t MINBUFFER = 64;
    // Largest buffer kept for reuse; bigger ones come from and go to the heap.
    static constexpr int32_t MAXPOOLEDBUFFER = 0x40000;
    // Bytes kept per buffer size (at least four buffers of any size).
    static constexpr int32_t BYTESPERSIZE = 0x10000;
    // Packet objects kept.
    static constexpr int32_t MAXOBJECTS = 256;

    // A buffer of at least size bytes (size > 0) whose first size bytes are
    // zero; its real capacity is written to capacity.
    static uint8_t* acquireBuffer(int32_t size, int32_t& capacity);
    // Takes back a buffer of the given capacity; NULL is ignored.
    static void releaseBuffer(uint8_t* buffer, int32_t capacity);
    // Raw memory for one packet object of the given size.
    static void* acquireObject(std::size_t size);
    static void releaseObject(void* memory, std::size_t size) noexcept;
    // What the calling thread's pool holds: buffers of every size, objects.
    static int32_t pooledBuffers();
    static int32_t pooledObjects();
};
