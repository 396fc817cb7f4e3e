#pragma once
// The engine's serialiser. Each `do` operation writes the variable when the
// packet is in writing mode and reads it back into the same variable
// otherwise, so a class describes its wire form once for both directions.
//
// Writing checks its room and grows the buffer. Reading checks every length
// against the bytes that are there: input that runs short or does not decode
// sets a sticky error flag, after which every operation yields zero values
// and the cursor stays at the end. The caller checks hasError() once at the
// end. Fatal errors are kept for what the program itself writes wrongly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object/OqaBase.h"
#include "platform/NetAddress.h"

class Node;
class ReceivedPacket;
class RuntimeClass;

enum PacketFlags {
    PACKET_NETWORK = 1,
    PACKET_LOCAL = 2,
    // Classes travel as 32-bit class IDs instead of registry indices.
    PACKET_PERSISTENT = 4,
};

// Finds objects by network UID for Packet::doPointer2. The network role
// implements it; a packet uses its own resolver when one is set, otherwise
// the one that Packet::currentObjectResolver returns.
class PacketObjectResolver {
public:
    virtual ~PacketObjectResolver() = default;
    // The object registered under the UID (above 0), or NULL when there is
    // none: the packet then counts as malformed.
    virtual OqaBase* findObject(int32_t uid) = 0;
};

class Packet : public OqaBase {
public:
    // Limit of an encoded string's UTF-8 bytes (exclusive).
    static constexpr int32_t BUFFERSIZE = 1024;
    // Buffer size for a negative size at construction.
    static constexpr int32_t DEFAULTSIZE = 0x40000;
    // Every string byte, on the wire as in saved games and level files, is
    // XORed with it.
    static constexpr uint8_t STRINGMASK = 0xAA;

    int32_t flags;
    bool bWriting = true;
    Node* sender = nullptr;
    // The context of the datagram that completed a peer's payload, until the
    // payload is executed; while a packet is executed, its context (so that
    // what reads it can refuse it). Not copied with the header.
    std::shared_ptr<ReceivedPacket> received;
    NetAddress address;
    double time = 0;
    int32_t sequence = -1;
    bool bMoreFragments = false;
    // Raw pointer properties go through doPointer2 even in a local packet.
    bool bNoRawPointers = false;
    // Writing a resource that has no name marks this packet malformed (a
    // level the editor saves, which then refuses) instead of failing the
    // program's assertion; the name goes out empty.
    bool bUnnamedResourceIsError = false;
    // The half-float writers and doDoubleAsFloat leave the written variables
    // as they were (z of doHalfVector2 too): for a packet that no peer reads
    // to keep in step with the writer (a recording of this peer's own world),
    // which must not change the world it records.
    bool bWriterKeepsValues = false;
    uint8_t* bitByte = nullptr;
    // Mask of the next bit in bitByte; 0: no bit byte open.
    uint8_t bitMask = 0;
    int32_t bitIndex = 0;
    int32_t bufferSize = 0;
    // Bytes the buffer really holds (bufferSize or more).
    int32_t bufferCapacity = 0;
    // Readable bytes in reading mode; bufferSize in writing mode.
    int32_t length = 0;
    uint8_t* buffer = nullptr;
    uint8_t* cursor = nullptr;
    // Resolves UIDs for this packet; NULL: the current resolver.
    PacketObjectResolver* pObjectResolver = nullptr;

    // Installed by the network role: the resolver of the current role, or
    // NULL when none is current (the role derives from PacketObjectResolver
    // and sets this to a function returning THEROLE). The default returns NULL.
    static PacketObjectResolver* (*currentObjectResolver)();

    // Negative size: DEFAULTSIZE bytes; 0: no buffer until the first write.
    explicit Packet(int32_t flags = 0, int32_t size = -1);
    ~Packet() override;
    // Packets and their buffers come from the thread's packet pool.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    // Cursor to the start, bit state and error cleared, length = bufferSize;
    // the mode stays.
    void rewindToWrite();
    // Writing mode required: length = bytes written, cursor to the start,
    // bit state and error cleared, reading mode.
    void rewindToRead();
    // Bytes from the cursor to the end of the readable bytes.
    int32_t remaining() const;
    // Bytes written (writing mode) or readable (reading mode).
    int32_t usedLength() const;

