/*
 * Packs values into a byte buffer and reads them back with one set of functions: the same call
 * writes while bWriting is set and reads otherwise, so both sides must make the same calls in the
 * same order. Writes go through reserve, which enlarges the pooled buffer when needed. Reads are
 * checked against length. The first error is kept, and on a reading packet it also moves the
 * cursor to the end, so later reads fail too and a caller can test bError once after a run of
 * calls. Strings, references and addresses are built from the integer and raw byte functions.
 */
#include "engine/core/io/Packet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/PacketPool.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "platform/Crc32.h"

static_assert(sizeof(float) == 4 && sizeof(uint32_t) == 4, "raw floats are 4 bytes");

// Fails with the given statement text, whatever the source's spelling.
#define PACKET_ASSERT(expr, statement) \
    ((expr) ? (void)0 : oqaAssertFailed(L"Assertion failed.", statement, __func__, __FILE__, __LINE__))

namespace {

const wchar_t* const kShort = L"packet too short";
const wchar_t* const kLongInteger = L"integer too long";
const wchar_t* const kIntegerRange = L"integer out of range";
const wchar_t* const kLongString = L"string too long";
const wchar_t* const kStringMaximum = L"string over its maximum length";
const wchar_t* const kBadHalf = L"bad half float";
const wchar_t* const kNotFinite = L"float not finite";
const wchar_t* const kUnknownClass = L"unknown class";
const wchar_t* const kUnknownObject = L"unknown object";
const wchar_t* const kUnknownResource = L"unknown resource";
const wchar_t* const kUnnamedResource = L"a resource without a name";
const wchar_t* const kBadRange = L"range outside the packet";

// Smallest and largest magnitudes a half float is written with.
constexpr double kHalfMin = 3.1e-5;
// The upper clamp keeps the exponent inside five bits. Unclamped, 131072 has exponent 144, and
// (144 - 112) & 31 is 0, so it would be encoded as a tiny number.
constexpr double kHalfMax = 130000.0;

constexpr uint32_t kReplacementCharacter = 0xFFFD;

PacketObjectResolver* noResolver() { return nullptr; }

uint32_t floatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float bitsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

// The default hook returns null instead of being null itself, so doPointer2 can call it without a
// test; a nonzero id then fails as an unknown object.
PacketObjectResolver* (*Packet::currentObjectResolver)() = noResolver;

// Values of the one-byte signed codes, those without the 0x80 continuation bit: 0x05 gives 5 and
// 0x45 gives -5, the same sign and magnitude layout readInt decodes.
const std::array<int8_t, 128> Packet::oneByteValues = [] {
    std::array<int8_t, 128> values{};
    for (int byte = 0; byte < 128; ++byte)
        values[byte] = static_cast<int8_t>(byte & 0x40 ? -(byte & 0x3F) : byte & 0x3F);
    return values;
}();

// A negative size selects DEFAULTSIZE, while 0 allocates nothing and leaves buffer null until the
// first write makes grow fetch one. bufferSize is the size in use; bufferCapacity is what the pool
// reported and must go back with the buffer on release.
Packet::Packet(int32_t flags_, int32_t size) : flags(flags_) {
    if (size < 0) size = DEFAULTSIZE;
    if (size > 0) {
        // Zeroed, so that no byte handed on was left uninitialised.
        buffer = PacketPool::acquireBuffer(size, bufferCapacity);
        PACKET_ASSERT(buffer != nullptr, "buffer!=NULL");
    }
    bufferSize = size;
    length = size;
    cursor = buffer;
}

Packet::~Packet() { PacketPool::releaseBuffer(buffer, bufferCapacity); }

void* Packet::operator new(std::size_t size) { return PacketPool::acquireObject(size); }

void Packet::operator delete(void* memory, std::size_t size) noexcept { PacketPool::releaseObject(memory, size); }

// --- Modes -----------------------------------------------------------------

void Packet::clearBitState() {
    bitByte = nullptr;
    bitMask = 0;
    bitIndex = 0;
}

// Old bytes stay in the buffer. That does no harm to bools, because nextBit zeroes a bit byte when
// it opens one.
void Packet::rewindToWrite() {
    cursor = buffer;
    clearBitState();
    length = bufferSize;
    bError = false;
    errorReason = nullptr;
}

// Length shrinks from the buffer size to the bytes really written, for example from 256 to 10.
// Without this the reader would run on into the unused tail instead of failing as too short.
void Packet::rewindToRead() {
    PACKET_ASSERT(bWriting, "bWriting");
    length = static_cast<int32_t>(cursor - buffer);
    cursor = buffer;
    clearBitState();
    bWriting = false;
    bError = false;
    errorReason = nullptr;
}

// While writing, length equals bufferSize, so this is the free space before the buffer must grow;
// while reading it is the data left.
int32_t Packet::remaining() const { return static_cast<int32_t>(buffer + length - cursor); }

int32_t Packet::usedLength() const { return bWriting ? static_cast<int32_t>(cursor - buffer) : length; }

// Only the first reason is kept, since later failures are usually its consequences. The pointer is
// stored, not the text, so pass strings that outlive the packet. A writing packet keeps its cursor
// and goes on accepting data.
void Packet::setError(const wchar_t* reason) {
    if (!bError) errorReason = reason;
    bError = true;
    if (!bWriting) cursor = buffer + length;
}

// --- Raw bytes -------------------------------------------------------------

void Packet::grow(int64_t needed) {
    PACKET_ASSERT(needed <= INT32_MAX, "needed<=INT32_MAX");
    // Doubling keeps repeated small writes cheap: 1000 bytes needing 1003 become 2000, and an
    // empty packet needing 2 gets 256. The next line caps the doubled size, which can exceed
    // INT32_MAX even when the needed size does not.
    int64_t newSize = std::max<int64_t>({needed, int64_t{bufferSize} * 2, 256});
    newSize = std::min<int64_t>(newSize, INT32_MAX);
    // Both pointers are turned into offsets before the buffer can move. bitByte may lie well
    // behind the cursor with unused bits still to fill, so losing it would send later bools into
    // released memory.
    const ptrdiff_t cursorOffset = cursor - buffer;
    const ptrdiff_t bitOffset = bitByte ? bitByte - buffer : -1;
    if (newSize > bufferCapacity) {
        int32_t capacity = 0;
        uint8_t* grown = PacketPool::acquireBuffer(static_cast<int32_t>(newSize), capacity);
        PACKET_ASSERT(grown != nullptr, "buffer!=NULL");
        if (bufferSize > 0) std::memcpy(grown, buffer, static_cast<size_t>(bufferSize));
        PacketPool::releaseBuffer(buffer, bufferCapacity);
        buffer = grown;
        bufferCapacity = capacity;
    } else {
        // Room enough already: the new part starts zeroed.
        std::memset(buffer + bufferSize, 0, static_cast<size_t>(newSize - bufferSize));
    }
    cursor = buffer + cursorOffset;
    if (bitOffset >= 0) bitByte = buffer + bitOffset;
    bufferSize = static_cast<int32_t>(newSize);
    if (bWriting) length = bufferSize;
}

// May move the buffer, so any pointer into it taken before this call is stale afterwards; take
// cursor again.
void Packet::reserve(int32_t n) {
    const int64_t needed = int64_t{cursor - buffer} + n;
    if (needed > bufferSize) grow(needed);
}

void Packet::writeRaw(const void* bytes, int32_t n) {
    if (n <= 0) return;
    reserve(n);
    std::memcpy(cursor, bytes, static_cast<size_t>(n));
    cursor += n;
}

// A failed read zeroes the whole destination, even if some of the bytes were there, so callers
// never see a partial value. A count of zero or less touches nothing and just reports the error
// state.
bool Packet::readRaw(void* bytes, int32_t n) {
    if (n <= 0) return !bError;
    if (bError || n > remaining()) {
        setError(kShort);
        std::memset(bytes, 0, static_cast<size_t>(n));
        return false;
    }
    std::memcpy(bytes, cursor, static_cast<size_t>(n));
    cursor += n;
    return true;
}

// --- Derived packets -------------------------------------------------------

void Packet::copyHeaderTo(Packet* target) const {
    target->bWriting = bWriting;
    target->sender = sender;
    target->address = address;
    target->time = time;
    target->sequence = sequence;
    target->bMoreFragments = bMoreFragments;
}

// Returns a new packet, owned by the caller, holding a copy of the next n bytes, and moves this
// cursor past them. A bad range still returns a packet, never null: it is empty, and both it and
// this one carry the error.
Packet* Packet::extractPacket(int32_t n) {
    // The range is checked before anything is allocated for it.
    if (bError || n < 0 || n > remaining()) {
        Packet* part = new Packet(flags, 0);
        copyHeaderTo(part);
        part->length = 0;
        setError(kBadRange);
        part->setError(kBadRange);
        return part;
    }
    Packet* part = new Packet(flags, n);
    copyHeaderTo(part);
    part->length = n;
    if (n > 0) std::memcpy(part->buffer, cursor, static_cast<size_t>(n));
    cursor += n;
    return part;
}

// Builds a new packet, owned by the caller, from this packet's used bytes followed by n bytes of
// the other; neither source changes. If the range is bad, the result holds only this packet's
// bytes and carries the error.
Packet* Packet::concatenate(const Packet* other, int32_t offset, int32_t n) const {
    const int32_t used = usedLength();
    // 64-bit sums: neither end of the range nor the new size can wrap.
    const bool bInside = offset >= 0 && n >= 0 && int64_t{offset} + n <= other->bufferSize &&
                         int64_t{used} + n <= INT32_MAX;
    const int32_t added = bInside ? n : 0;
    Packet* joined = new Packet(flags, used + added);
    copyHeaderTo(joined);
    if (used > 0) std::memcpy(joined->buffer, buffer, static_cast<size_t>(used));
    if (added > 0) std::memcpy(joined->buffer + used, other->buffer + offset, static_cast<size_t>(added));
    // In a writing packet the cursor marks how much is used, so it must stand after both parts for
    // usedLength to count them and for further writes to append.
    joined->cursor = joined->buffer + used + added;
    if (!bInside) joined->setError(kBadRange);
    return joined;
}

void Packet::appendTo(Packet* target) const {
    // Appending a packet to itself could release the buffer inside writeRaw while it is still the
    // source of the copy.
    PACKET_ASSERT(target != this, "target!=this");
    const bool empty = target->bWriting ? target->usedLength() == 0 : target->length == 0;
    // An empty target takes over this packet's header fields and is switched to writing from its
    // start, so a fresh packet can serve as the collector. A target that already has data keeps
    // its own header.
    if (empty) {
        copyHeaderTo(target);
        target->bWriting = true;
        target->cursor = target->buffer;
        target->length = target->bufferSize;
    }
    target->writeRaw(buffer, usedLength());
}

uint32_t Packet::crc32(int32_t offset, int32_t n) {
    // A negative count means everything from offset to the end of the used bytes. The range check
    // comes after this, so an offset past that end yields a negative n and is refused.
    if (n < 0) n = usedLength() - offset;
    const int32_t end = bWriting ? bufferSize : length;
    if (offset < 0 || n < 0 || int64_t{offset} + n > end) {
        setError(kBadRange);
        return 0;
    }
    return computeCrc32(buffer + offset, n);
}

// --- Bit byte --------------------------------------------------------------

bool Packet::nextBit() {
    // The mask is zero both before the first bit and after the eighth, when 0x80 shifted left
    // drops out of the byte. Either way a new bit byte is taken at the cursor; otherwise the next
    // bit of the open one is used.
    bitMask = static_cast<uint8_t>(bitMask << 1);
    ++bitIndex;
    if (bitMask != 0) return !bError || bWriting;
    if (bWriting) {
        reserve(1);
        *cursor = 0;
    } else if (bError || remaining() < 1) {
        setError(kShort);
        return false;
    }
    bitByte = cursor++;
    bitMask = 1;
    bitIndex = 0;
    return true;
}

// Up to eight bools share one byte, even when other values are written between them: true, false,
// true gives 0x05 in the byte opened by the first. A read that fails gives false.
void Packet::doBool(bool* value) {
    if (bWriting) {
        nextBit();
        if (*value)
            *bitByte |= bitMask;
        else
            *bitByte &= static_cast<uint8_t>(~bitMask);
    } else {
        *value = nextBit() && (*bitByte & bitMask) != 0;
    }
}

void Packet::doBit(uint8_t* byte, int i) {
    PACKET_ASSERT(i >= 0 && i < 8, "i>=0 && i<8");
    bool bit = (*byte >> i) & 1;
    doBool(&bit);
    if (!bWriting) {
        if (bit)
            *byte |= static_cast<uint8_t>(1u << i);
        else
            *byte &= static_cast<uint8_t>(~(1u << i));
    }
}

// Sends the low n bits, lowest first. When reading, bits n and above of the caller's byte keep
// their old values, so clear the byte first if they matter.
void Packet::doBits(uint8_t* byte, int n) {
    PACKET_ASSERT(n >= 0 && n <= 8, "n>=0 && n<=8");
    for (int i = 0; i < n; ++i) doBit(byte, i);
}

// --- Integers --------------------------------------------------------------

void Packet::doBytes(void* bytes, int32_t n) {
    PACKET_ASSERT(n >= 0, "n>=0");
    if (bWriting)
        writeRaw(bytes, n);
    else
        readRaw(bytes, n);
}

void Packet::writeIntGrowing(int32_t value) {
    // writeRaw grows the buffer by the code's own length, as every other
    // small write does.
    uint8_t out[5];
    writeRaw(out, static_cast<int32_t>(encodeInt(out, value) - out));
}

// The first byte holds six magnitude bits, the sign in 0x40 and the continuation flag in 0x80;
// each further byte adds seven bits. For example 0xEC 0x04 is negative with 0x2C + (4 << 6) = 44 +
// 256, so -300. Five bytes carry 34 bits, hence the 64-bit magnitude and the range check after the
// loop.
void Packet::readInt(int32_t* value) {
    // A local cursor: the members are read once and written once.
    *value = 0;
    uint8_t* in = cursor;
    const uint8_t* const end = buffer + length;
    if (bError || in == end) return setError(kShort);
    uint32_t byte = *in++;
    const bool negative = byte & 0x40;
    uint64_t magnitude = byte & 0x3F;
    for (int count = 1, shift = 6; byte & 0x80; ++count, shift += 7) {
        if (count == 5) return setError(kLongInteger);
        if (in == end) return setError(kShort);
        byte = *in++;
        magnitude |= uint64_t{byte & 0x7Fu} << shift;
    }
    // The most negative value is the only one of magnitude 2^31.
    if (magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu)) return setError(kIntegerRange);
    // The cursor moves only once the value is accepted. The negation is done in unsigned
    // arithmetic, because negating 2^31 as a signed int would overflow.
    cursor = in;
    const uint32_t bits = negative ? 0u - static_cast<uint32_t>(magnitude) : static_cast<uint32_t>(magnitude);
    *value = static_cast<int32_t>(bits);
}

