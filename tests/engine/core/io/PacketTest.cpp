/*
 * Pins down the wire format of Packet by writing values, comparing the exact bytes, and reading
 * those bytes back. A fixture supplies an engine, two objects with known UIDs, a named resource
 * and a resolver, and its helpers turn a written packet into bytes and bytes into a packet ready
 * for reading. The same do-methods serve both directions, chosen by bWriting, so reads have to
 * follow the order of the writes: the stream carries no type marks. The later tests feed in broken
 * input and expect a zero value, a reason, nothing remaining, and an error that holds for later
 * reads. The last ones cover buffer growth, packets made from other packets, and misuse that has
 * to end in a fatal assertion.
 */
#include "engine/core/io/Packet.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/object/OqaBase.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "platform/Crc32.h"
#include "platform/NetAddress.h"
#include "support/ExpectFatal.h"
#include "support/UidTable.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A bare engine with a resource manager, two objects with UIDs 5 and 300
// (the first also the resource "skin:hero") and the class array built.
class PacketTest : public testing::Test {
protected:
    // Declared first, so it is built before the objects and the resource manager and destroyed
    // after them.
    Oqa engine{Oqa::BareTag{}};
    ResourceManager resources;
    std::unique_ptr<OqaBase> hero = std::make_unique<OqaBase>();
    std::unique_ptr<OqaBase> crate = std::make_unique<OqaBase>();
    UidTable resolver;

    // The UIDs are set before the objects go to the resolver. They are chosen for their codes: 5
    // fits in one varint byte, 300 needs two. Only hero gets a resource name, so crate can stand
    // for an object without one. The class array is built here because classes travel by their
    // index in it unless the packet is persistent.
    PacketTest() {
        engine.pResourceManager = &resources;
        hero->objectUID = 5;
        crate->objectUID = 300;
        resources.addResource(L"skin:hero", hero.get());
        resolver.add(hero.get());
        resolver.add(crate.get());
        RuntimeClassManager::getInstance()->buildClassArray();
    }
    // The objects are destroyed while the engine still points at the resource manager. The pointer
    // is cleared afterwards, since the manager is a member and goes away once this body ends,
    // while the engine, declared earlier, lives a little longer.
    ~PacketTest() override {
        hero.reset();
        crate.reset();
        engine.pResourceManager = nullptr;
    }

    // Takes what lies between the start of the buffer and the cursor, so it tells what was written
    // only while the cursor stands at the end of the data. After a rewind it would give just the
    // bytes read so far.
    static Bytes written(const Packet& p) { return Bytes(p.buffer, p.cursor); }

