#pragma once
// The packet reader as the fuzz target and the mutation test drive it.
//
// Input layout: byte 0 holds the packet flags in bits 0-2 (LOCAL, PERSISTENT,
// NETWORK) and the script length in bits 3-7; then the script, one byte per
// operation (operation = byte % OP_COUNT, parameter = byte / OP_COUNT); the
// rest is the packet. The script runs round and round until the packet is
// used up, it turns malformed or MAX_OPS operations ran.
//
// Checked on every input: the cursor never leaves the readable bytes, an
// operation that runs on a malformed packet yields zero values, and a read
// that ended cleanly survives a round trip: writing what was read and reading
// it back gives the same values without an error; a raw float read cleanly is
// finite.
//
// Needs an engine (OQA); the world of the run (three objects with UIDs 1-3, a
// resource manager knowing two of them, the class array) is made per call.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/OqaBase.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "platform/NetAddress.h"
#include "platform/WideText.h"
#include "support/UidTable.h"

namespace packetfuzz {

enum Op {
    OP_BYTES,
    OP_INT,
    OP_UINT,
    OP_BOOL,
    OP_BIT,
    OP_BITS,
    OP_HALF,
    OP_HALF_DOUBLE,
    OP_HALF_PAIR,
    OP_HALF_VECTOR2,
    OP_HALF_VECTOR3,
    OP_VECTOR2,
    OP_VECTOR3,
    OP_DOUBLE_AS_FLOAT,
    OP_COLOR,
    OP_STRING,
    OP_POINTER2,
    OP_POINTER,
    OP_RESOURCE,
    OP_CLASS,
    OP_ADDRESS,
    OP_SEQUENCE,
    OP_EXTRACT,
    OP_CRC,
    OP_COUNT
};

constexpr int MAX_OPS = 2048;
constexpr int FLAG_BITS = 3;
constexpr uint8_t BIT_SENTINEL = 0xA5;

inline int packetFlagsOf(uint8_t header) {
    return ((header & 1) ? PACKET_LOCAL : 0) | ((header & 2) ? PACKET_PERSISTENT : 0) |
           ((header & 4) ? PACKET_NETWORK : 0);
}

// What one operation read (or is to write).
struct Value {
    int op = 0;
    int param = 0;
    uint8_t bytes[16] = {};
    int32_t i = 0;
    uint32_t u = 0;
    bool b = false;
    uint8_t bits = BIT_SENTINEL;
    float f[3] = {};
    double d = 0;
    std::wstring s;
    OqaBase* object = nullptr;
    RuntimeClass* record = nullptr;
    NetAddress address;
    bool more = false;
    std::vector<uint8_t> extracted;
};

// Three objects with UIDs 1 to 3 and a resource manager that knows the first
// two as "a" and "fuzzres"; the engine's resource manager is restored after.
class World {
public:
    std::unique_ptr<OqaBase> objects[3];
    UidTable uids;
    ResourceManager resources;
    ResourceManager* previous;

    World() : previous(OQA->pResourceManager) {
        for (int k = 0; k < 3; ++k) {
            objects[k] = std::make_unique<OqaBase>();
            objects[k]->objectUID = k + 1;
            uids.add(objects[k].get());
        }
        resources.addResource(L"a", objects[0].get());
        resources.addResource(L"fuzzres", objects[1].get());
        OQA->pResourceManager = &resources;
        RuntimeClassManager::getInstance()->buildClassArray();
    }
    ~World() { OQA->pResourceManager = previous; }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
};

inline bool sameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return x == y;
}