void Packet::readUIntRaw(uint32_t* value) {
    // Room for the longest code: one check up front, then read in place.
    // What does not decode is left to the careful reader below.
    if (!bError && remaining() >= 5) {
        const uint8_t* const in = cursor;
        uint32_t byte = in[0];
        uint32_t result = byte & 0x7F;
        int n = 1;
        if (byte & 0x80) {
            byte = in[1];
            result |= (byte & 0x7F) << 7;
            n = 2;
            if (byte & 0x80) {
                byte = in[2];
                result |= (byte & 0x7F) << 14;
                n = 3;
                if (byte & 0x80) {
                    byte = in[3];
                    result |= (byte & 0x7F) << 21;
                    n = 4;
                    if (byte & 0x80) {
                        // The last byte holds bits 28 to 31 and nothing more.
                        byte = in[4];
                        result |= byte << 28;
                        // A fifth byte above 0x0F would overflow 32 bits or continue the code.
                        // Setting n to 0 leaves the cursor alone, and the loop below decodes again
                        // from the first byte to report which error it is.
                        n = byte <= 0x0F ? 5 : 0;
                    }
                }
            }
        }
        if (n) {
            cursor += n;
            *value = result;
            return;
        }
    }
    *value = 0;
    uint8_t* in = cursor;
    const uint8_t* const end = buffer + length;
    if (bError) return setError(kShort);
    uint64_t result = 0;
    uint32_t byte = 0x80;
    for (int count = 0, shift = 0; byte & 0x80; ++count, shift += 7) {
        if (count == 5) return setError(kLongInteger);
        if (in == end) return setError(kShort);
        byte = *in++;
        result |= uint64_t{byte & 0x7Fu} << shift;
    }
    if (result > 0xFFFFFFFFu) return setError(kIntegerRange);
    cursor = in;
    *value = static_cast<uint32_t>(result);
}

