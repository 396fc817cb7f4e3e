// Encode and decode throughput of the packet serialiser on what a network
// tick carries: object updates by UID (positions and speeds as half floats,
// states, a few flags), now and then a spawn with its class and colour, a
// player name or a resource name. Plus the integer and string paths alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/OqaBase.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "support/UidTable.h"

namespace {

constexpr int kObjects = 256;
constexpr int kRecordsPerTick = 200;

// Objects with UIDs 1 to kObjects, the first eight also known as resources.
class BenchWorld {
public:
    // Declared first, so it is destroyed last, after the resources and objects below.
    Oqa engine{Oqa::BareTag{}};
    ResourceManager resources;
    std::vector<std::unique_ptr<OqaBase>> objects;
    UidTable uids;

    BenchWorld() {
        engine.pResourceManager = &resources;
        RuntimeClassManager::getInstance()->buildClassArray();
        for (int k = 0; k < kObjects; ++k) {
            objects.push_back(std::make_unique<OqaBase>());
            // UIDs start at 1, so object k has UID k + 1 and 0 belongs to none of them.
            objects.back()->objectUID = k + 1;
            uids.add(objects.back().get());
            if (k < 8) resources.addResource(L"skin:" + std::to_wstring(k), objects.back().get());
        }
    }
    ~BenchWorld() {
        // The table holds plain pointers to the objects, so it is emptied before they are freed.
        uids.clear();
        objects.clear();
        engine.pResourceManager = nullptr;
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;
};

// One object update as a tick carries it. The flags decide which of the optional fields at the end
// travel with it.
struct Record {
    OqaBase* object = nullptr;
    bool bSpawn = false;
    bool bNamed = false;
    bool bSkinned = false;
    bool bFiring = false;
    bool bShielded = false;
    float position[3] = {};
    float speed[2] = {};
    float angle = 0;
    int32_t state = 0;
    int32_t health = 0;
    RuntimeClass* record = nullptr;
    uint32_t color = 0;
    std::wstring name;
    OqaBase* skin = nullptr;