    // The sticky error of a malformed input and its first reason.
    bool hasError() const { return bError; }
    const wchar_t* getErrorReason() const { return errorReason; }
    // Marks the packet malformed (for readers built on top of it): the cursor
    // goes to the end and every later read yields zero.
    void setError(const wchar_t* reason);

    // A new packet with the next n bytes at the cursor and this packet's
    // header fields; the cursor advances by n. A negative n, or one past the
    // readable bytes, marks both packets malformed and the new one is empty.
    Packet* extractPacket(int32_t n);
    // A new packet with this packet's used bytes followed by n bytes at the
    // offset of the other's buffer; its cursor stands after them. A range
    // outside the other's buffer, or a size past INT32_MAX, adds nothing and
    // marks the new packet malformed.
    Packet* concatenate(const Packet* other, int32_t offset, int32_t n) const;
    // Appends this packet's used bytes at the target's cursor; an empty
    // target first takes the header fields and turns to writing mode.
    void appendTo(Packet* target) const;
    // bWriting, sender, address, time, sequence, bMoreFragments.
    void copyHeaderTo(Packet* target) const;
    // CRC-32 of n bytes at the offset; negative n: up to usedLength. A range
    // outside the buffer marks the packet malformed and gives 0.
    uint32_t crc32(int32_t offset, int32_t n);

    // The encodings. Readers store zero values once the packet is malformed.
    void doBytes(void* bytes, int32_t n);
    // Sign and low six bits in the first byte, seven more bits in each
    // following byte; bit 7 tells that another byte follows.
    void doInt(int32_t* value) {
        if (!bWriting) {
            if (!bError) {
                const ptrdiff_t left = buffer + length - cursor;
                // A one-byte code (bit 7 clear), the common case, read in place.
                const uint32_t byte = left > 0 ? *cursor : 0x80u;
                if (byte < 0x80) [[likely]] {
                    ++cursor;
                    *value = oneByteValues[byte];
                    return;
                }
                // Room for the longest code: one check up front, then in place.
                if (left >= 5) {
                    if (const uint8_t* next = decodeLongInt(cursor, value)) {
                        cursor = const_cast<uint8_t*>(next);
                        return;
                    }
                }
            }
            // Near the end, and what does not decode: the careful reader,
            // which also gives the reason.
            return readInt(value);
        }
        // Room for the longest code: written in place, no copy.
        if (bufferSize - (cursor - buffer) >= 5) {
            cursor = encodeInt(cursor, *value);
            return;
        }
        writeIntGrowing(*value);
    }
    // Carries every 32-bit pattern (five bytes for the top bit).
    void doUInt(uint32_t* value);
    void doUInt(int32_t* value);
    void doBool(bool* value);
    // Reading changes only bit i of the byte.
    void doBit(uint8_t* byte, int i);
    // The low n bits (n at most 8), bit 0 first; reading changes only those.
    void doBits(uint8_t* byte, int n);
    // On writing the variable becomes the value the half float decodes to, so
    // the writer goes on with exactly the number its readers get; the same
    // holds for every half-float operation below (unless bWriterKeepsValues).
    void doHalf(float* value);
    void doHalfDouble(double* value);
    // Two consecutive floats.
    void doHalfPair(float* pair);
    // x and y of three floats; z becomes 0 on both sides.
    void doHalfVector2(float* xyz);
    void doHalfVector3(float* xyz);
    // A raw 4-byte float. Reading infinity or not-a-number marks the packet
    // malformed; so do the vectors and doDoubleAsFloat.
    void doFloat(float* value);
    void doVector2(float* xyz);
    void doVector3(float* xyz);
    // Both sides end up with the float value (unless bWriterKeepsValues).
    void doDoubleAsFloat(double* value);
    // Memory bytes b0 b1 b2 b3 travel as b2 b1 b0 b3.
    void doColor(uint32_t* color);
    // maxLength in characters, checked on reading; negative: none.
    void doUString(std::wstring* text, int32_t maxLength = -1);
    // Object by UID; 0 is NULL. Returns whether the pointer is not NULL.
    // Local packets replace this with their own reference encoding.
    virtual bool doPointer2(OqaBase** object);
    // The pointer value itself in a local packet without bNoRawPointers,
    // otherwise doPointer2.
    bool doPointer(OqaBase** object);
    // The resource's name from the resource manager; "" is NULL. A resource
    // without a name is a fatal assertion unless bUnnamedResourceIsError.
    void doResourcePointer2(OqaBase** resource);
    // Registry index, or class ID under PACKET_PERSISTENT.
    void doClassID(RuntimeClass** record);
    void doNetAddress(NetAddress* netAddress);
    // sequence as doUInt, then bMoreFragments as doBool.
    void doSequenceHeader();