// Seven bits a byte, lowest first, with 0x80 on all but the last: 300 goes out as 0xAC 0x02.
// Unlike the signed form, the first byte has no sign bit, so the two encodings cannot be mixed.
void Packet::doUInt(uint32_t* value) {
    if (!bWriting) return readUIntRaw(value);
    uint32_t rest = *value;
    uint8_t out[5];
    int n = 0;
    while (rest >= 0x80) {
        out[n++] = static_cast<uint8_t>((rest & 0x7F) | 0x80);
        rest >>= 7;
    }
    out[n++] = static_cast<uint8_t>(rest);
    writeRaw(out, n);
}

// Sends the bit pattern, so a negative number survives but takes the full five bytes: -1 becomes
// FF FF FF FF 0F. It is compact only for values that are rarely negative.
void Packet::doUInt(int32_t* value) {
    uint32_t bits = static_cast<uint32_t>(*value);
    doUInt(&bits);
    if (!bWriting) *value = static_cast<int32_t>(bits);
}

// --- Floats ----------------------------------------------------------------

uint16_t Packet::floatToHalf(float value) {
    // Zero of either sign, and not-a-number, travel as 0.
    if (value == 0.0f || std::isnan(value)) return 0;
    const double d = value;
    if (d > 0) {
        if (d < kHalfMin)
            value = static_cast<float>(kHalfMin);
        else if (d > kHalfMax)
            value = static_cast<float>(kHalfMax);
    } else {
        if (d < -kHalfMax)
            value = static_cast<float>(-kHalfMax);
        else if (d > -kHalfMin)
            value = static_cast<float>(-kHalfMin);
    }
    // Sign, the exponent rebased by 112 (every code 0-31 is a normal
    // number), the top ten mantissa bits truncated.
    const uint32_t bits = floatBits(value);
    const uint32_t sign = bits >> 31;
    const uint32_t exponent = (bits >> 23) & 0xFF;
    const uint32_t mantissa = bits & 0x7FFFFF;
    // After the clamps the exponent lies between 112 and 143, so the rebased value fits five bits.
    // For -2.5 the sign is 1, the exponent 128 - 112 = 16 and the mantissa 0x100, giving 0xC100.
    // Truncation moves values towards zero: 0.1 comes back as about 0.09998.
    return static_cast<uint16_t>(sign << 15 | ((exponent - 112) & 31) << 10 | mantissa >> 13);
}

