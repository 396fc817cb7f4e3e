/*
 * Replays a recorded stream of network payloads against the running clock. The constructor opens
 * the file, playbackHeader must then succeed before nextPacket yields anything, and nextPacket is
 * polled for one record per call. After the header and raw generator state, the file repeats an
 * 8-byte time, a 4-byte length and that many payload bytes. The time is read one record ahead, so
 * between calls the stream stands at the length of the record that nextTime refers to.
 */
#include "engine/net/NetPlayback.h"

#include <cmath>
#include <cstring>

#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRecorder.h"
#include "platform/FileStream.h"
#include "platform/Platform.h"
#include "platform/Utf8Field.h"

namespace {

// Assembles the value lowest byte first, whatever the machine's byte order: 01 02 00 00 gives 513.
// The cast before the shift keeps the top byte out of the sign bit of an int.
int32_t getInt(const uint8_t* at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

double getDouble(const uint8_t* at) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(at[i]) << (8 * i);
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

// The longest network tick period a recording may carry, in seconds.
constexpr double kMaxTickPeriod = 60.0;

double now() { return OQA && OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : 0.0; }

}  // namespace

NetPlayback::NetPlayback(const std::wstring& fileName_) : fileName(fileName_) {
    stream = std::make_unique<FileStream>(fileName, FileStream::MODE_READ);
    if (!stream->isOpen) {
        OQA_LOG(L"Cannot open the recording %s.", fileName.c_str());
        stream.reset();
    }
}

NetPlayback::~NetPlayback() = default;

// Closing the stream makes every later read fail, so a damaged file cannot be resumed halfway
// through a record.
void NetPlayback::fail(const wchar_t* reason) {
    OQA_LOG(L"Playback of %s ended: %s.", fileName.c_str(), reason);
    bFinished = true;
    stream.reset();
}

bool NetPlayback::readExactly(void* bytes, int count) {
    return stream && stream->read(bytes, count) == count;
}

// Zero bytes is the normal end and is not logged; 1 to 7 bytes is a cut record. bFinished is left
// to the caller in the first case.
bool NetPlayback::readTime(double* time) {
    uint8_t bytes[8];
    const int got = stream ? stream->read(bytes, 8) : 0;
    if (got == 0) return false;
    if (got != 8) {
        fail(L"the file is cut inside a record");
        return false;
    }
    *time = getDouble(bytes);
    if (!std::isfinite(*time)) {
        fail(L"a record's time is not a number");
        return false;
    }
    return true;
}

bool NetPlayback::playbackHeader(uint32_t* hostUID, double* netTickPeriod, NetRandom* random) {
    if (!stream) return false;
    uint8_t header[64];
    if (!readExactly(header, sizeof header)) {
        fail(L"the header is cut short");
        return false;
    }
    if (utf8CStringToWide(header, 32) != OQA_PRODUCT_ID) {
        fail(L"not a recording of this game");
        return false;
    }
    if (utf8CStringToWide(header + 32, 16) != OQA_VERSION) {
        fail(L"a recording of another version");
        return false;
    }
    const double period = getDouble(header + 52);
    if (!std::isfinite(period) || period < 0 || period > kMaxTickPeriod) {
        fail(L"the network tick period is out of range");
        return false;
    }
    // The state is copied as raw object bytes, so its recorded size must equal this build's.
    if (getInt(header + 60) != static_cast<int32_t>(sizeof(NetRandom))) {
        fail(L"the random state has the wrong size");
        return false;
    }
    NetRandom state;
    if (!readExactly(&state, static_cast<int>(sizeof state))) {
        fail(L"the header is cut short");
        return false;
    }
    if (state.index < 0 || state.index > NetRandom::indexUnseeded) {
        fail(L"the random state is damaged");
        return false;
    }
    *hostUID = static_cast<uint32_t>(getInt(header + 48));
    *netTickPeriod = period;
    std::memcpy(static_cast<void*>(random), &state, sizeof state);

    double t0 = 0;
    if (!readTime(&t0)) return true;  // no record: finished at once
    const double t = now();
    // With the clock at 50 and a first stamp of 12 the offset is 38, so a record stamped 12.5 is
    // due at 50.5.
    timeOffset = t - t0;
    nextTime = t;
    bFinished = false;
    return true;
}

Packet* NetPlayback::nextPacket() {
    if (!stream || bFinished) return nullptr;
    const double t = now();
    if (nextTime > t) return nullptr;
    uint8_t lengthBytes[4];
    if (!readExactly(lengthBytes, 4)) {
        fail(L"the file is cut inside a record");
        return nullptr;
    }
    const int32_t length = getInt(lengthBytes);
    // Checked before the length sizes the allocation; zero is valid and gives an empty packet.
    if (length < 0 || length > NetRecorder::MAXRECORDLENGTH) {
        fail(L"a record's length is out of range");
        return nullptr;
    }
    Packet* packet = new Packet(PACKET_NETWORK, length);
    if (length > 0 && !readExactly(packet->buffer, length)) {
        // Half a packet would be misread: it is not delivered.
        delete packet;
        fail(L"the file is cut inside a record");
        return nullptr;
    }
    packet->cursor = packet->buffer + length;
    packet->rewindToRead();

    double next = 0;
    // A missing or damaged next stamp ends the playback, but the packet already read is complete
    // and is still returned.
    if (!readTime(&next)) {
        bFinished = true;
    } else {
        nextTime = timeOffset + next;
    }
    // F11 held: no waiting; the records after keep their intervals.
    OqaInput* input = OQA ? OQA->pInput : nullptr;
    if (!bFinished && input && input->isKeyPressed(DIK_F11) && nextTime > t) {
        // The offset shrinks by the skipped wait: at 102 with the next record due at 105 it drops
        // by 3, and that record is due at once.
        timeOffset -= nextTime - t;
        nextTime = t;
    }
    return packet;
}