    // Half-float codes, exposed for tests and tools.
    static uint16_t floatToHalf(float value);
    static float halfToFloat(uint16_t half);
    // Whether our writer can produce the code: 0, or a magnitude between the
    // two clamps (0x0010 to 0x7FEF).
    static bool isValidHalf(uint16_t half);

protected:
    // Room for n more bytes at the cursor: the buffer grows as needed.
    void reserve(int32_t n);
    void writeRaw(const void* bytes, int32_t n);
    // False (and the packet malformed, the bytes zero) when n bytes are not there.
    bool readRaw(void* bytes, int32_t n);
    // Steps the bit state, opening a bit byte when needed; false when a
    // reader finds no byte to open.
    bool nextBit();
    void clearBitState();
    void zeroFloatsOnError(float* values, int n);
    // Reads n (at most 3) half floats with one check of their bytes, when
    // all are there and all are codes our writer makes; otherwise reads and
    // changes nothing, and the careful reader finds the reason.
    bool readHalvesInPlace(float* values, int n);

private:
    bool bError = false;

    // The code of the value at out (five bytes of room); returns its end.
    static uint8_t* encodeInt(uint8_t* out, int32_t value) {
        const bool negative = value < 0;
        uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        const uint8_t first = static_cast<uint8_t>((magnitude & 0x3F) | (negative ? 0x40 : 0));
        magnitude >>= 6;
        if (!magnitude) {
            *out = first;
            return out + 1;
        }
        *out++ = static_cast<uint8_t>(first | 0x80);
        while (magnitude >= 0x80) {
            *out++ = static_cast<uint8_t>((magnitude & 0x7F) | 0x80);
            magnitude >>= 7;
        }
        *out = static_cast<uint8_t>(magnitude);
        return out + 1;
    }
    // The values of the one-byte codes: bit 6 the sign, bits 0-5 the
    // magnitude.
    static const std::array<int8_t, 128> oneByteValues;
    // The value of a code of two to five bytes at in (five readable bytes)
    // into *value; returns the code's end, or NULL with *value untouched for
    // a code too long or out of range. A code longer than it needs to be
    // reads as readInt reads it.
    static const uint8_t* decodeLongInt(const uint8_t* in, int32_t* value) {
        const uint32_t first = in[0];
        uint32_t byte = in[1];
        uint32_t magnitude = (first & 0x3F) | (byte & 0x7F) << 6;
        int n = 2;
        if (byte & 0x80) {
            byte = in[2];
            magnitude |= (byte & 0x7F) << 13;
            n = 3;
            if (byte & 0x80) {
                byte = in[3];
                magnitude |= (byte & 0x7F) << 20;
                n = 4;
                if (byte & 0x80) {
                    // The last byte holds bits 27 to 31 and nothing more;
                    // bit 31 is set only in the most negative value.
                    byte = in[4];
                    if (byte > 0x10) return nullptr;
                    magnitude |= byte << 27;
                    if (magnitude > 0x7FFFFFFFu + ((first >> 6) & 1)) return nullptr;
                    n = 5;
                }
            }
        }
        // Negated without a branch: the sign is as likely as not.
        const uint32_t negative = 0u - ((first >> 6) & 1);
        *value = static_cast<int32_t>((magnitude ^ negative) - negative);
        return in + n;
    }
    // doInt near the end of the buffer, and doInt's reading of longer codes
    // and of what does not decode.
    void writeIntGrowing(int32_t value);
    void readInt(int32_t* value);
    const wchar_t* errorReason = nullptr;

    void grow(int64_t needed);
    void readUIntRaw(uint32_t* value);
};