float Packet::halfToFloat(uint16_t half) {
    if (half == 0) return 0.0f;
    const uint32_t sign = half >> 15;
    const uint32_t exponent = ((half >> 10) & 31) + 112;
    const uint32_t mantissa = half & 0x3FFu;
    return bitsFloat(sign << 31 | exponent << 23 | mantissa << 13);
}

// The bounds are the codes of the two clamps. 3.1e-5 has exponent 0 and mantissa 16, giving
// 0x0010; 130000 has exponent 31 and mantissa 1007, giving 0x7FEF. If kHalfMin or kHalfMax
// changes, these must follow, or valid values will be refused.
bool Packet::isValidHalf(uint16_t half) {
    const uint16_t magnitude = half & 0x7FFF;
    return half == 0 || (magnitude >= 0x0010 && magnitude <= 0x7FEF);
}

void Packet::doHalf(float* value) {
    if (bWriting) {
        const uint16_t half = floatToHalf(*value);
        // Straight into the buffer: bytes put together on the stack and
        // copied from there stall the copy.
        reserve(2);
        uint8_t* const out = cursor;
        out[0] = static_cast<uint8_t>(half);
        out[1] = static_cast<uint8_t>(half >> 8);
        cursor = out + 2;
        // The sender goes on with what its peers read.
        if (!bWriterKeepsValues) *value = halfToFloat(half);
        return;
    }
    // The quick path fails without a trace, so the code below reads again to set the right error:
    // too short or a bad code.
    if (readHalvesInPlace(value, 1)) return;
    *value = 0.0f;
    uint8_t raw[2];
    if (!readRaw(raw, 2)) return;
    const uint16_t half = static_cast<uint16_t>(raw[0] | raw[1] << 8);
    // A code our writer never makes: beyond either clamp, or negative zero.
    if (!isValidHalf(half)) return setError(kBadHalf);
    *value = halfToFloat(half);
}