inline bool sameDouble(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline uint8_t bitMaskOf(int n) { return static_cast<uint8_t>((1u << n) - 1); }

// Runs one operation on the packet in its current mode. In writing mode v
// holds the values to write; in reading mode it receives them, starting from
// non-zero sentinels so that a reader that leaves a value alone is caught.
inline void runOp(Packet& p, Value& v) {
    if (!p.bWriting) {
        std::memset(v.bytes, 0x5C, sizeof v.bytes);
        v.i = -7;
        v.u = 7;
        v.b = true;
        v.bits = BIT_SENTINEL;
        v.f[0] = v.f[1] = v.f[2] = 7.0f;
        v.d = 7.0;
        v.s = L"sentinel";
        v.object = reinterpret_cast<OqaBase*>(uintptr_t{0x10});
        v.record = reinterpret_cast<RuntimeClass*>(uintptr_t{0x10});
        v.address = NetAddress(0x01020304u, 7);
    }
    switch (v.op) {
        case OP_BYTES: p.doBytes(v.bytes, v.param % 17); break;
        case OP_INT: p.doInt(&v.i); break;
        case OP_UINT: p.doUInt(&v.u); break;
        case OP_BOOL: p.doBool(&v.b); break;
        case OP_BIT: p.doBit(&v.bits, v.param % 8); break;
        case OP_BITS: p.doBits(&v.bits, v.param % 9); break;
        case OP_HALF: p.doHalf(&v.f[0]); break;
        case OP_HALF_DOUBLE: p.doHalfDouble(&v.d); break;
        case OP_HALF_PAIR: p.doHalfPair(v.f); break;
        case OP_HALF_VECTOR2: p.doHalfVector2(v.f); break;
        case OP_HALF_VECTOR3: p.doHalfVector3(v.f); break;
        case OP_VECTOR2: p.doVector2(v.f); break;
        case OP_VECTOR3: p.doVector3(v.f); break;
        case OP_DOUBLE_AS_FLOAT: p.doDoubleAsFloat(&v.d); break;
        case OP_COLOR: p.doColor(&v.u); break;
        case OP_STRING: p.doUString(&v.s, v.param < 5 ? -1 : v.param * 3); break;
        case OP_POINTER2: p.doPointer2(&v.object); break;
        case OP_POINTER: p.doPointer(&v.object); break;
        case OP_RESOURCE: p.doResourcePointer2(&v.object); break;
        case OP_CLASS: p.doClassID(&v.record); break;
        case OP_ADDRESS: p.doNetAddress(&v.address); break;
        case OP_SEQUENCE:
            if (p.bWriting) {
                p.sequence = v.i;
                p.bMoreFragments = v.more;
            } else {
                p.sequence = -7;
                p.bMoreFragments = true;
            }
            p.doSequenceHeader();
            v.i = p.sequence;
            v.more = p.bMoreFragments;
            break;
        case OP_EXTRACT:
            if (p.bWriting) {
                p.doBytes(v.extracted.data(), static_cast<int32_t>(v.extracted.size()));
            } else {
                std::unique_ptr<Packet> part(p.extractPacket(v.param * 3));
                v.extracted.assign(part->buffer, part->buffer + part->bufferSize);
                // Reading the part stays inside it as well.
                int32_t scratch;
                while (part->remaining() > 0 && !part->hasError()) part->doInt(&scratch);
            }
            break;
        case OP_CRC:
            // A range inside the bytes (the value differs between passes).
            if (!p.bWriting) {
                const int32_t offset = std::min(v.param * 5, p.usedLength());
                p.crc32(offset, v.param % 2 ? -1 : std::min(v.param * 7, p.usedLength() - offset));
            }
            break;
        default: break;
    }
}

// Whether the values an operation read on a malformed packet are all zero.
inline bool readZero(const Value& v) {
    switch (v.op) {
        case OP_BYTES:
            for (int k = 0; k < v.param % 17; ++k)
                if (v.bytes[k]) return false;
            return true;
        case OP_INT: return v.i == 0;
        case OP_UINT:
        case OP_COLOR: return v.u == 0;
        case OP_BOOL: return !v.b;
        case OP_BIT: return (v.bits & (1u << (v.param % 8))) == 0;
        case OP_BITS: return (v.bits & bitMaskOf(v.param % 9)) == 0;
        case OP_HALF: return v.f[0] == 0.0f;
        case OP_HALF_PAIR: return v.f[0] == 0.0f && v.f[1] == 0.0f;
        case OP_HALF_VECTOR2:
        case OP_HALF_VECTOR3:
        case OP_VECTOR2:
        case OP_VECTOR3: return v.f[0] == 0.0f && v.f[1] == 0.0f && v.f[2] == 0.0f;
        case OP_HALF_DOUBLE:
        case OP_DOUBLE_AS_FLOAT: return v.d == 0.0;
        case OP_STRING: return v.s.empty();
        case OP_POINTER2:
        case OP_POINTER:
        case OP_RESOURCE: return v.object == nullptr;
        case OP_CLASS: return v.record == nullptr;
        case OP_ADDRESS: return v.address.getIP() == 0 && v.address.getPort() == 0;
        case OP_SEQUENCE: return v.i == 0 && !v.more;
        case OP_EXTRACT:
            for (uint8_t byte : v.extracted)
                if (byte) return false;
            return true;
        default: return true;
    }
}

// Bits a bit reader must leave as they were.
inline bool untouchedBitsKept(const Value& v) {
    uint8_t touched = 0;
    if (v.op == OP_BIT) touched = static_cast<uint8_t>(1u << (v.param % 8));
    if (v.op == OP_BITS) touched = bitMaskOf(v.param % 9);
    if (v.op != OP_BIT && v.op != OP_BITS) return true;
    return (v.bits & ~touched) == (BIT_SENTINEL & ~touched);
}

inline bool sameValue(const Value& a, const Value& b) {
    switch (a.op) {
        case OP_BYTES: return std::memcmp(a.bytes, b.bytes, static_cast<size_t>(a.param % 17)) == 0;
        case OP_INT: return a.i == b.i;
        case OP_UINT:
        case OP_COLOR: return a.u == b.u;
        case OP_BOOL: return a.b == b.b;
        case OP_BIT:
        case OP_BITS: return a.bits == b.bits;
        case OP_HALF:
        case OP_HALF_PAIR:
        case OP_HALF_VECTOR2:
        case OP_HALF_VECTOR3:
        case OP_VECTOR2:
        case OP_VECTOR3:
            return sameFloat(a.f[0], b.f[0]) && sameFloat(a.f[1], b.f[1]) && sameFloat(a.f[2], b.f[2]);
        case OP_HALF_DOUBLE:
        case OP_DOUBLE_AS_FLOAT: return sameDouble(a.d, b.d);
        case OP_STRING: return a.s == b.s;
        case OP_POINTER2:
        case OP_POINTER:
        case OP_RESOURCE: return a.object == b.object;
        case OP_CLASS: return a.record == b.record;
        case OP_ADDRESS: return a.address == b.address;
        case OP_SEQUENCE: return a.i == b.i && a.more == b.more;
        case OP_EXTRACT: return a.extracted == b.extracted;
        default: return true;
    }
}

// Whether the raw floats an operation read are finite (half floats always are).
inline bool finiteRead(const Value& v) {
    switch (v.op) {
        case OP_VECTOR2:
        case OP_VECTOR3: return std::isfinite(v.f[0]) && std::isfinite(v.f[1]) && std::isfinite(v.f[2]);
        case OP_DOUBLE_AS_FLOAT: return std::isfinite(v.d);
        default: return true;
    }
}

inline bool cursorInside(const Packet& p) {
    return p.cursor >= p.buffer && p.cursor <= p.buffer + p.length && p.remaining() >= 0;
}

// Splits the input into flags, script and packet bytes.
struct Input {
    int flags = 0;
    std::vector<uint8_t> script;
    const uint8_t* payload = nullptr;
    size_t payloadSize = 0;

    Input(const uint8_t* data, size_t size) {
        if (size == 0) return;
        flags = packetFlagsOf(data[0]);
        const size_t scriptLength = std::min<size_t>(data[0] >> FLAG_BITS, size - 1);
        script.assign(data + 1, data + 1 + scriptLength);
        payload = data + 1 + scriptLength;
        payloadSize = size - 1 - scriptLength;
    }

    Value opAt(int k) const {
        Value v;
        if (script.empty()) {
            v.op = k % OP_COUNT;
            v.param = (k / OP_COUNT) % 11;
        } else {
            const uint8_t b = script[static_cast<size_t>(k) % script.size()];
            v.op = b % OP_COUNT;
            v.param = b / OP_COUNT;
        }
        return v;
    }
};

// The fuzzers' own generator (not the program's).
inline uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Draws the values a writer might put into one operation.
inline void drawValue(Value& v, World& world, int flags, uint32_t& rng) {
    static const int32_t ints[] = {0, 1, 63, 64, 100, -1, -64, -65, INT32_MAX, INT32_MIN, 8191, -8192};
    static const float floats[] = {0.0f, -0.0f, 1.0f, -2.5f, 1e-9f, 3.1e-5f, 65536.0f, 130000.0f, -1e9f, 0.333f};
    static const wchar_t alphabet[] = L"abcXYZ09 \u00e9\u00df\u4e2d\u20ac\uffff";
    auto pick = [&](uint32_t n) { return nextRandom(rng) % n; };
    auto anyFloat = [&]() {
        return pick(2) ? floats[pick(10)] : (static_cast<float>(pick(2000001)) - 1000000.0f) / 64.0f;
    };
    for (uint8_t& byte : v.bytes) byte = static_cast<uint8_t>(pick(256));
    v.i = pick(2) ? ints[pick(12)] : static_cast<int32_t>(nextRandom(rng) << 8 ^ nextRandom(rng));
    v.u = pick(2) ? static_cast<uint32_t>(ints[pick(12)]) : nextRandom(rng);
    v.b = pick(2);
    v.bits = static_cast<uint8_t>(pick(256));
    for (float& f : v.f) f = anyFloat();
    v.d = anyFloat();
    const int maxLength = v.param < 5 ? 40 : v.param * 3;
    const int characters = static_cast<int>(pick(static_cast<uint32_t>(maxLength) + 1));
    v.s.clear();
    for (int k = 0; k < characters; ++k) v.s.push_back(alphabet[pick(sizeof alphabet / sizeof alphabet[0] - 1)]);
    const uint32_t which = pick(4);
    switch (v.op) {
        case OP_RESOURCE: v.object = which < 2 ? world.objects[which].get() : nullptr; break;
        case OP_POINTER:
            // A raw pointer in a local packet reads back only as an object alive
            // in the reading process; seeds are read in another world, so they
            // carry NULL there, and mutated bytes give strangers to refuse.
            if (flags & PACKET_LOCAL) {
                v.object = nullptr;
                break;
            }
            [[fallthrough]];
        default: v.object = which < 3 ? world.objects[which].get() : nullptr; break;
    }
    const std::vector<RuntimeClass*>& classes = RuntimeClassManager::getInstance()->classArray;
    v.record = classes.empty() ? nullptr : classes[pick(static_cast<uint32_t>(classes.size()))];
    v.address = NetAddress(nextRandom(rng) << 8 ^ nextRandom(rng), static_cast<uint16_t>(pick(65536)));
    v.more = pick(2);
    v.extracted.resize(static_cast<size_t>(v.param) * 3);
    for (uint8_t& byte : v.extracted) byte = static_cast<uint8_t>(pick(256));
}

// A well-formed input: the header byte, the script (at most 31 operations)
// and one pass of it written with drawn values.
inline std::vector<uint8_t> buildSeed(uint8_t flagBits, const std::vector<uint8_t>& script, uint32_t& rng) {
    World world;
    const size_t count = std::min<size_t>(script.size(), 31);
    std::vector<uint8_t> input(1 + count);
    input[0] = static_cast<uint8_t>((flagBits & 7) | count << FLAG_BITS);
    std::copy(script.begin(), script.begin() + static_cast<ptrdiff_t>(count), input.begin() + 1);
    const int flags = packetFlagsOf(flagBits);
    Packet packet(flags, 0);
    packet.pObjectResolver = &world.uids;
    for (size_t k = 0; k < count; ++k) {
        Value v;
        v.op = script[k] % OP_COUNT;
        v.param = script[k] / OP_COUNT;
        drawValue(v, world, flags, rng);
        runOp(packet, v);
    }
    input.insert(input.end(), packet.buffer, packet.cursor);
    return input;
}

// Reads the input; nullptr when every check held, else what failed. A
// malformed input is no failure: the reader must only stay safe on it.
inline const char* runPacketReader(const uint8_t* data, size_t size, bool* malformed = nullptr,
                                   std::wstring* reason = nullptr) {
    if (malformed) *malformed = false;
    if (size > (1u << 20)) return nullptr;
    World world;
    const Input input(data, size);
    if (size == 0) return nullptr;

    Packet packet(input.flags, static_cast<int32_t>(input.payloadSize));
    packet.pObjectResolver = &world.uids;
    packet.doBytes(const_cast<uint8_t*>(input.payload), static_cast<int32_t>(input.payloadSize));
    packet.rewindToRead();

    // 1. Read until the bytes are used up, the packet is malformed or the cap.
    std::vector<Value> read;
    bool dirty = false;  // something was read that cannot be written back
    for (int k = 0; k < MAX_OPS && packet.remaining() > 0 && !packet.hasError(); ++k) {
        Value v = input.opAt(k);
        runOp(packet, v);
        if (!cursorInside(packet)) return "cursor outside the readable bytes";
        if (!untouchedBitsKept(v)) return "a bit reader changed bits it does not own";
        if (packet.hasError()) {
            if (!packet.getErrorReason()) return "error without a reason";
            if (packet.remaining() != 0) return "malformed packet not at its end";
            if (!readZero(v)) return "a failing read did not yield zero";
        } else if (!finiteRead(v)) {
            return "a raw float read that is not finite";
        }
        if (v.op == OP_STRING && wideToUtf8(v.s).size() >= static_cast<size_t>(Packet::BUFFERSIZE)) dirty = true;
        read.push_back(std::move(v));
    }

    // 2. On a malformed packet every further read yields zero.
    if (packet.hasError()) {
        if (malformed) *malformed = true;
        if (reason) *reason = packet.getErrorReason();
        for (int op = 0; op < OP_COUNT; ++op) {
            Value v;
            v.op = op;
            v.param = 3;
            runOp(packet, v);
            if (!readZero(v)) return "a read after the error did not yield zero";
            if (!cursorInside(packet)) return "cursor outside the readable bytes after the error";
        }
        return nullptr;
    }
    if (dirty) return nullptr;
    // A checksum's bounds depend on the packet's size, which the round trip changes.
    std::erase_if(read, [](const Value& v) { return v.op == OP_CRC; });

    // 3. What was read, written again and read back, is the same.
    Packet again(input.flags, 0);
    again.pObjectResolver = &world.uids;
    for (Value v : read) runOp(again, v);
    again.rewindToRead();
    for (const Value& expected : read) {
        Value v;
        v.op = expected.op;
        v.param = expected.param;
        runOp(again, v);
        if (again.hasError()) return "the written values did not read back";
        if (!sameValue(expected, v)) return "a value changed in a round trip";
    }
    if (again.remaining() != 0) return "the round trip left bytes unread";
    return nullptr;
}

}  // namespace packetfuzz
