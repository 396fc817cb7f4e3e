#pragma once
// Writes a role's traffic to a recording: a header (product, version, host
// UID, network tick period, the shared generator's memory), then records of
// a time stamp, a length and the bytes of a packet the role processed.
//
// The file is written while the game runs; the first failed write is logged
// and ends the recording, so that a disk that fills up costs nothing more.
// A recording stops the same way, with one log line, before a record would
// take the file past its size cap: a peer that floods the role with
// payloads cannot fill the disk through it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object/OqaBase.h"

class FileStream;
class NetRandom;
class Packet;

class NetRecorder : public OqaBase {
public:
    // Header bytes before the first record.
    static constexpr int32_t HEADERSIZE = 5064;
    // Longest record a recording holds; a longer one is refused when
    // written and taken as damage when read.
    static constexpr int32_t MAXRECORDLENGTH = 1 << 20;
    // Size a recording stops short of, unless told otherwise.
    static constexpr int64_t MAXFILESIZE = int64_t{64} << 20;

    // The size cap of this recording, in bytes.
    int64_t maxFileSize;

    // The file written; NULL when opening failed or a write failed.
    std::unique_ptr<FileStream> stream;

    // Opens the file for writing, replacing an existing one.
    explicit NetRecorder(const std::wstring& fileName, int64_t maxFileSize = MAXFILESIZE);
    ~NetRecorder() override;

    void writeHeader(uint32_t hostUID, const NetRandom& random, double netTickPeriod);
    // Time, used length, used bytes.
    void recordPacket(const Packet* packet);
    // Bytes written so far.
    int64_t getFileSize() const { return fileSize; }

private:
    std::wstring fileName;
    int64_t fileSize = 0;
    // Ends the recording after a failed write.
    void checkWrite();
};