void Packet::doHalfDouble(double* value) {
    float f = static_cast<float>(*value);
    doHalf(&f);
    // When the writer keeps its values, the double must not be replaced by f, which has already
    // lost precision in the cast to float.
    if (!bWriting || !bWriterKeepsValues) *value = f;
}

// Reads at most three halves, the size of the local array. All are checked before any value or the
// cursor changes, so a caller that gets false can start over from the first component with doHalf.
bool Packet::readHalvesInPlace(float* values, int n) {
    if (bError || remaining() < 2 * n) return false;
    const uint8_t* const in = cursor;
    uint16_t halves[3];
    for (int i = 0; i < n; ++i) {
        halves[i] = static_cast<uint16_t>(in[2 * i] | in[2 * i + 1] << 8);
        if (!isValidHalf(halves[i])) return false;
    }
    for (int i = 0; i < n; ++i) values[i] = halfToFloat(halves[i]);
    cursor += 2 * n;
    return true;
}

// A composite read that fails part-way yields zero in every component.
void Packet::zeroFloatsOnError(float* values, int n) {
    if (!bWriting && bError)
        for (int i = 0; i < n; ++i) values[i] = 0.0f;
}

void Packet::doHalfPair(float* pair) {
    if (!bWriting && readHalvesInPlace(pair, 2)) return;
    doHalf(&pair[0]);
    doHalf(&pair[1]);
    zeroFloatsOnError(pair, 2);
}

