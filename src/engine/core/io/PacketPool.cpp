/*
 * Keeps freed packet memory in per-thread free lists, one for each power-of-two buffer size and
 * one for packet objects, and serves later requests from them. An acquire takes the most recently
 * released block of its kind and turns to the heap when the list is empty; a release keeps the
 * block until its list is full, then frees it. Lists belong to a thread, so no locks are needed,
 * and a block released on another thread joins that thread's lists.
 */
#include "engine/core/io/PacketPool.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/core/io/Packet.h"

// Under the address sanitizer, memory waiting in the pool is poisoned, so a
// packet used after its deletion is still caught.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OQA_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define OQA_POOL_ASAN 1
#endif
#ifdef OQA_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr int kSizeClasses = 13;  // 64 bytes to 256 KiB
// Ties the class count to the header's limits: 64 << 12 is 0x40000, so changing one constant alone
// stops the build.
static_assert((PacketPool::MINBUFFER << (kSizeClasses - 1)) == PacketPool::MAXPOOLEDBUFFER);

// The smallest class keeps 0x10000 / 64 = 1024 buffers; from 16 KiB upwards the minimum of four
// applies.
int32_t keptPerClass(int index) {
    return std::max(4, PacketPool::BYTESPERSIZE / (PacketPool::MINBUFFER << index));
}

struct Pool {
    std::array<std::vector<uint8_t*>, kSizeClasses> buffers;
    std::vector<void*> objects;
    Pool() {
        // Reserving each list's full bound here means that a later release never has to allocate.
        for (int i = 0; i < kSizeClasses; ++i) buffers[static_cast<size_t>(i)].reserve(keptPerClass(i));
        objects.reserve(PacketPool::MAXOBJECTS);
    }
    ~Pool();
};

// Trivially destructible, so it still reads true after the pool is gone.
thread_local bool bPoolGone = false;

Pool::~Pool() {
    for (int i = 0; i < kSizeClasses; ++i)
        for (uint8_t* b : buffers[static_cast<size_t>(i)]) {
            POOL_UNPOISON(b, static_cast<size_t>(PacketPool::MINBUFFER << i));
            std::free(b);
        }
    for (void* o : objects) {
        POOL_UNPOISON(o, sizeof(Packet));
        ::operator delete(o);
    }
    bPoolGone = true;
}

// Builds the thread's pool on first use; NULL once it has been destroyed, which sends callers to
// the heap.
Pool* pool() {
    if (bPoolGone) return nullptr;
    thread_local Pool instance;
    return &instance;
}

// The size class of a capacity: -1 when it is not pooled.
int classOf(int64_t capacity) {
    for (int i = 0; i < kSizeClasses; ++i)
        if (capacity == (int64_t{PacketPool::MINBUFFER} << i)) return i;
    return -1;
}

}  // namespace

// A size of 100 rounds to 128, class 1. A size of 300000 rounds past the largest class, so exactly
// 300000 bytes come from the heap. The 64-bit arithmetic keeps the doubling from overflowing for
// sizes above 2^30.
uint8_t* PacketPool::acquireBuffer(int32_t size, int32_t& capacity) {
    int64_t rounded = MINBUFFER;
    while (rounded < size) rounded *= 2;
    const int index = rounded <= MAXPOOLEDBUFFER ? classOf(rounded) : -1;
    if (index >= 0) {
        if (Pool* p = pool(); p && !p->buffers[static_cast<size_t>(index)].empty()) {
            auto& list = p->buffers[static_cast<size_t>(index)];
            uint8_t* b = list.back();
            list.pop_back();
            POOL_UNPOISON(b, static_cast<size_t>(rounded));
            // A reused buffer hands on no byte of its last packet.
            std::memset(b, 0, static_cast<size_t>(size));
            capacity = static_cast<int32_t>(rounded);
            return b;
        }
    } else {
        rounded = size;
    }
    capacity = static_cast<int32_t>(rounded);
    return static_cast<uint8_t*>(std::calloc(static_cast<size_t>(rounded), 1));
}

// The capacity must be the one acquireBuffer reported, since it alone picks the list the buffer is
// reused from.
void PacketPool::releaseBuffer(uint8_t* buffer, int32_t capacity) {
    if (!buffer) return;
    const int index = classOf(capacity);
    if (index >= 0) {
        Pool* p = pool();
        if (p && static_cast<int32_t>(p->buffers[static_cast<size_t>(index)].size()) < keptPerClass(index)) {
            p->buffers[static_cast<size_t>(index)].push_back(buffer);
            POOL_POISON(buffer, static_cast<size_t>(capacity));
            return;
        }
    }
    std::free(buffer);
}

void* PacketPool::acquireObject(std::size_t size) {
    // Only blocks of exactly Packet's size are pooled; a larger derived class goes to the heap.
    if (size == sizeof(Packet)) {
        if (Pool* p = pool(); p && !p->objects.empty()) {
            void* o = p->objects.back();
            p->objects.pop_back();
            POOL_UNPOISON(o, sizeof(Packet));
            return o;
        }
    }
    return ::operator new(size);
}

void PacketPool::releaseObject(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    if (size == sizeof(Packet)) {
        Pool* p = pool();
        if (p && static_cast<int32_t>(p->objects.size()) < MAXOBJECTS) {
            p->objects.push_back(memory);
            POOL_POISON(memory, sizeof(Packet));
            return;
        }
    }
    ::operator delete(memory);
}

// Asking also creates the calling thread's pool if it has none yet.
int32_t PacketPool::pooledBuffers() {
    Pool* p = pool();
    if (!p) return 0;
    size_t n = 0;
    for (const auto& list : p->buffers) n += list.size();
    return static_cast<int32_t>(n);
}

int32_t PacketPool::pooledObjects() {
    Pool* p = pool();
    return p ? static_cast<int32_t>(p->objects.size()) : 0;
}
