#pragma once
// A sample source for the mixer: a block of decoded audio as interleaved
// stereo floats, decoded from Ogg Vorbis bytes held in memory, and the one
// operation refill that tells a channel where its block ends.
#include <memory>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/core/object/OqaBase.h"

class MemoryFile;

class MixerOGG : public OqaBase {
public:
    // Sample rate in Hz; 0 until the decoder is open.
    int rate = 0;
    // Channels that may play this source at once.
    int maxPlaybacks = 0;
    // The compressed bytes; not owned, kept alive by the owner while decoding.
    MemoryFile* pMemoryFile = nullptr;
    OggVorbis_File vf;
    bool loop = false;
    int totalFrames = 0;
    int channels = 0;
    // The current block, two floats per frame.
    std::unique_ptr<float[]> buffer;
    int numFloats = 0;
    int capacity = 0;
    // Byte position of the memory callbacks.
    int readPosition = 0;
    // Sticky: the data could not be decoded (reported in the log when found
    // on the main thread). A source in error delivers nothing more.
    bool bError = false;

    // Opens the decoder over the file's bytes and reads rate, channels and length.
    MixerOGG(MemoryFile* memoryFile, bool loop, int maxPlaybacks);
    ~MixerOGG() override;
    MixerOGG(const MixerOGG&) = delete;
    MixerOGG& operator=(const MixerOGG&) = delete;

    // Called by a channel when it is built (cursor and max -1) and at the
    // start of every block it mixes; false ends that channel.
    virtual bool refill(int* playCursor, int* playMax) = 0;

protected:
    // A source that fills its block itself, without a decoder.
    MixerOGG(int rate, bool loop, int maxPlaybacks);

    // Writes n decoded frames at float offset `at` of the buffer, one channel
    // duplicated into both sides; answers the floats written. The caller
    // keeps at + 2n within the capacity.
    int storeFrames(float** pcm, int n, int at);
    // Checks that the stream being read still has the opened channel count;
    // marks the source in error otherwise.
    bool checkCurrentChannels(bool bLog);
    // Marks the source in error and, from the main thread, logs why.
    void fail(bool bLog, const wchar_t* format, ...);
    std::wstring getName() const;

private:
    bool bDecoderOpen = false;
};