void Packet::doHalfVector2(float* xyz) {
    if (!bWriting && readHalvesInPlace(xyz, 2)) {
        xyz[2] = 0.0f;
        return;
    }
    doHalf(&xyz[0]);
    doHalf(&xyz[1]);
    // The third component does not travel: the reader gets 0, and the writer's copy is set to 0 to
    // match unless it keeps its values.
    if (!bWriting || !bWriterKeepsValues) xyz[2] = 0.0f;
    zeroFloatsOnError(xyz, 2);
}

void Packet::doHalfVector3(float* xyz) {
    if (!bWriting && readHalvesInPlace(xyz, 3)) return;
    doHalf(&xyz[0]);
    doHalf(&xyz[1]);
    doHalf(&xyz[2]);
    zeroFloatsOnError(xyz, 3);
}

// The four bytes are copied in the machine's own order and lose no precision, unlike doHalf.
void Packet::doFloat(float* value) {
    if (bWriting) return writeRaw(value, 4);
    // Infinity and not-a-number are never sent by a sound peer.
    if (readRaw(value, 4) && !std::isfinite(*value)) {
        *value = 0.0f;
        setError(kNotFinite);
    }
}

void Packet::doVector2(float* xyz) {
    doFloat(&xyz[0]);
    doFloat(&xyz[1]);
    xyz[2] = 0.0f;
    zeroFloatsOnError(xyz, 2);
}

void Packet::doVector3(float* xyz) {
    doFloat(&xyz[0]);
    doFloat(&xyz[1]);
    doFloat(&xyz[2]);
    zeroFloatsOnError(xyz, 3);
}

void Packet::doDoubleAsFloat(double* value) {
    float f = static_cast<float>(*value);
    doFloat(&f);
    if (!bWriting || !bWriterKeepsValues) *value = f;
}

// Bytes 0 and 2 change places on the wire: 11 22 33 44 in memory travels as 33 22 11 44. The swap
// undoes itself, so reading uses the same mapping. A failed read gives a colour of 0.
void Packet::doColor(uint32_t* color) {
    uint8_t memory[4];
    uint8_t wire[4];
    if (bWriting) {
        std::memcpy(memory, color, 4);
        wire[0] = memory[2];
        wire[1] = memory[1];
        wire[2] = memory[0];
        wire[3] = memory[3];
        writeRaw(wire, 4);
        return;
    }
    readRaw(wire, 4);
    memory[0] = wire[2];
    memory[1] = wire[1];
    memory[2] = wire[0];
    memory[3] = wire[3];
    std::memcpy(color, memory, 4);
}

// --- Strings ---------------------------------------------------------------

namespace {

// UTF-8 bytes of a character as the writer encodes it: nothing above U+FFFF
// travels, so those (and negative values) become U+FFFD.
uint32_t encodableCharacter(wchar_t character) {
    const uint32_t c = static_cast<uint32_t>(character);
    return c > 0xFFFF ? kReplacementCharacter : c;
}

// Must agree with the encoding branches of doUString, because the byte count is sent and the space
// reserved from these sizes before any character is encoded. Where wchar_t has 16 bits, each half
// of a surrogate pair counts as its own three-byte character.
int utf8Size(uint32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : 3; }

}  // namespace

