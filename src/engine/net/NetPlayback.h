#pragma once
// Reads a recording (see NetRecorder) and hands out its records as they fall
// due on the time keeper's clock, the first one at once.
//
// A recording is outside input: a header of another product, version or
// generator size, a period or generator state out of range, a record length
// out of range, a time stamp that is not a number, or a file cut inside a
// record ends the playback (logged) instead of being trusted.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object/OqaBase.h"

class FileStream;
class NetRandom;
class Packet;

class NetPlayback : public OqaBase {
public:
    // True until a valid header was read, and again after the last record.
    bool bFinished = true;
    // The file read; NULL when opening failed.
    std::unique_ptr<FileStream> stream;
    // Clock time at which the next record is due.
    double nextTime = 0;
    // Added to a recorded time to give its due time.
    double timeOffset = 0;

    explicit NetPlayback(const std::wstring& fileName);
    ~NetPlayback() override;

    // Reads the header into the values given; they are changed only when the
    // whole header is valid. False when it is not (or there is no file).
    bool playbackHeader(uint32_t* hostUID, double* netTickPeriod, NetRandom* random);
    // The next due record as a packet in reading mode, or NULL; the caller
    // processes and deletes it.
    Packet* nextPacket();

private:
    std::wstring fileName;
    // Ends the playback with a reason for the log.
    void fail(const wchar_t* reason);
    bool readExactly(void* bytes, int count);
    // The time stamp of the next record; false at the end of the file.
    bool readTime(double* time);
};