    // A packet in reading mode over the bytes.
    std::unique_ptr<Packet> reader(const Bytes& bytes, int flags = 0) {
        // The bytes are first written into a buffer of exactly their size, then rewindToRead sets
        // the readable length to them. A read past the last byte is therefore past the buffer too.
        // The cast is needed because doBytes takes a pointer it can also fill when reading; here
        // it only copies from it.
        auto p = std::make_unique<Packet>(flags, static_cast<int32_t>(bytes.size()));
        p->doBytes(const_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        p->rewindToRead();
        p->pObjectResolver = &resolver;
        return p;
    }
};

// Each byte carries seven bits, lowest group first, with the top bit set when another byte
// follows. For 300 the low seven bits are 0x2C, sent as 0xAC, and 300 >> 7 leaves 2. A full 32-bit
// value takes four such bytes for 28 bits and a fifth for the last four, hence the closing 0x0F.
TEST_F(PacketTest, UnsignedVarintBytes) {
    struct Case {
        uint32_t value;
        Bytes bytes;
    } cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
        {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const Case& c : cases) {
        Packet p(0, 0);
        uint32_t v = c.value;
        p.doUInt(&v);
        EXPECT_EQ(written(p), c.bytes) << c.value;
        auto r = reader(c.bytes);
        // Starts at a value that is in none of the cases, so a read that leaves the variable alone
        // can't pass.
        uint32_t back = 1;
        r->doUInt(&back);
        EXPECT_EQ(back, c.value);
        EXPECT_FALSE(r->hasError());
        EXPECT_EQ(r->remaining(), 0);
    }
}

// The signed code is sign and magnitude. The first byte holds six bits of magnitude, the sign in
// 0x40 and the continuation in 0x80; later bytes hold seven bits each. For 100 the low six bits
// are 36, giving 0xA4, and 100 >> 6 is 1. The lengths change at 64, 8192, 1048576 and 134217728,
// which is why the cases sit on both sides of those. INT_MIN has magnitude 2^31, which has no
// positive int32_t, and ends in 0x10.
TEST_F(PacketTest, SignedVarintBytes) {
    struct Case {
        int32_t value;
        Bytes bytes;
    } cases[] = {
        {0, {0x00}},
        {63, {0x3F}},
        {64, {0x80, 0x01}},
        {100, {0xA4, 0x01}},
        {-1, {0x41}},
        {-64, {0xC0, 0x01}},
        {-63, {0x7F}},
        {8191, {0xBF, 0x7F}},
        {-8191, {0xFF, 0x7F}},
        {8192, {0x80, 0x80, 0x01}},
        {1048575, {0xBF, 0xFF, 0x7F}},
        {1048576, {0x80, 0x80, 0x80, 0x01}},
        {134217727, {0xBF, 0xFF, 0xFF, 0x7F}},
        {134217728, {0x80, 0x80, 0x80, 0x80, 0x01}},
        {-134217728, {0xC0, 0x80, 0x80, 0x80, 0x01}},
        {INT_MAX, {0xBF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {INT_MIN, {0xC0, 0x80, 0x80, 0x80, 0x10}},
    };
    for (const Case& c : cases) {
        // Without a buffer, with a little room (less than the longest code)
        // and with plenty: the same bytes, and the value stays.
        for (int32_t size : {0, 2, 4, 64}) {
            Packet p(0, size);
            int32_t v = c.value;
            p.doInt(&v);
            EXPECT_EQ(written(p), c.bytes) << c.value << " in a buffer of " << size;
            EXPECT_EQ(v, c.value);
            // The buffer keeps its size when the code fits and becomes 256 bytes when it does not.
            // 8192 takes three bytes: a buffer of 2 grows, one of 4 stays. INT_MIN takes five, so
            // 4 is too small for it. Writing has to look at the length of the code itself and not
            // at the longest possible one, or the buffer of 4 would grow for 8192 too.
            EXPECT_EQ(p.bufferSize, size == 64 || (size > 0 && static_cast<int32_t>(c.bytes.size()) <= size) ? size : 256)
                << c.value << " in a buffer of " << size;
        }
        auto r = reader(c.bytes);
        int32_t back = 1;
        r->doInt(&back);
        EXPECT_EQ(back, c.value);
        EXPECT_FALSE(r->hasError());
        EXPECT_EQ(r->remaining(), 0);
    }
}

TEST_F(PacketTest, SignedVarintsBackToBackAcrossTheBufferEnd) {
    // Seven bytes of room: 100 and INT_MIN fill them exactly (the second with
    // exactly its five bytes left), then -1 and 8192 grow the buffer.
    Packet p(0, 7);
    // The first two values take 2 + 5 = 7 bytes, so nothing may grow yet. The single byte of -1 is
    // what forces the new buffer, and the bytes already written have to move with it.
    for (int32_t v : {100, INT_MIN, -1, 8192}) p.doInt(&v);
    EXPECT_EQ(written(p), (Bytes{0xA4, 0x01, 0xC0, 0x80, 0x80, 0x80, 0x10, 0x41, 0x80, 0x80, 0x01}));
    EXPECT_EQ(p.bufferSize, 256);
    // A bit byte opened before the integers keeps its place and its bits.
    Packet q(0, 6);
    // The bit byte takes position 0, -63 one byte and 1048576 four, which fills the six bytes.
    // Writing 5 then moves the data to a new buffer. The second bool still has to reach bit 1 of
    // byte 0 in the new memory, giving 0x03; a pointer to the old bit byte would lose it.
    bool on = true;
    q.doBool(&on);
    for (int32_t v : {-63, 1048576, 5}) q.doInt(&v);
    q.doBool(&on);
    EXPECT_EQ(written(q), (Bytes{0x03, 0x7F, 0x80, 0x80, 0x80, 0x01, 0x05}));
}

// The code has a sign bit, five exponent bits and ten mantissa bits. Unlike IEEE half floats,
// exponents 0 and 31 are ordinary ones. So 0x0010 is 2^-15 * (1 + 16/1024), the smallest size sent
// besides zero, and 0x7FEF is 2^16 * (1 + 1007/1024) = 129984, the largest. Values outside are
// clamped to these with their sign kept, and zero of either sign becomes 0x0000.
TEST_F(PacketTest, HalfFloatBytesAndClamps) {
    struct Case {
        float written;
        uint16_t code;
        float read;
    } cases[] = {
        {1.0f, 0x3C00, 1.0f},
        {2.5f, 0x4100, 2.5f},
        {0.0f, 0x0000, 0.0f},
        {-0.0f, 0x0000, 0.0f},                          // negative zero arrives as +0
        {1e-9f, 0x0010, 3.0994415283203125e-05f},       // tiny: the lower clamp
        {-1e-9f, 0x8010, -3.0994415283203125e-05f},     // negative tiny
        {130000.0f, 0x7FEF, 129984.0f},                 // the upper clamp
        {1e9f, 0x7FEF, 129984.0f},                      // huge
        {-1e9f, 0xFFEF, -129984.0f},                    // negative huge
        {65536.0f, 0x7C00, 65536.0f},                   // exponent 31 is an ordinary number
        {1.0009765625f + 0.0009f, 0x3C01, 1.0009765625f},  // truncated, not rounded
    };
    for (const Case& c : cases) {
        Packet p(0, 0);
        float v = c.written;
        p.doHalf(&v);
        // The code goes out low byte first: 0x3C00 is the bytes 00 3C.
        EXPECT_EQ(written(p), (Bytes{static_cast<uint8_t>(c.code), static_cast<uint8_t>(c.code >> 8)}))
            << c.written;
        auto r = reader(written(p));
        float back = 7;
        r->doHalf(&back);
        EXPECT_EQ(back, c.read) << c.written;
        // Comparing with == can't tell -0.0 from 0.0, so the sign of a zero is looked at
        // separately.
        EXPECT_FALSE(std::signbit(back) && back == 0.0f);
        EXPECT_FALSE(r->hasError());
    }
}

// The writer's variable takes the value the readers decode, in every
// half-float operation.
TEST_F(PacketTest, HalfFloatWriterHoldsWhatReadersGet) {
    // Held values come from cutting the mantissa to ten bits. 1234.567 is 1024 + 210.567, and at
    // this size one step is 1, so 210 (0xD2) is kept and the value becomes 1234. For -42.4242 one
    // step is 1/32, and 333 steps above 32 give 42.40625.
    struct Case {
        const char* name;
        float written;
        uint16_t code;
        float held;
    } cases[] = {
        {"0.1", 0.1f, 0x2E66, 0.0999755859375f},
        {"1234.567", 1234.567f, 0x64D2, 1234.0f},
        {"negative", -42.4242f, 0xD14D, -42.40625f},
        {"subnormal", 1e-40f, 0x0010, 3.0994415283203125e-05f},
        {"above the clamp", 1e6f, 0x7FEF, 129984.0f},
    };
    struct Op {
        const char* name;
        int count;  // halves written
        std::function<void(Packet&, float*)> run;
    } ops[] = {
        {"doHalf", 1, [](Packet& p, float* v) { p.doHalf(v); }},
        {"doHalfDouble", 1,
         [](Packet& p, float* v) {
             // The same function serves both directions. Writing starts from the caller's float,
             // reading from 7 so that a missing store shows. The result goes back into the float
             // so the loop below can compare all the operations in one way.
             double d = p.bWriting ? static_cast<double>(*v) : 7.0;
             p.doHalfDouble(&d);
             *v = static_cast<float>(d);
             // The double holds a float value exactly.
             EXPECT_EQ(d, static_cast<double>(*v));
         }},
        {"doHalfPair", 2, [](Packet& p, float* v) { p.doHalfPair(v); }},
        {"doHalfVector2", 2, [](Packet& p, float* v) { p.doHalfVector2(v); }},
        {"doHalfVector3", 3, [](Packet& p, float* v) { p.doHalfVector3(v); }},
    };
    for (const Case& c : cases) {
        // Every operation meets every value with all its components alike, so the expected bytes
        // are the same code repeated. doHalfVector2 is counted as two: its third component does
        // not travel.
        for (const Op& op : ops) {
            SCOPED_TRACE(testing::Message() << c.name << " " << op.name);
            float mine[3] = {c.written, c.written, c.written};
            Packet p(0, 0);
            op.run(p, mine);
            Bytes expected;
            for (int k = 0; k < op.count; ++k) {
                expected.push_back(static_cast<uint8_t>(c.code));
                expected.push_back(static_cast<uint8_t>(c.code >> 8));
            }
            EXPECT_EQ(written(p), expected);

            auto r = reader(written(p));
            float theirs[3] = {7, 7, 7};
            op.run(*r, theirs);
            EXPECT_FALSE(r->hasError());
            // The writer's array and the reader's have to agree exactly. Otherwise a peer that
            // goes on computing with its unrounded value would drift from those that received the
            // packet.
            for (int k = 0; k < op.count; ++k) {
                EXPECT_EQ(mine[k], c.held) << k;
                EXPECT_EQ(theirs[k], c.held) << k;
            }
        }
    }
}

// A writer that keeps its values (a recording of a peer's own world) writes
// the same bytes and leaves its variables, z and doubles included, as they were.
TEST_F(PacketTest, AWriterThatKeepsItsValuesWritesTheSameBytes) {
    struct Op {
        const char* name;
        std::function<void(Packet&, float*, double*)> run;
    } ops[] = {
        {"doHalf", [](Packet& p, float* v, double*) { p.doHalf(v); }},
        {"doHalfDouble", [](Packet& p, float*, double* d) { p.doHalfDouble(d); }},
        {"doHalfPair", [](Packet& p, float* v, double*) { p.doHalfPair(v); }},
        {"doHalfVector2", [](Packet& p, float* v, double*) { p.doHalfVector2(v); }},
        {"doHalfVector3", [](Packet& p, float* v, double*) { p.doHalfVector3(v); }},
        {"doDoubleAsFloat", [](Packet& p, float*, double* d) { p.doDoubleAsFloat(d); }},
    };
    // Each operation runs twice from the same start values, once on a plain packet and once on a
    // keeping one. The arrays are local to the loop, because the plain run changes its own and the
    // next operation needs fresh ones.
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        float rounded[3] = {1234.567f, -42.4242f, 0.1f};
        double roundedDouble = 0.1;
        Packet plain(0, 0);
        op.run(plain, rounded, &roundedDouble);

        float kept[3] = {1234.567f, -42.4242f, 0.1f};
        double keptDouble = 0.1;
        Packet keeping(0, 0);
        // Has to be set before the operation runs, as the values are kept or replaced while they
        // are written.
        keeping.bWriterKeepsValues = true;
        op.run(keeping, kept, &keptDouble);
        EXPECT_EQ(written(keeping), written(plain));
        // None of these values survives the codes unchanged: 1234.567f would become 1234, and 0.1
        // would change even as a float. So equality here shows that the writer did not store its
        // converted value. The third float also catches doHalfVector2 clearing z.
        EXPECT_EQ(kept[0], 1234.567f);
        EXPECT_EQ(kept[1], -42.4242f);
        EXPECT_EQ(kept[2], 0.1f);
        EXPECT_EQ(keptDouble, 0.1);
    }
    // The plain writer holds what its readers get.
    float held[3] = {1234.567f, -42.4242f, 0.1f};
    Packet plain(0, 0);
    plain.doHalfVector2(held);
    EXPECT_EQ(held[0], 1234.0f);
    EXPECT_EQ(held[1], -42.40625f);
    EXPECT_EQ(held[2], 0.0f);
}

// A raw float or a float-sized double that is not finite is a malformed
// packet; every finite pattern, -0.0 included, reads back bit for bit.
TEST_F(PacketTest, RawFloatsThatAreNotFiniteAreMalformed) {
    // A float is not finite when all eight exponent bits are set, whatever its sign and mantissa.
    // The largest finite one, 0x7F7FFFFF, is a single step below +inf, so the two together fix
    // where the line is drawn.
    struct Value {
        const char* name;
        Bytes bytes;  // little-endian float
        bool bFinite;
    } values[] = {
        {"NaN", {0x00, 0x00, 0xC0, 0x7F}, false},
        {"signalling NaN", {0x01, 0x00, 0x80, 0x7F}, false},
        {"+inf", {0x00, 0x00, 0x80, 0x7F}, false},
        {"-inf", {0x00, 0x00, 0x80, 0xFF}, false},
        {"largest finite", {0xFF, 0xFF, 0x7F, 0x7F}, true},
        {"-0.0", {0x00, 0x00, 0x00, 0x80}, true},
    };
    const Bytes one = {0x00, 0x00, 0x80, 0x3F};
    // Each reader takes the value as its last float, after 1.0 where it has
    // more; it tells the floats it read.
    struct Reader {
        const char* name;
        // Also the index of the tested value in what read returns: doVector2 has one 1.0 ahead of
        // it and so finds it at index 1. doVector2 returns z as well, which has no bytes on the
        // wire.
        int before;
        std::function<std::vector<float>(Packet&)> read;
    } readers[] = {
        {"doFloat", 0, [](Packet& p) { float f = 7; p.doFloat(&f); return std::vector<float>{f}; }},
        {"doVector2", 1,
         [](Packet& p) {
             float v[3] = {7, 7, 7};
             p.doVector2(v);
             return std::vector<float>{v[0], v[1], v[2]};
         }},
        {"doVector3", 2,
         [](Packet& p) {
             float v[3] = {7, 7, 7};
             p.doVector3(v);
             return std::vector<float>{v[0], v[1], v[2]};
         }},
        {"doDoubleAsFloat", 0,
         [](Packet& p) {
             double d = 7;
             p.doDoubleAsFloat(&d);
             return std::vector<float>{static_cast<float>(d)};
         }},
    };
    for (const Reader& rd : readers) {
        for (const Value& v : values) {
            SCOPED_TRACE(testing::Message() << rd.name << " " << v.name);
            Bytes bytes;
            for (int k = 0; k < rd.before; ++k) bytes.insert(bytes.end(), one.begin(), one.end());
            bytes.insert(bytes.end(), v.bytes.begin(), v.bytes.end());
            auto p = reader(bytes);
            const std::vector<float> got = rd.read(*p);
            EXPECT_EQ(p->hasError(), !v.bFinite);
            EXPECT_EQ(p->remaining(), 0);
            if (!v.bFinite) {
                EXPECT_STREQ(p->getErrorReason(), L"float not finite");
                // One bad component clears the whole vector, including the 1.0 values that were
                // read correctly before it. A caller never sees a half-filled vector.
                for (float f : got) EXPECT_EQ(f, 0.0f);
                continue;
            }
            for (int k = 0; k < rd.before; ++k) EXPECT_EQ(got[static_cast<size_t>(k)], 1.0f);
            uint32_t bits;
            // The bits are compared and not the values, because -0.0 == 0.0 would hide a lost
            // sign.
            std::memcpy(&bits, &got[static_cast<size_t>(rd.before)], 4);
            EXPECT_EQ(Bytes({static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                             static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)}),
                      v.bytes);
        }
    }
}

// The first bool reserves a whole byte at the cursor, and later bools fill its free bits even when
// other data was written in between. Here byte 0 collects true, false, true from bit 0 up, which
// is 0x05, and the integer 5 sits behind it in byte 1. The reader has to make the same calls in
// the same order to find the bits.
TEST_F(PacketTest, BitByteStandsWhereItWasOpened) {
    Packet p(0, 0);
    bool a = true, b = false, c = true;
    int32_t five = 5;
    p.doBool(&a);
    p.doInt(&five);
    p.doBool(&b);
    p.doBool(&c);
    EXPECT_EQ(written(p), (Bytes{0x05, 0x05}));

    p.rewindToRead();
    // Each variable starts as the opposite of what should arrive, so a bool that is not stored
    // shows up.
    bool ra = false, rb = true, rc = false;
    int32_t r5 = 0;
    p.doBool(&ra);
    p.doInt(&r5);
    p.doBool(&rb);
    p.doBool(&rc);
    EXPECT_TRUE(ra);
    EXPECT_EQ(r5, 5);
    EXPECT_FALSE(rb);
    EXPECT_TRUE(rc);
    EXPECT_EQ(p.remaining(), 0);
    EXPECT_FALSE(p.hasError());
}

// Bits fill a byte from the lowest up. The first eight set bits 0, 3, 4 and 6, which is 1 + 8 + 16
// + 64 = 0x59. The ninth finds the byte full and opens another at the cursor.
TEST_F(PacketTest, NineBoolsTakeTwoBytes) {
    const bool pattern[9] = {true, false, false, true, true, false, true, false, true};
    Packet p(0, 0);
    for (bool v : pattern) p.doBool(&v);
    EXPECT_EQ(written(p), (Bytes{0x59, 0x01}));

    // A bool after rewinding opens a new bit byte at the start.
    p.rewindToRead();
    for (bool expected : pattern) {
        bool v = !expected;
        p.doBool(&v);
        EXPECT_EQ(v, expected);
    }
    EXPECT_EQ(p.remaining(), 0);
}

TEST_F(PacketTest, BitAndBitsChangeOnlyTheirBits) {
    Packet p(0, 0);
    // doBit sends bit 3 of the source, a one, as the first bit of the bit byte. doBits then sends
    // the low four bits, 1010, shifted up by one place: 0x01 | 0x14 = 0x15.
    uint8_t source = 0x0A;  // bits 1 and 3
    p.doBit(&source, 3);
    p.doBits(&source, 4);
    EXPECT_EQ(written(p), (Bytes{0x01 | 0x0A << 1}));

    p.rewindToRead();
    // The targets start with other bits set to show that they stay. Setting bit 3 turns 0xF0 into
    // 0xF8, and replacing the low four bits of 0xF5 by 1010 gives 0xFA: bits outside the ones read
    // are kept, and bits inside are cleared as well as set.
    uint8_t bit = 0xF0;
    uint8_t bits = 0xF5;
    p.doBit(&bit, 3);
    p.doBits(&bits, 4);
    EXPECT_EQ(bit, 0xF8);
    EXPECT_EQ(bits, 0xFA);
}

// A string is an unsigned varint with its number of UTF-8 bytes, then those bytes each XORed with
// 0xAA. The count is of bytes, not characters: one U+20AC counts 3. The letter a, 0x61, goes out
// as 0xCB. The longest text allowed is 1023 bytes, whose count 0xFF 0x07 is 127 + (7 << 7).
TEST_F(PacketTest, StringBytes) {
    const std::wstring longest(1023, L'x');
    Bytes longestBytes = {0xFF, 0x07};
    longestBytes.insert(longestBytes.end(), 1023, 0xD2);
    struct Case {
        const char* name;
        std::wstring text;
        Bytes bytes;
        std::wstring read;
    } cases[] = {
        {"empty", L"", {0x00}, L""},
        {"ascii", L"abc", {0x03, 0xCB, 0xC8, 0xC9}, L"abc"},
        {"two-byte character", L"\u00e9", {0x02, 0x69, 0x03}, L"\u00e9"},
        {"three-byte character", L"\u20ac", {0x03, 0x48, 0x28, 0x06}, L"\u20ac"},
        // Three 3-byte characters: nine bytes and the count.
        {"three three-byte characters", L"\u4e2d\u6587\u20ac",
         {0x09, 0x4E, 0x12, 0x07, 0x4C, 0x3C, 0x2D, 0x48, 0x28, 0x06}, L"\u4e2d\u6587\u20ac"},
        // Nothing above U+FFFF travels: it is written as U+FFFD.
        {"above U+FFFF", L"\U0001F600", {0x03, 0x45, 0x15, 0x17}, L"\ufffd"},
        {"1023 bytes", longest, longestBytes, longest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Packet p(0, 0);
        std::wstring v = c.text;
        p.doUString(&v);
        EXPECT_EQ(written(p), c.bytes);
        auto r = reader(c.bytes);
        std::wstring back = L"?";
        r->doUString(&back);
        EXPECT_EQ(back, c.read);
        EXPECT_FALSE(r->hasError());
        EXPECT_EQ(r->remaining(), 0);
    }
}

// Wire bytes are given unmasked here and masked on the way in. A zero byte
// or a sequence decoding to 0 ends the text; a sequence cut short by that end
// is dropped; any other byte that starts no one-, two- or three-byte sequence
// is one U+FFFD. Continuation bytes are not checked.
TEST_F(PacketTest, BadUtf8SequencesDecodeAsBefore) {
    // The expected texts follow from decoding by the lead byte alone. 0xC1 announces two bytes, so
    // it takes the next byte whatever it is: (1 << 6) | ('A' & 0x3F) is 0x41, and the A is used
    // up. 0xF0 starts no known sequence and becomes one U+FFFD, and so does each stray byte after
    // it, which makes four.
    struct Case {
        const char* name;
        Bytes utf8;
        std::wstring text;
    } cases[] = {
        {"stray continuation byte", {'a', 0x80, 'b'}, L"a\ufffdb"},
        {"lead byte 0xFF", {0xFF, 'a'}, L"\ufffda"},
        {"four-byte sequence", {0xF0, 0x9F, 0x98, 0x80}, L"\ufffd\ufffd\ufffd\ufffd"},
        {"two-byte lead at the end", {'a', 0xC3}, L"a"},
        {"three-byte lead cut at the end", {'a', 0xE4, 0xB8}, L"a"},
        {"lead cut by a zero byte", {'a', 0xC3, 0x00, 'b'}, L"a"},
        {"zero byte ends the text", {'a', 0x00, 'b'}, L"a"},
        {"overlong zero ends the text", {'a', 0xC0, 0x80, 'b'}, L"a"},
        {"three-byte overlong zero", {'a', 0xE0, 0x80, 0x80, 'b'}, L"a"},
        {"continuation not checked", {0xC1, 'A', 'b'}, L"Ab"},
        {"overlong slash", {0xC0, 0xAF}, L"/"},
        {"surrogate code point", {0xED, 0xA0, 0x80}, L"\xd800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One byte is enough for the count, as every sequence here is shorter than 128 bytes.
        Bytes wire = {static_cast<uint8_t>(c.utf8.size())};
        for (uint8_t b : c.utf8) wire.push_back(b ^ 0xAA);
        wire.push_back(0x05);
        auto r = reader(wire);
        std::wstring back = L"?";
        r->doUString(&back);
        EXPECT_EQ(back, c.text);
        EXPECT_FALSE(r->hasError());
        // The string takes all its bytes, whatever it decoded to.
        int32_t after = 0;
        // Reading the 5 placed behind the string shows that the cursor moved by the count and not
        // by what was decoded. Texts that end early at a zero byte would otherwise leave their
        // rest to be taken for the next value.
        r->doInt(&after);
        EXPECT_EQ(after, 5);
    }
}

// A writer that makes too long a string is a program error and stops at an assertion, while a
// reader that meets one only marks the packet malformed. The limit is on encoded bytes, so 342
// characters can already be too many.
TEST_F(PacketTest, WritingTooLongAStringIsFatal) {
    std::wstring tooLong(1024, L'x');
    // 342 three-byte characters: 1026 bytes.
    std::wstring tooLongWide(342, L'\u20ac');
    Packet p(0, 0);
    EXPECT_FATAL(p.doUString(&tooLong), regexLiteral("Statement: length<BUFFERSIZE"));
    EXPECT_FATAL(p.doUString(&tooLongWide), regexLiteral("Statement: length<BUFFERSIZE"));
    // The maximum length is checked on reading only.
    std::wstring five = L"abcde";
    p.doUString(&five, 3);
    // One count byte and five characters. Nothing of the two refused strings is in the packet.
    EXPECT_EQ(p.usedLength(), 6);
}

// For an object the zero stands in place of the UID, for a resource it is the count of an empty
// name. Reading either gives NULL without an error, unlike a UID or a name nobody knows. The
// return value of doPointer2 is false here as well, so callers have to ask hasError to tell the
// two apart.
TEST_F(PacketTest, NullReferencesAreOneZeroByte) {
    Packet p(0, 0);
    OqaBase* none = nullptr;
    EXPECT_FALSE(p.doPointer2(&none));
    EXPECT_EQ(written(p), (Bytes{0x00}));
    p.doResourcePointer2(&none);
    EXPECT_EQ(written(p), (Bytes{0x00, 0x00}));

    p.rewindToRead();
    // Both start at a live object, so the test sees them being cleared.
    OqaBase* a = hero.get();
    OqaBase* b = hero.get();
    EXPECT_FALSE(p.doPointer2(&a));
    p.doResourcePointer2(&b);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_FALSE(p.hasError());
}

// Multi-byte numbers outside the varints go low byte first, as in the address: 0x1234 becomes 34
// 12. The sequence header is the unsigned varint of 300 and then a bit byte with the fragment
// flag. The resource name is sent as a string, count 9 and masked characters.
TEST_F(PacketTest, FixedLayouts) {
    struct Case {
        const char* name;
        int flags;
        std::function<void(Packet&)> write;
        Bytes bytes;
    } cases[] = {
        {"colour 0xAARRGGBB travels R G B A", 0,
         [](Packet& p) {
             uint32_t color = 0x11223344;
             p.doColor(&color);
         },
         {0x22, 0x33, 0x44, 0x11}},
        {"address: IP and port in host order", 0,
         [](Packet& p) {
             NetAddress a(0xC0A80114u, 0x1234);
             p.doNetAddress(&a);
         },
         {0x14, 0x01, 0xA8, 0xC0, 0x34, 0x12}},
        {"sequence header", 0,
         [](Packet& p) {
             p.sequence = 300;
             p.bMoreFragments = true;
             p.doSequenceHeader();
         },
         {0xAC, 0x02, 0x01}},
        {"object by UID", 0,
         [this](Packet& p) {
             OqaBase* object = crate.get();
             p.doPointer2(&object);
         },
         {0xAC, 0x02}},
        {"resource by name", 0,
         [this](Packet& p) {
             OqaBase* skin = hero.get();
             p.doResourcePointer2(&skin);
         },
         {0x09, 0xD9, 0xC1, 0xC3, 0xC4, 0x90, 0xC2, 0xCF, 0xD8, 0xC5}},
        {"class by ID when persistent", PACKET_PERSISTENT,
         [](Packet& p) {
             RuntimeClass* record = &OqaBase::classRecord;
             p.doClassID(&record);
         },
         {static_cast<uint8_t>(OqaBase::classRecord.classID), static_cast<uint8_t>(OqaBase::classRecord.classID >> 8),
          static_cast<uint8_t>(OqaBase::classRecord.classID >> 16),
          static_cast<uint8_t>(OqaBase::classRecord.classID >> 24)}},
        {"class by index", 0,
         [](Packet& p) {
             RuntimeClass* record = &OqaBase::classRecord;
             p.doClassID(&record);
         },
         {}},  // filled below
    };
    // The index depends on which classes are registered, so the expected bytes are made at run
    // time by doUInt, whose own format another test fixes.
    uint32_t index = static_cast<uint32_t>(OqaBase::classRecord.index);
    Packet indexPacket(0, 0);
    indexPacket.doUInt(&index);
    // The position is fixed: the case to be filled has to stay the seventh in the table.
    cases[6].bytes = written(indexPacket);
    ASSERT_GE(OqaBase::classRecord.index, 0);

    for (const Case& c : cases) {
        Packet p(c.flags, 0);
        c.write(p);
        EXPECT_EQ(written(p), c.bytes) << c.name;
    }
}

// Writes one value of each kind into a single packet and reads them back in the same order, under
// four flag settings. The flags change how classes and pointers travel, but what arrives has to be
// the same. Running all kinds in one stream also shows that each read takes exactly the bytes its
// write made, since one byte too many would upset everything behind it.
TEST_F(PacketTest, EveryTypeRoundTrips) {
    for (int flags : {0, int{PACKET_NETWORK}, int{PACKET_PERSISTENT}, int{PACKET_LOCAL}}) {
        SCOPED_TRACE(flags);
        uint8_t raw[5] = {1, 2, 0, 255, 128};
        int32_t i = -123456;
        uint32_t u = 2000000000u;
        int32_t signedU = -2;
        bool t = true, f = false;
        uint8_t bitSource = 0x5A;
        float half = -12.5f;
        double halfDouble = 0.1;
        float pair[2] = {0.5f, -1024.0f};
        float hv2[3] = {3.0f, -4.0f, 9.0f};
        float hv3[3] = {0.125f, 100.0f, -7.75f};
        float v2[3] = {1.1f, -2.2f, 3.3f};
        float v3[3] = {1e-20f, 3.4e38f, -0.0f};
        double asFloat = 1.0 / 3.0;
        uint32_t color = 0x80FF4020;
        // Eight characters but 13 bytes in UTF-8. It is read below with a maximum of 8, so that
        // maximum counts characters, not encoded bytes.
        std::wstring text = L"H\u00e9llo \u4e16\u754c";
        OqaBase* object = crate.get();
        OqaBase* raw2 = hero.get();
        OqaBase* skin = hero.get();
        RuntimeClass* record = &OqaBase::classRecord;
        NetAddress address(0x7F000001u, 23016);

        Packet p(flags, 0);
        p.pObjectResolver = &resolver;
        p.doBytes(raw, 5);
        p.doInt(&i);
        p.doUInt(&u);
        p.doUInt(&signedU);
        // The two bools and the seven bits after them make nine bits, one more than a bit byte
        // holds.
        p.doBool(&t);
        p.doBool(&f);
        p.doBits(&bitSource, 7);
        p.doHalf(&half);
        p.doHalfDouble(&halfDouble);
        p.doHalfPair(pair);
        p.doHalfVector2(hv2);
        p.doHalfVector3(hv3);
        p.doVector2(v2);
        p.doVector3(v3);
        p.doDoubleAsFloat(&asFloat);
        p.doColor(&color);
        p.doUString(&text, 8);
        p.doPointer2(&object);
        p.doPointer(&raw2);
        p.doResourcePointer2(&skin);
        p.doClassID(&record);
        p.doNetAddress(&address);
        p.sequence = 77;
        p.bMoreFragments = true;
        p.doSequenceHeader();

        // The writer's own variables: converted or cleared where the encoding says so.
        EXPECT_EQ(halfDouble, 0.0999755859375);
        EXPECT_EQ(asFloat, static_cast<double>(1.0f / 3.0f));
        EXPECT_EQ(hv2[2], 0.0f);
        EXPECT_EQ(v2[2], 0.0f);

        p.rewindToRead();
        // The header fields belong to the packet itself, so they are reset here; otherwise the
        // values left by the writer would pass for values read.
        p.sequence = -1;
        p.bMoreFragments = false;
        uint8_t rraw[5] = {};
        int32_t ri = 0, rSignedU = 0;
        uint32_t ru = 0, rcolor = 0;
        bool rt = false, rf = true;
        uint8_t rbits = 0;
        // The third components of the two-component vectors start at 9, because reading has to set
        // them to 0 although they have no bytes.
        float rhalf = 0, rpair[2] = {}, rhv2[3] = {9, 9, 9}, rhv3[3] = {}, rv2[3] = {9, 9, 9}, rv3[3] = {};
        double rhalfDouble = 0, rasFloat = 0;
        std::wstring rtext;
        OqaBase *robject = nullptr, *rraw2 = nullptr, *rskin = nullptr;
        RuntimeClass* rrecord = nullptr;
        NetAddress raddress;
        p.doBytes(rraw, 5);
        p.doInt(&ri);
        p.doUInt(&ru);
        p.doUInt(&rSignedU);
        p.doBool(&rt);
        p.doBool(&rf);
        p.doBits(&rbits, 7);
        p.doHalf(&rhalf);
        p.doHalfDouble(&rhalfDouble);
        p.doHalfPair(rpair);
        p.doHalfVector2(rhv2);
        p.doHalfVector3(rhv3);
        p.doVector2(rv2);
        p.doVector3(rv3);
        p.doDoubleAsFloat(&rasFloat);
        p.doColor(&rcolor);
        p.doUString(&rtext, 8);
        p.doPointer2(&robject);
        p.doPointer(&rraw2);
        p.doResourcePointer2(&rskin);
        p.doClassID(&rrecord);
        p.doNetAddress(&raddress);
        p.doSequenceHeader();

        EXPECT_FALSE(p.hasError()) << (p.getErrorReason() ? p.getErrorReason() : L"");
        EXPECT_EQ(p.remaining(), 0);
        EXPECT_EQ(std::memcmp(rraw, raw, 5), 0);
        EXPECT_EQ(ri, i);
        EXPECT_EQ(ru, u);
        EXPECT_EQ(rSignedU, signedU);
        EXPECT_TRUE(rt);
        EXPECT_FALSE(rf);
        EXPECT_EQ(rbits, 0x5A);
        EXPECT_EQ(rhalf, -12.5f);
        EXPECT_EQ(rhalfDouble, 0.0999755859375);
        EXPECT_EQ(rpair[0], 0.5f);
        EXPECT_EQ(rpair[1], -1024.0f);
        EXPECT_EQ(rhv2[0], 3.0f);
        EXPECT_EQ(rhv2[1], -4.0f);
        EXPECT_EQ(rhv2[2], 0.0f);
        EXPECT_EQ(rhv3[0], 0.125f);
        EXPECT_EQ(rhv3[1], 100.0f);
        EXPECT_EQ(rhv3[2], -7.75f);
        EXPECT_EQ(rv2[0], 1.1f);
        EXPECT_EQ(rv2[1], -2.2f);
        EXPECT_EQ(rv2[2], 0.0f);
        // Compared as memory, since == would accept 0.0 for the -0.0 in the last component.
        EXPECT_EQ(std::memcmp(rv3, v3, sizeof v3), 0);
        // Equal only because writing rounded asFloat to float precision first; 1.0 / 3.0 itself
        // would not match.
        EXPECT_EQ(rasFloat, asFloat);
        EXPECT_EQ(rcolor, color);
        EXPECT_EQ(rtext, text);
        EXPECT_EQ(robject, crate.get());
        EXPECT_EQ(rraw2, hero.get());
        EXPECT_EQ(rskin, hero.get());
        EXPECT_EQ(rrecord, &OqaBase::classRecord);
        EXPECT_EQ(raddress, address);
        EXPECT_EQ(p.sequence, 77);
        EXPECT_TRUE(p.bMoreFragments);
    }
}

// A pointer takes 8 bytes as an address and 2 as the varint of UID 300, so the length tells which
// form was used. The address form needs PACKET_LOCAL, and bNoRawPointers switches it off even
// there.
TEST_F(PacketTest, RawPointersTravelOnlyInLocalPackets) {
    struct Case {
        int flags;
        bool bNoRawPointers;
        int32_t bytes;
    } cases[] = {
        {PACKET_LOCAL, false, 8},
        {PACKET_LOCAL, true, 2},  // UID 300
        {PACKET_NETWORK, false, 2},
    };
    for (const Case& c : cases) {
        Packet p(c.flags, 0);
        p.bNoRawPointers = c.bNoRawPointers;
        OqaBase* object = crate.get();
        EXPECT_TRUE(p.doPointer(&object));
        EXPECT_EQ(p.usedLength(), c.bytes) << c.flags << c.bNoRawPointers;
    }
}

// A raw pointer read back names only an object alive in this process.
TEST_F(PacketTest, RawPointersReadBackOnlyAsLiveObjects) {
    Packet p(PACKET_LOCAL, 0);
    OqaBase* object = crate.get();
    p.doPointer(&object);
    Bytes alive = written(p);
    Bytes stranger = alive;
    // Flips one bit in the first byte of the address. The other bytes stay, so what is refused is
    // a nearby address and not an obviously wild one.
    stranger[0] ^= 0x40;  // an address no object has

    auto good = reader(alive, PACKET_LOCAL);
    OqaBase* read = nullptr;
    EXPECT_TRUE(good->doPointer(&read));
    EXPECT_EQ(read, crate.get());
    EXPECT_FALSE(good->hasError());

    auto bad = reader(stranger, PACKET_LOCAL);
    // Set to a live object first, to show that a refused address leaves NULL and not the old
    // pointer.
    read = crate.get();
    EXPECT_FALSE(bad->doPointer(&read));
    EXPECT_EQ(read, nullptr);
    EXPECT_TRUE(bad->hasError());
}

// Every malformed input marks the packet, yields zero, and every later read
// yields zero as well.
TEST_F(PacketTest, MalformedInputYieldsZeroAndStickyError) {
    // The size of the array is the first index that names no class, so this also catches a bound
    // that is off by one.
    const uint32_t unknownIndex = static_cast<uint32_t>(RuntimeClassManager::getInstance()->classArray.size());
    // The case with an unregistered ID is only worth something while no class has this one.
    ASSERT_EQ(RuntimeClassManager::getInstance()->findClass(0xDEADBEEF), nullptr);
    Packet indexPacket(0, 0);
    uint32_t index = unknownIndex;
    indexPacket.doUInt(&index);
    Bytes unknownIndexBytes = written(indexPacket);
    // A valid byte is left behind the bad index. The later reads of the test have to give zero
    // despite it.
    unknownIndexBytes.push_back(0x05);

    struct Case {
        const char* name;
        int flags;
        Bytes bytes;
        // Reads and tells whether the values are zero.
        std::function<bool(Packet&)> readIsZero;
        const wchar_t* reason;
    };
    auto readInt = [](Packet& p) { int32_t v = 9; p.doInt(&v); return v == 0; };
    auto readUInt = [](Packet& p) { uint32_t v = 9; p.doUInt(&v); return v == 0; };
    auto readHalf = [](Packet& p) { float v = 9; p.doHalf(&v); return v == 0.0f; };
    auto readString = [](Packet& p) { std::wstring s = L"x"; p.doUString(&s); return s.empty(); };
    auto readString3 = [](Packet& p) { std::wstring s = L"x"; p.doUString(&s, 3); return s.empty(); };
    auto readClass = [](Packet& p) {
        RuntimeClass* r = &OqaBase::classRecord;
        p.doClassID(&r);
        return r == nullptr;
    };
    auto readObject = [](Packet& p) {
        // Any pointer but NULL will do: it is compared and overwritten, never followed.
        OqaBase* o = reinterpret_cast<OqaBase*>(uintptr_t{16});
        return !p.doPointer2(&o) && o == nullptr;
    };
    auto readResource = [](Packet& p) {
        OqaBase* o = reinterpret_cast<OqaBase*>(uintptr_t{16});
        p.doResourcePointer2(&o);
        return o == nullptr;
    };
    // The fifth byte of an integer is where range matters. In the unsigned code it starts at bit
    // 28, so 0x1F reaches bit 32; in the signed code it starts at bit 27, so 0x10 means 2^31,
    // which is too big without the sign. The string count 0x81 ... 0x08 is 0x80000001, which would
    // be negative as an int32_t and slip under a signed comparison with the limit.
    const Case cases[] = {
        // Short.
        {"int of nothing", 0, {}, readInt, L"packet too short"},
        {"int cut after a continuation", 0, {0x80}, readInt, L"packet too short"},
        {"uint of nothing", 0, {}, readUInt, L"packet too short"},
        {"half of one byte", 0, {0x00}, readHalf, L"packet too short"},
        {"bool of nothing", 0, {},
         [](Packet& p) { bool b = true; p.doBool(&b); return !b; }, L"packet too short"},
        {"bytes past the end", 0, {1, 2},
         [](Packet& p) { uint8_t b[4] = {9, 9, 9, 9}; p.doBytes(b, 4); return !b[0] && !b[1] && !b[2] && !b[3]; },
         L"packet too short"},
        {"colour of three bytes", 0, {1, 2, 3},
         [](Packet& p) { uint32_t c = 9; p.doColor(&c); return c == 0; }, L"packet too short"},
        {"vector of two floats", 0, Bytes(8, 0x41),
         [](Packet& p) { float v[3] = {9, 9, 9}; p.doVector3(v); return !v[0] && !v[1] && !v[2]; },
         L"packet too short"},
        {"address of five bytes", 0, {1, 2, 3, 4, 5},
         [](Packet& p) {
             NetAddress a(1, 1);
             p.doNetAddress(&a);
             return a.getIP() == 0 && a.getPort() == 0;
         },
         L"packet too short"},
        {"string shorter than its count", 0, {0x05, 0x01, 0x02}, readString, L"packet too short"},
        // Its bit byte, all bits set, still open when the error comes.
        {"int of nothing after a bool", 0, {0xFF},
         [&](Packet& p) {
             bool b = false;
             p.doBool(&b);
             return b && readInt(p);
         },
         L"packet too short"},
        {"class ID of three bytes", PACKET_PERSISTENT, {1, 2, 3}, readClass, L"packet too short"},
        // Integers that do not fit.
        {"uint of six bytes", 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, readUInt, L"integer too long"},
        {"int of six bytes", 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, readInt, L"integer too long"},
        {"uint over 32 bits", 0, {0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, readUInt, L"integer out of range"},
        {"int of +2^31", 0, {0x80, 0x80, 0x80, 0x80, 0x10}, readInt, L"integer out of range"},
        // Bad string lengths.
        {"string count 1024", 0, {0x80, 0x08}, readString, L"string too long"},
        {"string count with the top bit", 0, {0x81, 0x80, 0x80, 0x80, 0x08, 0x00}, readString, L"string too long"},
        {"string over its maximum", 0, {0x04, 0xCB, 0xC8, 0xC9, 0xCE}, readString3,
         L"string over its maximum length"},
        // Unknown classes.
        {"class index past the array", 0, unknownIndexBytes, readClass, L"unknown class"},
        {"unregistered class ID", PACKET_PERSISTENT, {0xEF, 0xBE, 0xAD, 0xDE, 0x05}, readClass, L"unknown class"},
        // Half-float codes the writer never makes.
        {"half above the upper clamp", 0, {0xF0, 0x7F}, readHalf, L"bad half float"},
        {"half 0xFFFF", 0, {0xFF, 0xFF}, readHalf, L"bad half float"},
        {"half below the lower clamp", 0, {0x0F, 0x00}, readHalf, L"bad half float"},
        {"half negative zero", 0, {0x00, 0x80}, readHalf, L"bad half float"},
        // Unknown references.
        {"unknown object UID", 0, {0x63, 0x05}, readObject, L"unknown object"},
        {"unknown resource name", 0, {0x02, 0xC4, 0xC5, 0x05}, readResource, L"unknown resource"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = reader(c.bytes, c.flags);
        EXPECT_TRUE(c.readIsZero(*p));
        EXPECT_TRUE(p->hasError());
        EXPECT_STREQ(p->getErrorReason(), c.reason);
        // The first error uses up the rest of the packet, so a loop that reads while bytes remain
        // comes to an end.
        EXPECT_EQ(p->remaining(), 0);
        // Sticky: a later read yields zero even where bytes were left, or
        // bits of an open bit byte.
        EXPECT_TRUE(readInt(*p));
        EXPECT_TRUE(readString(*p));
        // Starts as true, because the bit byte of 0xFF in one case still has unread set bits that
        // must not come through.
        bool bLater = true;
        p->doBool(&bLater);
        EXPECT_FALSE(bLater);
        EXPECT_TRUE(p->hasError());
    }
}

// These are the outermost codes that a reader accepts, for each sign. Their neighbours 0x000F and
// 0x7FF0 are refused as bad half floats in the test above, so a change to either bound shows in
// one of the two.
TEST_F(PacketTest, EdgeCodesStillRead) {
    struct Case {
        Bytes bytes;
        float value;
    } cases[] = {
        {{0x10, 0x00}, 3.0994415283203125e-05f},
        {{0x10, 0x80}, -3.0994415283203125e-05f},
        {{0xEF, 0x7F}, 129984.0f},
        {{0xEF, 0xFF}, -129984.0f},
    };
    for (const Case& c : cases) {
        auto p = reader(c.bytes);
        float v = 0;
        p->doHalf(&v);
        EXPECT_EQ(v, c.value);
        EXPECT_FALSE(p->hasError());
    }
}

// Reading may check for room byte by byte near the end of the buffer and can do with less checking
// elsewhere, so both situations are covered with the same codes.
TEST_F(PacketTest, IntegerCodesReadAlikeAtTheEndAndWithRoomAfterThem) {
    // Each code read where the buffer ends with it and where five more bytes
    // follow (0xFF, which would change any value they got into): the same
    // value, bytes taken, error and reason. Codes longer than they need to
    // be read as their value.
    struct Case {
        const char* name;
        bool bSigned;
        Bytes bytes;
        int64_t value;
        const wchar_t* reason;  // NULL: the value, and the whole code taken
        bool bOnlyAtTheEnd;     // cut short: bytes after it would complete it
    };
    const wchar_t* const kShort = L"packet too short";
    const wchar_t* const kLong = L"integer too long";
    const wchar_t* const kRange = L"integer out of range";
    // Padding with zero groups is accepted up to five bytes: BF 80 00 is still 63. A sixth byte is
    // refused even when it adds nothing. A fifth byte with its continuation bit set gives the
    // reason for length, not for range or shortness, although no byte follows it. Magnitude 2^31
    // is accepted with the sign and refused without it.
    const Case cases[] = {
        {"int 0", true, {0x00}, 0, nullptr, false},
        {"int 63", true, {0x3F}, 63, nullptr, false},
        {"int -63", true, {0x7F}, -63, nullptr, false},
        {"int negative zero", true, {0x40}, 0, nullptr, false},
        {"int 64", true, {0x80, 0x01}, 64, nullptr, false},
        {"int -8191", true, {0xFF, 0x7F}, -8191, nullptr, false},
        {"int 8192", true, {0x80, 0x80, 0x01}, 8192, nullptr, false},
        {"int 134217727", true, {0xBF, 0xFF, 0xFF, 0x7F}, 134217727, nullptr, false},
        {"int 134217728", true, {0x80, 0x80, 0x80, 0x80, 0x01}, 134217728, nullptr, false},
        {"int INT_MAX", true, {0xBF, 0xFF, 0xFF, 0xFF, 0x0F}, INT_MAX, nullptr, false},
        {"int -INT_MAX", true, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, -INT_MAX, nullptr, false},
        {"int INT_MIN", true, {0xC0, 0x80, 0x80, 0x80, 0x10}, INT_MIN, nullptr, false},
        {"int 0 in two bytes", true, {0x80, 0x00}, 0, nullptr, false},
        {"int 63 in three bytes", true, {0xBF, 0x80, 0x00}, 63, nullptr, false},
        {"int -1 in five bytes", true, {0xC1, 0x80, 0x80, 0x80, 0x00}, -1, nullptr, false},
        {"int +2^31", true, {0x80, 0x80, 0x80, 0x80, 0x10}, 0, kRange, false},
        {"int -(2^31+1)", true, {0xC1, 0x80, 0x80, 0x80, 0x10}, 0, kRange, false},
        {"int last byte 0x7F", true, {0x80, 0x80, 0x80, 0x80, 0x7F}, 0, kRange, false},
        {"int of six bytes", true, {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, 0, kLong, false},
        {"int of five continued bytes", true, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, kLong, false},
        {"int of nothing", true, {}, 0, kShort, true},
        {"int cut after one byte", true, {0x80}, 0, kShort, true},
        {"int of five bytes with four there", true, {0xC0, 0x80, 0x80, 0x80}, 0, kShort, true},
        {"uint 0", false, {0x00}, 0, nullptr, false},
        {"uint 127", false, {0x7F}, 127, nullptr, false},
        {"uint 300", false, {0xAC, 0x02}, 300, nullptr, false},
        {"uint 2^28-1", false, {0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF, nullptr, false},
        {"uint 2^32-1", false, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 0xFFFFFFFF, nullptr, false},
        {"uint 0 in five bytes", false, {0x80, 0x80, 0x80, 0x80, 0x00}, 0, nullptr, false},
        {"uint 2^32", false, {0x80, 0x80, 0x80, 0x80, 0x10}, 0, kRange, false},
        {"uint of five continued bytes", false, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, kLong, false},
        {"uint of nothing", false, {}, 0, kShort, true},
        {"uint of five bytes with four there", false, {0xFF, 0xFF, 0xFF, 0xFF}, 0, kShort, true},
    };
    for (const Case& c : cases) {
        for (int32_t after : {0, 5}) {
            if (after && c.bOnlyAtTheEnd) continue;
            SCOPED_TRACE(std::string(c.name) + (after ? ", with room after it" : ", at the end"));
            Bytes bytes = c.bytes;
            bytes.insert(bytes.end(), static_cast<size_t>(after), 0xFF);
            auto p = reader(bytes);
            // Wide enough for both kinds, so that 0xFFFFFFFF and INT_MIN can be compared with one
            // table.
            int64_t value;
            if (c.bSigned) {
                int32_t v = 9;
                p->doInt(&v);
                value = v;
            } else {
                uint32_t v = 9;
                p->doUInt(&v);
                value = v;
            }
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(p->hasError(), c.reason != nullptr);
            if (c.reason) {
                EXPECT_STREQ(p->getErrorReason(), c.reason);
                EXPECT_EQ(p->remaining(), 0);
            } else {
                // All five added bytes have to be left: the code ends at its own last byte even if
                // 0xFF follows.
                EXPECT_EQ(p->remaining(), after);
            }
        }
    }
}

// The order of the checks matters when a group is both short and bad. FF FF 00 gives the bad half,
// since the first half is complete and wrong, while 00 3C 00 gives the short packet, since its
// first half is fine. A check of the whole length up front would report the wrong reason for the
// former.
TEST_F(PacketTest, HalfFloatGroupsReadAsTheirHalvesOneByOne) {
    // A pair or vector read at once gives what its halves read one after the
    // other give: on any failure every component is zero and the reason is
    // the first half's that failed.
    struct Case {
        const char* name;
        int count;  // 1: doHalf, 2: doHalfPair, 3: doHalfVector3
        Bytes bytes;
        float values[3];
        const wchar_t* reason;
    };
    const wchar_t* const kShort = L"packet too short";
    const wchar_t* const kBad = L"bad half float";
    const Case cases[] = {
        {"half", 1, {0x00, 0x3C}, {1.0f}, nullptr},
        {"half negative zero", 1, {0x00, 0x80}, {0}, kBad},
        {"pair", 2, {0x00, 0x3C, 0x00, 0x41}, {1.0f, 2.5f}, nullptr},
        {"pair of zeros", 2, {0x00, 0x00, 0x00, 0x00}, {0.0f, 0.0f}, nullptr},
        {"pair, the second above the clamp", 2, {0x00, 0x3C, 0xF0, 0x7F}, {0, 0}, kBad},
        {"pair, the first below the clamp", 2, {0x0F, 0x00, 0x00, 0x3C}, {0, 0}, kBad},
        {"pair of three bytes", 2, {0x00, 0x3C, 0x00}, {0, 0}, kShort},
        {"pair of three bytes, the first bad", 2, {0xFF, 0xFF, 0x00}, {0, 0}, kBad},
        {"vector", 3, {0x00, 0x3C, 0x00, 0x41, 0x00, 0xC0}, {1.0f, 2.5f, -2.0f}, nullptr},
        {"vector, the third bad", 3, {0x00, 0x3C, 0x00, 0x41, 0xFF, 0xFF}, {0, 0, 0}, kBad},
        {"vector of five bytes", 3, {0x00, 0x3C, 0x00, 0x41, 0x00}, {0, 0, 0}, kShort},
    };
    for (const Case& c : cases) {
        for (int32_t after : {0, 4}) {
            SCOPED_TRACE(std::string(c.name) + (after ? ", with bytes after it" : ", at the end"));
            // Bytes after a short group would complete it.
            if (after && c.reason == kShort) continue;
            Bytes bytes = c.bytes;
            // A repeated 0x3C makes the harmless code 0x3C3C, so bytes behind a group can't cause
            // an error of their own.
            bytes.insert(bytes.end(), static_cast<size_t>(after), 0x3C);
            auto p = reader(bytes);
            float v[3] = {9, 9, 9};
            if (c.count == 1)
                p->doHalf(v);
            else if (c.count == 2)
                p->doHalfPair(v);
            else
                p->doHalfVector3(v);
            // Only the components that the operation reads are compared; the rest of v keeps its
            // 9.
            for (int i = 0; i < c.count; ++i) EXPECT_EQ(v[i], c.values[i]) << i;
            EXPECT_EQ(p->hasError(), c.reason != nullptr);
            if (c.reason) {
                EXPECT_STREQ(p->getErrorReason(), c.reason);
            }
            EXPECT_EQ(p->remaining(), c.reason ? 0 : after);
        }
    }
}

TEST_F(PacketTest, AMalformedPacketReadsZeroWhereBytesAreLeft) {
    // Marked malformed while it was written, then read from its start with
    // every byte there: the error holds, every read is zero, and the first
    // reason stays.
    Packet p(0, 64);
    // The bytes are codes for 5, 100, INT_MIN, 300 and the pair 1.0 and 2.5, in the order read
    // below. Each is well formed and has room behind it, so only the error mark can make the reads
    // give zero.
    const Bytes bytes = {0x05, 0xA4, 0x01, 0xC0, 0x80, 0x80, 0x80, 0x10, 0xAC, 0x02, 0x00, 0x3C, 0x00, 0x41};
    p.doBytes(const_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    p.setError(L"marked earlier");
    // Cursor and mode are set by hand, because a rewind can clear the error, which is what has to
    // last here.
    p.cursor = p.buffer;
    p.bWriting = false;
    int32_t small = 9, large = 9, most = 9;
    uint32_t count = 9;
    float pair[2] = {9, 9};
    p.doInt(&small);
    p.doInt(&large);
    p.doInt(&most);
    p.doUInt(&count);
    p.doHalfPair(pair);
    EXPECT_EQ(small, 0);
    EXPECT_EQ(large, 0);
    EXPECT_EQ(most, 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(pair[0], 0.0f);
    EXPECT_EQ(pair[1], 0.0f);
    EXPECT_TRUE(p.hasError());
    EXPECT_STREQ(p.getErrorReason(), L"marked earlier");
    // The length was never cut to the 14 bytes written, yet nothing is left: the mark alone
    // empties the packet.
    EXPECT_EQ(p.remaining(), 0);
}

// Objects are looked up through the packet's own resolver, or, when it has none, through the one
// that Packet::currentObjectResolver returns. With neither, a UID that is perfectly valid
// elsewhere is an unknown object and marks the packet.
TEST_F(PacketTest, UnknownObjectWithoutAnyResolver) {
    auto p = reader({0x05});
    p->pObjectResolver = nullptr;
    OqaBase* o = nullptr;
    EXPECT_FALSE(p->doPointer2(&o));
    EXPECT_TRUE(p->hasError());

    // The installed current resolver is used when the packet has none.
    static UidTable* installed = nullptr;
    // A static, because only a lambda without captures converts to the plain function pointer that
    // Packet holds.
    installed = &resolver;
    PacketObjectResolver* (*previous)() = Packet::currentObjectResolver;
    Packet::currentObjectResolver = []() -> PacketObjectResolver* { return installed; };
    auto q = reader({0x05});
    q->pObjectResolver = nullptr;
    EXPECT_TRUE(q->doPointer2(&o));
    EXPECT_EQ(o, hero.get());
    // The hook outlives the test while the resolver behind it is a member of this fixture, so a
    // later test would otherwise look up objects in a destroyed table.
    Packet::currentObjectResolver = previous;
}

// The packet fails on a lone continuation byte, is rewound and then used again as if new.
// rewindToWrite also sets the length back to the whole buffer, as the writer needs the room and
// not the length of the last data.
TEST_F(PacketTest, RewindsClearTheError) {
    auto p = reader({0x80});
    int32_t v;
    p->doInt(&v);
    ASSERT_TRUE(p->hasError());
    p->rewindToWrite();
    EXPECT_FALSE(p->hasError());
    EXPECT_EQ(p->length, p->bufferSize);
    // Set by the test itself, since this packet was in reading mode. Both doInt and rewindToRead
    // further down need it: the former would read instead of write, and the latter asserts writing
    // mode.
    p->bWriting = true;
    int32_t seven = 7;
    p->doInt(&seven);
    p->rewindToRead();
    p->doInt(&v);
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(p->hasError());
}

// Covers a start without a buffer, with one too small for a second integer code of full length,
// and with the default size, which is what a size of -1 asks for.
TEST_F(PacketTest, WritingGrowsTheBuffer) {
    struct Case {
        int32_t size;
        int32_t initial;
    } cases[] = {{0, 0}, {3, 3}, {-1, Packet::DEFAULTSIZE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Packet p(0, c.size);
        EXPECT_EQ(p.bufferSize, c.initial);
        // A bit byte opened early keeps its place while the buffer moves.
        bool first = true;
        p.doBool(&first);
        const int32_t count = Packet::DEFAULTSIZE / 3;
        for (int32_t k = 0; k < count; ++k) {
            // The codes get longer as k grows: 0 takes one byte, 1000 to 8000 two, 9000 and up
            // three or more. Growth therefore meets codes of different lengths.
            int32_t v = k * 1000;
            p.doInt(&v);
        }
        // Lands in bit 1 of the very first byte, long after the buffer has moved.
        bool second = true;
        p.doBool(&second);
        EXPECT_GT(p.bufferSize, c.initial);
        EXPECT_EQ(p.length, p.bufferSize);

        p.rewindToRead();
        bool a = false, b = false;
        p.doBool(&a);
        int32_t v = 0;
        bool allBack = true;
        for (int32_t k = 0; k < count; ++k) {
            p.doInt(&v);
            // Gathered into one flag, so that a single lost byte gives one failure instead of one
            // for each integer behind it.
            allBack = allBack && v == k * 1000;
        }
        p.doBool(&b);
        EXPECT_TRUE(allBack);
        EXPECT_TRUE(a);
        EXPECT_TRUE(b);
        EXPECT_FALSE(p.hasError());
        EXPECT_EQ(p.remaining(), 0);
    }
}

// While writing, length is the room in the buffer and usedLength is what lies before the cursor.
// Of 16 bytes, 300 takes two and leaves 14. After rewindToRead length is the data itself and
// usedLength stays 2 although the cursor is back at the start, so it always means the size of the
// content.
TEST_F(PacketTest, ModesAndLengths) {
    Packet p(0, 16);
    EXPECT_TRUE(p.bWriting);
    EXPECT_EQ(p.length, 16);
    EXPECT_EQ(p.sequence, -1);
    EXPECT_EQ(p.time, 0.0);
    int32_t v = 300;
    p.doInt(&v);
    EXPECT_EQ(p.usedLength(), 2);
    EXPECT_EQ(p.remaining(), 14);
    p.rewindToRead();
    EXPECT_FALSE(p.bWriting);
    EXPECT_EQ(p.length, 2);
    EXPECT_EQ(p.usedLength(), 2);
    EXPECT_EQ(p.remaining(), 2);

    Packet none(0, 0);
    EXPECT_EQ(none.buffer, nullptr);
    EXPECT_EQ(none.remaining(), 0);

    // The packet is already in reading mode. A second rewindToRead would have no writing cursor to
    // take the length from, so it is asserted against.
    EXPECT_FATAL(p.rewindToRead(), regexLiteral("Statement: bWriting"));
}

TEST_F(PacketTest, DerivedPackets) {
    Packet p(PACKET_NETWORK, 0);
    p.time = 2.5;
    p.sequence = 9;
    p.bMoreFragments = true;
    p.bNoRawPointers = true;
    const Bytes bytes = {1, 2, 3, 4, 5, 6};
    p.doBytes(const_cast<uint8_t*>(bytes.data()), 6);
    // A count of -1 means up to the end of the used bytes. That is six here, not the larger buffer
    // that doBytes made for them.
    EXPECT_EQ(p.crc32(0, -1), computeCrc32(bytes.data(), 6));
    EXPECT_EQ(p.crc32(2, 3), computeCrc32(bytes.data() + 2, 3));
    p.rewindToRead();
    bool bit;
    // Leaves the cursor at byte 1 and seven bits of byte 0 unread, so the next step can show that
    // an open bit byte is not handed on to an extracted packet.
    p.doBool(&bit);  // opens a bit byte at byte 0

    // Extracting from a packet being read: a reading packet of n bytes.
    std::unique_ptr<Packet> part(p.extractPacket(3));
    EXPECT_FALSE(part->bWriting);
    EXPECT_EQ(part->length, 3);
    EXPECT_EQ(part->bitMask, 0);
    EXPECT_EQ(part->bitByte, nullptr);
    EXPECT_EQ(Bytes(part->buffer, part->buffer + 3), (Bytes{2, 3, 4}));
    EXPECT_EQ(part->flags, PACKET_NETWORK);
    EXPECT_EQ(part->time, 2.5);
    EXPECT_EQ(part->sequence, 9);
    EXPECT_TRUE(part->bMoreFragments);
    EXPECT_FALSE(part->bNoRawPointers);
    EXPECT_EQ(p.remaining(), 2);

    // Concatenating: the used bytes, then n bytes of the other's buffer.
    std::unique_ptr<Packet> joined(part->concatenate(&p, 4, 2));
    EXPECT_EQ(joined->bufferSize, 5);
    EXPECT_EQ(Bytes(joined->buffer, joined->buffer + 5), (Bytes{2, 3, 4, 5, 6}));
    EXPECT_EQ(joined->cursor, joined->buffer + 5);
    EXPECT_FALSE(joined->hasError());

    // Appending to an empty target takes the header and writes.
    Packet target(0, 0);
    // Put in reading mode on purpose, to show that appending switches an empty target to writing.
    // The second append adds all six bytes of p, not just the two still unread.
    target.bWriting = false;
    target.length = 0;
    part->appendTo(&target);
    p.appendTo(&target);
    EXPECT_TRUE(target.bWriting);
    EXPECT_EQ(target.sequence, 9);
    EXPECT_EQ(written(target), (Bytes{2, 3, 4, 1, 2, 3, 4, 5, 6}));

    // Past the readable bytes: both malformed, the part empty.
    std::unique_ptr<Packet> tooFar(p.extractPacket(3));
    EXPECT_TRUE(p.hasError());
    EXPECT_TRUE(tooFar->hasError());
    EXPECT_EQ(tooFar->bufferSize, 0);
    EXPECT_EQ(tooFar->length, 0);
    int32_t fromPart = 9;
    tooFar->doInt(&fromPart);
    EXPECT_EQ(fromPart, 0);
    // The last byte of the buffer exists, the one after it does not, so a range that only starts
    // inside is refused as well.
    std::unique_ptr<Packet> outside(part->concatenate(&p, p.bufferSize - 1, 2));
    EXPECT_TRUE(outside->hasError());
    // 2 + 5 is past the three bytes of part. The result is 0, and the packet whose range it was is
    // marked.
    EXPECT_EQ(part->crc32(2, 5), 0u);
    EXPECT_TRUE(part->hasError());
}

// Sizes and offsets from outside are checked before anything is allocated
// for them, in 64-bit arithmetic.
TEST_F(PacketTest, DerivedPacketsRefuseHostileSizes) {
    const Bytes bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    struct ExtractCase {
        const char* name;
        int32_t n;
    } extracts[] = {
        {"huge", INT32_MAX},
        {"one past the end", 9},
        {"negative", -1},
        {"most negative", INT32_MIN},
    };
    for (const ExtractCase& c : extracts) {
        SCOPED_TRACE(c.name);
        // A new packet for each case, as the first refusal uses up the one it was asked of.
        auto p = reader(bytes);
        std::unique_ptr<Packet> part(p->extractPacket(c.n));
        EXPECT_TRUE(p->hasError());
        EXPECT_TRUE(part->hasError());
        EXPECT_EQ(part->bufferSize, 0);
        EXPECT_EQ(part->length, 0);
        EXPECT_EQ(p->remaining(), 0);
    }

    // INT32_MAX + 1 would wrap to a negative number in 32 bits and seem to lie inside the buffer,
    // so each extreme appears alone and both together. 7 + 2 is the ordinary case, just one byte
    // past the eight.
    struct ConcatCase {
        const char* name;
        int32_t offset;
        int32_t n;
        bool bError;
    } concats[] = {
        {"the whole other", 0, 8, false},
        {"huge n", 0, INT32_MAX, true},
        {"offset INT32_MAX", INT32_MAX, 1, true},
        {"both INT32_MAX", INT32_MAX, INT32_MAX, true},
        {"one past the end", 7, 2, true},
        {"negative offset", -1, 2, true},
        {"offset INT32_MIN", INT32_MIN, 8, true},
        {"negative n", 0, -1, true},
        {"n INT32_MIN", 4, INT32_MIN, true},
    };
    for (const ConcatCase& c : concats) {
        SCOPED_TRACE(c.name);
        auto other = reader(bytes);
        Packet head(0, 0);
        int32_t three = 3;
        head.doInt(&three);
        std::unique_ptr<Packet> joined(head.concatenate(other.get(), c.offset, c.n));
        EXPECT_EQ(joined->hasError(), c.bError);
        Bytes expected = {0x03};
        // A refused join keeps the head's own byte and adds nothing, so its size is 1 and not 1 +
        // n. The accepted one is 1 + 8 = 9 bytes.
        if (!c.bError) expected.insert(expected.end(), bytes.begin(), bytes.end());
        EXPECT_EQ(joined->bufferSize, static_cast<int32_t>(expected.size()));
        EXPECT_EQ(written(*joined), expected);
    }
}

// These are mistakes of the calling code, not of the data, so they stop the program instead of
// marking the packet: an object without a UID, a resource without a name, no class at all, and
// more bits than a byte has. A NULL object is allowed where a NULL class is not.
TEST_F(PacketTest, ProgramErrorsAreFatal) {
    struct Case {
        const char* statement;
        std::function<void()> run;
    };
    OqaBase* noUid = hero.get();
    const Case cases[] = {
        {"objectUID>=0",
         [&] {
             Packet p(0, 0);
             // The fixture gave this object a UID; taking it away makes it one that can't be named
             // on the wire.
             noUid->objectUID = -1;
             p.doPointer2(&noUid);
         }},
        {"!name.empty()",
         [&] {
             Packet p(0, 0);
             OqaBase* unnamed = crate.get();
             p.doResourcePointer2(&unnamed);
         }},
        {"*_class!=NULL",
         [] {
             Packet p(0, 0);
             RuntimeClass* none = nullptr;
             p.doClassID(&none);
         }},
        {"n>=0 && n<=8",
         [] {
             Packet p(0, 0);
             uint8_t byte = 0;
             p.doBits(&byte, 9);
         }},
    };
    // The statement text holds characters such as * and ( that mean something in a pattern, so it
    // goes through regexLiteral. Matching it also makes sure that the intended assertion stopped
    // the call and not some other one.
    for (const Case& c : cases) EXPECT_FATAL(c.run(), regexLiteral(std::string("Statement: ") + c.statement));
}

}  // namespace
