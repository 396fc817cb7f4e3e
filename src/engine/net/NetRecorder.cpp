/*
 * Turns a session's start state and its packets into one byte stream, with the integers and
 * doubles it packs laid out low byte first. The constructor opens the stream, writeHeader must
 * come before the first recordPacket, and every later packet appends one record. A null stream is
 * the single sign that recording is over, so calls made after a failure return at once. fileSize
 * follows each write and is what the cap is measured against.
 */
#include "engine/net/NetRecorder.h"

#include <cstring>

#include "engine/core/Logger.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetRandom.h"
#include "platform/FileStream.h"
#include "platform/Platform.h"
#include "platform/Utf8Field.h"

namespace {

void putInt(uint8_t* at, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

void putDouble(uint8_t* at, double value) {
    uint64_t v;
    std::memcpy(&v, &value, 8);
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

NetRecorder::NetRecorder(const std::wstring& fileName_, int64_t maxFileSize_)
    : maxFileSize(maxFileSize_), fileName(fileName_) {
    stream = std::make_unique<FileStream>(fileName, FileStream::MODE_WRITE);
    if (!stream->isOpen) stream.reset();
}

NetRecorder::~NetRecorder() {
    if (!stream) return;
    // Checked once more after closing, so that a failure flagged by the close itself is still
    // logged.
    stream->close();
    checkWrite();
}

void NetRecorder::checkWrite() {
    if (!stream || !stream->bFailed) return;
    OQA_LOG(L"Recording to %s stopped: write failed (error %d).", fileName.c_str(), stream->failErrno);
    stream.reset();
}

void NetRecorder::writeHeader(uint32_t hostUID, const NetRandom& random, double netTickPeriod) {
    if (!stream) return;
    uint8_t header[64] = {};
    toUtf8Field32(header, OQA_PRODUCT_ID);
    toUtf8Field16(header + 32, OQA_VERSION);
    putInt(header + 48, static_cast<int32_t>(hostUID));
    putDouble(header + 52, netTickPeriod);
    putInt(header + 60, static_cast<int32_t>(sizeof(NetRandom)));
    stream->write(header, sizeof header);
    // Raw memory of 5000 bytes, which with the 64 bytes above makes up HEADERSIZE, 5064.
    stream->write(&random, static_cast<int>(sizeof(NetRandom)));
    fileSize += static_cast<int64_t>(sizeof header) + static_cast<int64_t>(sizeof(NetRandom));
    checkWrite();
}

void NetRecorder::recordPacket(const Packet* packet) {
    if (!stream) return;
    const int32_t length = packet->usedLength();
    if (length < 0 || length > MAXRECORDLENGTH) {
        OQA_LOG(L"Recording to %s stopped: a packet of %d bytes is too long to record.", fileName.c_str(), length);
        stream.reset();
        return;
    }
    uint8_t head[12];
    const int64_t recordSize = static_cast<int64_t>(sizeof head) + length;
    // The 12 head bytes count too: with 100 bytes left, a packet of 88 bytes still fits and one of
    // 89 ends the recording.
    if (fileSize + recordSize > maxFileSize) {
        OQA_LOG(L"Recording to %s stopped: it reached its cap of %lld bytes.", fileName.c_str(),
                static_cast<long long>(maxFileSize));
        stream.reset();
        return;
    }
    putDouble(head, packet->time);
    putInt(head + 8, length);
    stream->write(head, sizeof head);
    if (length > 0) stream->write(packet->buffer, length);
    fileSize += recordSize;
    checkWrite();
}