// The count sent is in bytes, not characters: U+00E9 counts 2 and U+20AC counts 3. maxLength is in
// characters and applies only when reading; a negative one means no limit.
void Packet::doUString(std::wstring* text, int32_t maxLength) {
    if (bWriting) {
        // The byte count, then the masked bytes encoded straight into the buffer.
        size_t size = 0;
        for (wchar_t character : *text) size += static_cast<size_t>(utf8Size(encodableCharacter(character)));
        PACKET_ASSERT(size < static_cast<size_t>(BUFFERSIZE), "length<BUFFERSIZE");
        uint32_t count = static_cast<uint32_t>(size);
        doUInt(&count);
        // Comes after the count is written, since that write may itself move the buffer. The loop
        // then stores through out without further checks, relying on this reservation.
        reserve(static_cast<int32_t>(count));
        uint8_t* out = cursor;
        for (wchar_t character : *text) {
            const uint32_t c = encodableCharacter(character);
            if (c < 0x80) {
                *out++ = static_cast<uint8_t>(c ^ STRINGMASK);
            } else if (c < 0x800) {
                *out++ = static_cast<uint8_t>((0xC0 | c >> 6) ^ STRINGMASK);
                *out++ = static_cast<uint8_t>((0x80 | (c & 0x3F)) ^ STRINGMASK);
            } else {
                *out++ = static_cast<uint8_t>((0xE0 | c >> 12) ^ STRINGMASK);
                *out++ = static_cast<uint8_t>((0x80 | ((c >> 6) & 0x3F)) ^ STRINGMASK);
                *out++ = static_cast<uint8_t>((0x80 | (c & 0x3F)) ^ STRINGMASK);
            }
        }
        cursor = out;
        return;
    }
    text->clear();
    uint32_t count;
    readUIntRaw(&count);
    if (bError) return;
    // The count taken as unsigned: any top bit makes it too long.
    if (count >= static_cast<uint32_t>(BUFFERSIZE)) return setError(kLongString);
    const int32_t n = static_cast<int32_t>(count);
    if (n > remaining()) return setError(kShort);
    const uint8_t* in = cursor;
    const uint8_t* const end = in + n;
    // The whole string is skipped before decoding, so a text that ends early at a zero byte still
    // leaves the cursor at the next field.
    cursor += n;

    // Decoded in one pass into a buffer of the largest count, then copied
    // once. One- to three-byte sequences, their continuation bytes otherwise
    // unchecked; any other lead byte is one U+FFFD. The text ends at the
    // first zero byte, a character of 0, or a sequence that the end or a
    // zero byte cuts short.
    wchar_t decoded[BUFFERSIZE];
    // Each character uses up at least one byte, and the count is below BUFFERSIZE, so out cannot
    // pass the end of decoded.
    wchar_t* out = decoded;
    while (in != end) {
        const uint32_t lead = *in ^ STRINGMASK;
        uint32_t c;
        if (lead < 0x80) {
            c = lead;
            in += 1;
        } else if ((lead & 0xE0) == 0xC0) {
            // A masked byte equal to STRINGMASK is a plain zero. The length is tested first so
            // that in[1] is not read past the string.
            if (end - in < 2 || in[1] == STRINGMASK) break;
            c = (lead & 0x1F) << 6 | ((in[1] ^ STRINGMASK) & 0x3F);
            in += 2;
        } else if ((lead & 0xF0) == 0xE0) {
            if (end - in < 3 || in[1] == STRINGMASK || in[2] == STRINGMASK) break;
            c = (lead & 0x0F) << 12 | ((in[1] ^ STRINGMASK) & 0x3F) << 6 | ((in[2] ^ STRINGMASK) & 0x3F);
            in += 3;
        } else {
            // Only one byte is skipped, so a four-byte sequence gives four replacement characters:
            // its three continuation bytes are not valid leads either.
            c = kReplacementCharacter;
            in += 1;
        }
        if (c == 0) break;
        *out++ = static_cast<wchar_t>(c);
    }
    text->assign(decoded, static_cast<size_t>(out - decoded));
    if (maxLength >= 0 && text->size() > static_cast<size_t>(maxLength)) {
        text->clear();
        setError(kStringMaximum);
    }
}

// --- References ------------------------------------------------------------

bool Packet::doPointer2(OqaBase** object) {
    // Id 0 on the wire stands for null. The result is true only when there is an object; when
    // reading, false with bError clear means a null was sent, so test bError to tell it from a
    // failure.
    if (bWriting) {
        if (!*object) {
            uint32_t zero = 0;
            doUInt(&zero);
            return false;
        }
        const int32_t uid = (*object)->objectUID;
        PACKET_ASSERT(uid >= 0, "objectUID>=0");
        uint32_t wire = static_cast<uint32_t>(uid);
        doUInt(&wire);
        return true;
    }
    *object = nullptr;
    uint32_t uid;
    readUIntRaw(&uid);
    if (bError || uid == 0) return false;
    // The packet's own resolver takes precedence over the global hook. Ids above INT32_MAX are not
    // looked up, as the cast would turn them negative.
    PacketObjectResolver* resolver = pObjectResolver ? pObjectResolver : currentObjectResolver();
    OqaBase* found = (resolver && uid <= INT32_MAX) ? resolver->findObject(static_cast<int32_t>(uid)) : nullptr;
    if (!found) {
        setError(kUnknownObject);
        return false;
    }
    *object = found;
    return true;
}