    // Both writes and reads, depending on the packet's mode, so the two sides cannot drift apart
    // in field order. The flags must come before the fields they guard: when decoding, the tests
    // below use the values just read. A field whose flag is off is left untouched.
    void serialize(Packet& p) {
        p.doPointer2(&object);
        p.doBool(&bSpawn);
        p.doBool(&bNamed);
        p.doBool(&bSkinned);
        p.doBool(&bFiring);
        p.doBool(&bShielded);
        p.doHalfVector2(position);
        p.doHalfPair(speed);
        p.doHalf(&angle);
        p.doInt(&state);
        p.doInt(&health);
        if (bSpawn) {
            p.doClassID(&record);
            p.doColor(&color);
        }
        if (bNamed) p.doUString(&name, 31);
        if (bSkinned) p.doResourcePointer2(&skin);
    }
};

// Fills 200 records from a fixed seed, so the encoding and decoding benchmarks work on the same
// kind of data in each run. Objects may repeat, since they are drawn independently.
std::vector<Record> makeTick(BenchWorld& world) {
    const std::vector<RuntimeClass*>& classes = RuntimeClassManager::getInstance()->classArray;
    std::vector<Record> tick(kRecordsPerTick);
    uint32_t x = 12345;
    // Returns 0 to 65535, the upper half of the generator's state; the low bits of such a
    // generator repeat after short periods.
    auto draw = [&x]() { return (x = x * 214013u + 2531011u) >> 16; };
    for (Record& r : tick) {
        r.object = world.objects[draw() % kObjects].get();
        // On average 25 of the 200 records are spawns, about 6 carry a name and about 12 a skin.
        r.bSpawn = draw() % 8 == 0;
        r.bNamed = draw() % 32 == 0;
        r.bSkinned = draw() % 16 == 0;
        r.bFiring = draw() % 2;
        r.bShielded = draw() % 4 == 0;
        // x runs from -1023.75 to 1023.25 and y from -767.5 to 767.5.
        r.position[0] = static_cast<float>(draw() % 2048) - 1024.0f + 0.25f;
        r.position[1] = static_cast<float>(draw() % 1536) - 768.0f + 0.5f;
        r.speed[0] = static_cast<float>(draw() % 400) - 200.0f;
        r.speed[1] = static_cast<float>(draw() % 400) - 200.0f;
        r.angle = static_cast<float>(draw() % 628) / 100.0f;
        r.state = static_cast<int32_t>(draw() % 12);
        r.health = static_cast<int32_t>(draw() % 1000);
        // The optional values are drawn whether or not their flag is set, so each record uses the
        // same number of draws and changing the odds of a flag does not shift the data after it.
        r.record = classes[draw() % classes.size()];
        r.color = draw() << 16 | draw();
        r.name = L"Player " + std::to_wstring(draw() % 100);
        // Only the first eight objects are registered as resources, so a skin has to be one of
        // them.
        r.skin = world.objects[draw() % 8].get();
    }
    return tick;
}

// Writes the same tick over and over into one packet. The rewind keeps it from growing, and the
// bytes are added up per pass for the throughput.
void BM_EncodeTick(benchmark::State& state) {
    BenchWorld world;
    std::vector<Record> tick = makeTick(world);
    Packet packet(PACKET_NETWORK, -1);
    int64_t bytes = 0;
    for (auto _ : state) {
        packet.rewindToWrite();
        for (Record& r : tick) r.serialize(packet);
        bytes += packet.usedLength();
        benchmark::DoNotOptimize(packet.buffer);
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * kRecordsPerTick);
}
BENCHMARK(BM_EncodeTick);

void BM_DecodeTick(benchmark::State& state) {
    BenchWorld world;
    std::vector<Record> tick = makeTick(world);
    Packet packet(PACKET_NETWORK, -1);
    // Turns the UIDs in the packet back into objects while reading.
    packet.pObjectResolver = &world.uids;
    for (Record& r : tick) r.serialize(packet);
    // Taken before the first rewind, while the packet still stands at the end of what was written.
    const int32_t used = packet.usedLength();
    std::vector<Record> decoded(kRecordsPerTick);
    for (auto _ : state) {
        // The written packet read from its start.
        packet.rewindToWrite();
        // The rewind is the call the encoders use before writing, so reading is chosen again after
        // it in each pass.
        packet.bWriting = false;
        // The same records are overwritten in each pass. As the bytes do not change, neither do
        // the flags, and the strings can reuse their storage.
        for (Record& r : decoded) r.serialize(packet);
        benchmark::DoNotOptimize(decoded.data());
    }
    if (packet.hasError()) state.SkipWithError("decoding failed");
    state.SetBytesProcessed(state.iterations() * used);
    state.SetItemsProcessed(state.iterations() * kRecordsPerTick);
}
BENCHMARK(BM_DecodeTick);

std::vector<int32_t> makeIntegers() {
    std::vector<int32_t> values(4096);
    uint32_t x = 777;
    for (int32_t& v : values) {
        x = x * 214013u + 2531011u;
        // Mostly small, as counts and states are; some large.
        const uint32_t shift = (x >> 28) < 12 ? 24 : 1;
        // The cast comes before the shift, so the sign is kept. Three quarters of the values are
        // shifted by 24 and land in -128 to 127: 0x45000000 becomes 69. The rest start at
        // 0xC0000000 or above, so they come out negative, down to -536870912.
        v = static_cast<int32_t>(x) >> shift;
    }
    return values;
}

// Times doInt alone on 4096 values, with no record fields around it.
void BM_EncodeIntegers(benchmark::State& state) {
    BenchWorld world;
    std::vector<int32_t> values = makeIntegers();
    Packet packet(0, -1);
    int64_t bytes = 0;
    for (auto _ : state) {
        packet.rewindToWrite();
        for (int32_t& v : values) packet.doInt(&v);
        bytes += packet.usedLength();
        benchmark::DoNotOptimize(packet.buffer);
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_EncodeIntegers);

void BM_DecodeIntegers(benchmark::State& state) {
    BenchWorld world;
    std::vector<int32_t> values = makeIntegers();
    Packet packet(0, -1);
    for (int32_t& v : values) packet.doInt(&v);
    // The length of one pass, which the byte rate multiplies by the iterations.
    const int32_t used = packet.usedLength();
    for (auto _ : state) {
        packet.rewindToWrite();
        packet.bWriting = false;
        uint32_t sum = 0;  // wraps: only there to keep the reads
        for (size_t k = 0; k < values.size(); ++k) {
            int32_t v;
            packet.doInt(&v);
            sum += static_cast<uint32_t>(v);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * used);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_DecodeIntegers);

// 1,000 values of one mix: "small" (0 to 63, one byte each) or "mixed"
// (a third each of one-, two- and five-byte values, interleaved).
std::vector<int32_t> makeMix(bool bMixed) {
    std::vector<int32_t> values(1000);
    uint32_t x = 4242;
    for (size_t k = 0; k < values.size(); ++k) {
        x = x * 214013u + 2531011u;
        const int32_t low = static_cast<int32_t>((x >> 16) & 0x3F);
        // In the mix, 334 values are small, 333 lie between 64 and 8063, and 333 within 63 of
        // either end of the int32 range. At 1, 2 and 5 bytes that makes 2665 bytes, against 1000
        // for the small set. Interleaving makes the length change from each value to the next.
        if (!bMixed || k % 3 == 0)
            values[k] = low;
        else if (k % 3 == 1)
            values[k] = 64 + static_cast<int32_t>((x >> 16) % 8000);
        else
            values[k] = (x & 1) ? INT32_MIN + low : INT32_MAX - low;
    }
    return values;
}

// Argument 0 encodes the small set and 1 the mixed one. The rate is given in values only, as the
// two sets differ in bytes per value.
void BM_EncodeIntMix(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    std::vector<int32_t> values = makeMix(state.range(0) != 0);
    Packet packet(0, -1);
    for (auto _ : state) {
        packet.rewindToWrite();
        for (int32_t& v : values) packet.doInt(&v);
        benchmark::DoNotOptimize(packet.buffer);
        // Makes the compiler treat the packet's memory as read here, so it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) ? "mixed 1/2/5 bytes" : "small");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_EncodeIntMix)->Arg(0)->Arg(1);

void BM_DecodeIntMix(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    std::vector<int32_t> values = makeMix(state.range(0) != 0);
    Packet packet(0, -1);
    for (int32_t& v : values) packet.doInt(&v);
    for (auto _ : state) {
        packet.rewindToWrite();
        packet.bWriting = false;
        uint32_t sum = 0;  // wraps: only there to keep the reads
        for (size_t k = 0; k < values.size(); ++k) {
            int32_t v;
            packet.doInt(&v);
            sum += static_cast<uint32_t>(v);
        }
        benchmark::DoNotOptimize(sum);
    }
    // Checked once after the loop, which keeps the test out of the timing.
    if (packet.hasError()) state.SkipWithError("decoding failed");
    state.SetLabel(state.range(0) ? "mixed 1/2/5 bytes" : "small");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_DecodeIntMix)->Arg(0)->Arg(1);

void BM_EncodeStrings(benchmark::State& state) {
    BenchWorld world;
    // Short names within ASCII, names with characters beyond it, and one longer line, so both the
    // length and the width of the characters vary.
    std::vector<std::wstring> names = {L"Player 1", L"Kotimaa", L"\u00c5sa \u00d6berg", L"\u4e2d\u6587\u540d\u5b57",
                                       L"A rather longer chat line of sixty characters, as players type"};
    Packet packet(0, -1);
    int64_t bytes = 0;
    for (auto _ : state) {
        packet.rewindToWrite();
        // 100 rounds of the five strings, 500 per pass.
        for (int k = 0; k < 100; ++k)
            for (std::wstring& name : names) packet.doUString(&name);
        bytes += packet.usedLength();
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * 100 * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_EncodeStrings);

void BM_DecodeStrings(benchmark::State& state) {
    BenchWorld world;
    std::vector<std::wstring> names = {L"Player 1", L"Kotimaa", L"\u00c5sa \u00d6berg", L"\u4e2d\u6587\u540d\u5b57",
                                       L"A rather longer chat line of sixty characters, as players type"};
    Packet packet(0, -1);
    for (int k = 0; k < 100; ++k)
        for (std::wstring& name : names) packet.doUString(&name);
    const int32_t used = packet.usedLength();
    // One string takes all the reads, so its storage can be reused; after a pass it holds the last
    // text, the chat line.
    std::wstring text;
    for (auto _ : state) {
        packet.rewindToWrite();
        packet.bWriting = false;
        // Must match the number written above, 500, or the reads would run past the end or stop
        // early.
        for (int k = 0; k < 100 * static_cast<int>(names.size()); ++k) packet.doUString(&text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * used);
    state.SetItemsProcessed(state.iterations() * 100 * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_DecodeStrings);

}  // namespace

// Defines main for the whole program: it runs the benchmarks registered in each file linked with
// this one, so a second such line among them would clash at link time.
BENCHMARK_MAIN();
