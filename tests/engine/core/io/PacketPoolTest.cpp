#include "engine/core/io/PacketPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/net/LocalPacket.h"

namespace {

bool allZero(const uint8_t* bytes, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

// Packets are engine objects: a bare engine for them.
class PacketPoolTest : public testing::Test {
protected:
    Oqa engine{Oqa::BareTag{}};
};

}  // namespace

// Buffers come in powers of two from 64 up to 256 KiB; bigger ones are
// exactly the size asked for and never kept.
TEST_F(PacketPoolTest, BufferCapacities) {
    struct Case {
        int32_t size;
        int32_t capacity;
    } cases[] = {{1, 64}, {64, 64}, {65, 128}, {1000, 1024}, {1024, 1024}, {0x40000, 0x40000}, {0x40001, 0x40001}};
    for (const Case& c : cases) {
        int32_t capacity = 0;
        uint8_t* b = PacketPool::acquireBuffer(c.size, capacity);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(capacity, c.capacity) << c.size;
        EXPECT_TRUE(allZero(b, c.size)) << c.size;
        const int32_t before = PacketPool::pooledBuffers();
        PacketPool::releaseBuffer(b, capacity);
        EXPECT_EQ(PacketPool::pooledBuffers() - before, c.size > 0x40000 ? 0 : 1) << c.size;
    }
}

// A packet made from a recycled buffer hands on none of the last packet's
// bytes, also where it grows into the rest of a recycled buffer.
TEST_F(PacketPoolTest, RecycledBuffersStartZeroed) {
    {
        auto dirty = std::make_unique<Packet>(0, 100);
        std::memset(dirty->buffer, 0xAB, 100);
        EXPECT_EQ(dirty->bufferCapacity, 128);
        std::memset(dirty->buffer, 0xAB, 128);
    }
    auto fresh = std::make_unique<Packet>(0, 90);
    EXPECT_EQ(fresh->bufferSize, 90);
    EXPECT_TRUE(allZero(fresh->buffer, 90));
    // Writing past the size grows inside the capacity: the new part is zero.
    std::vector<uint8_t> bytes(95, 0x11);
    fresh->doBytes(bytes.data(), 95);
    EXPECT_GE(fresh->bufferSize, 256);
    EXPECT_TRUE(allZero(fresh->buffer + 95, fresh->bufferSize - 95));
    EXPECT_EQ(fresh->buffer[94], 0x11);
    // The old bytes survive a move to a bigger buffer.
    std::vector<uint8_t> more(300, 0x22);
    fresh->doBytes(more.data(), 300);
    EXPECT_EQ(fresh->buffer[0], 0x11);
    EXPECT_EQ(fresh->buffer[94], 0x11);
    EXPECT_EQ(fresh->buffer[95], 0x22);
    EXPECT_EQ(fresh->buffer[394], 0x22);
    EXPECT_TRUE(allZero(fresh->buffer + 395, fresh->bufferSize - 395));
}

// The pool keeps what it was given back, up to its bounds: 64 KiB of
// buffers of one size (at least four) and 256 packet objects.
TEST_F(PacketPoolTest, KeepsABoundedAmount) {
    struct Case {
        int32_t size;
        int32_t kept;
    } cases[] = {{64, 1024}, {1024, 64}, {0x8000, 4}, {0x40000, 4}};
    for (const Case& c : cases) {
        std::vector<std::pair<uint8_t*, int32_t>> held;
        for (int i = 0; i < c.kept + 10; ++i) {
            int32_t capacity = 0;
            held.emplace_back(PacketPool::acquireBuffer(c.size, capacity), capacity);
        }
        const int32_t before = PacketPool::pooledBuffers();
        for (auto& [b, capacity] : held) PacketPool::releaseBuffer(b, capacity);
        EXPECT_LE(PacketPool::pooledBuffers() - before, c.kept) << c.size;
        EXPECT_GE(PacketPool::pooledBuffers(), c.kept) << c.size;
    }
    std::vector<std::unique_ptr<Packet>> packets;
    for (int i = 0; i < 300; ++i) packets.push_back(std::make_unique<Packet>(0, 0));
    packets.clear();
    EXPECT_EQ(PacketPool::pooledObjects(), PacketPool::MAXOBJECTS);
}

// A deleted packet's memory makes the next packet; a packet of a derived
// class is not pooled. Each thread has its own pool.
TEST_F(PacketPoolTest, ObjectsReusedPerThread) {
    // From an empty pool.
    std::vector<std::unique_ptr<Packet>> drained;
    while (PacketPool::pooledObjects() > 0) drained.push_back(std::make_unique<Packet>(0, 0));
    Packet* first = new Packet(0, 16);
    Packet* address = first;
    delete first;
    const int32_t pooled = PacketPool::pooledObjects();
    ASSERT_GE(pooled, 1);
    Packet* second = new Packet(0, 16);
    EXPECT_EQ(second, address);
    EXPECT_EQ(PacketPool::pooledObjects(), pooled - 1);
    delete second;

    auto* local = new LocalPacket();
    delete local;
    EXPECT_EQ(PacketPool::pooledObjects(), pooled);

    int32_t otherThread = -1;
    std::thread([&] {
        delete new Packet(0, 16);
        otherThread = PacketPool::pooledObjects();
    }).join();
    EXPECT_EQ(otherThread, 1);
    EXPECT_EQ(PacketPool::pooledObjects(), pooled);
}