bool Packet::doPointer(OqaBase** object) {
    // The raw form needs PACKET_LOCAL set and bNoRawPointers clear. Both sides must agree on this,
    // because the raw form takes eight bytes and the id form one to five.
    if (!(flags & PACKET_LOCAL) || bNoRawPointers) return doPointer2(object);
    // The pointer value itself: only meaningful inside this process.
    uint64_t value = reinterpret_cast<uintptr_t>(*object);
    doBytes(&value, 8);
    if (bWriting) return *object != nullptr;
    // Bytes read back name an object only when it is alive in this process.
    *object = nullptr;
    if (bError || value == 0) return false;
    // The number read is only compared with the addresses of live objects and not dereferenced, so
    // a stale one ends in an error. The search walks over all live objects on each read.
    OqaBase* found = nullptr;
    OQA->forEachLiveObject([&](OqaBase* candidate) {
        if (reinterpret_cast<uintptr_t>(candidate) == value) found = candidate;
    });
    if (!found) {
        setError(L"raw pointer names no live object");
        return false;
    }
    *object = found;
    return true;
}

void Packet::doResourcePointer2(OqaBase** resource) {
    std::wstring name;
    if (bWriting) {
        if (*resource) {
            PACKET_ASSERT(OQA->pResourceManager != nullptr, "OQA->pResourceManager!=NULL");
            name = OQA->pResourceManager->getName(*resource);
            // With bUnnamedResourceIsError set, a missing name marks the packet as failed and an
            // empty string is still written. Otherwise it is an assertion failure. An empty name
            // is what stands for null, so it must not pass silently for a real resource.
            if (name.empty() && bUnnamedResourceIsError)
                setError(kUnnamedResource);
            else
                PACKET_ASSERT(!name.empty(), "!name.empty()");
        }
        doUString(&name);
        return;
    }
    *resource = nullptr;
    doUString(&name);
    if (bError || name.empty()) return;
    ResourceManager* resources = OQA->pResourceManager;
    OqaBase* found = resources ? resources->find(name, false) : nullptr;
    if (!found) return setError(kUnknownResource);
    *resource = found;
}

void Packet::doClassID(RuntimeClass** record) {
    RuntimeClassManager* registry = RuntimeClassManager::getInstance();
    if (bWriting) {
        PACKET_ASSERT(*record != nullptr, "*_class!=NULL");
        // Persistent packets carry the four-byte classID. Others carry the shorter index into the
        // registry's array, which names the same class only if the reader's registry has the same
        // order.
        if (flags & PACKET_PERSISTENT) {
            uint32_t id = (*record)->classID;
            writeRaw(&id, 4);
        } else {
            PACKET_ASSERT((*record)->index >= 0, "_class->index>=0");
            uint32_t index = static_cast<uint32_t>((*record)->index);
            doUInt(&index);
        }
        return;
    }
    *record = nullptr;
    RuntimeClass* found = nullptr;
    if (flags & PACKET_PERSISTENT) {
        uint32_t id;
        if (!readRaw(&id, 4)) return;
        found = registry->findClass(id);
    } else {
        uint32_t index;
        readUIntRaw(&index);
        if (bError) return;
        // The index comes from the packet, so it is checked against the array's size; an index
        // past the end is reported as an unknown class.
        if (index < registry->classArray.size()) found = registry->classArray[index];
    }
    if (!found) return setError(kUnknownClass);
    *record = found;
}

void Packet::doNetAddress(NetAddress* netAddress) {
    uint32_t ip = netAddress->getIP();
    uint16_t port = netAddress->getPort();
    doBytes(&ip, 4);
    doBytes(&port, 2);
    // If either part fails to read, the whole address is reset, so a good IP is not left paired
    // with a port of 0.
    if (!bWriting) *netAddress = bError ? NetAddress() : NetAddress(ip, port);
}

void Packet::doSequenceHeader() {
    doUInt(&sequence);
    doBool(&bMoreFragments);
    // The flag may fail after the number was read. Resetting the number keeps half a header from
    // being taken for a real sequence; the flag itself is already false then.
    if (!bWriting && bError) sequence = 0;
}
