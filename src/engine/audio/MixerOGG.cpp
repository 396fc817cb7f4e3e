/*
 * Opens an Ogg Vorbis decoder over bytes in memory and gives the derived sources the shared steps
 * for decoding into their block. The decoder gets at the data only through three callbacks, which
 * keep their place in the source's readPosition. A derived refill or constructor reads frames,
 * checks them with checkCurrentChannels and interleaves them with storeFrames; a failure sets
 * bError, which stays set.
 */
#include "engine/audio/MixerOGG.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <cstring>

#include "engine/core/Logger.h"
#include "engine/core/io/MemoryFile.h"
#include "platform/WideText.h"

namespace {

// The memory callbacks: the file's bytes, never read or placed past their end.
size_t readCallback(void* destination, size_t size, size_t count, void* dataSource) {
    MixerOGG* source = static_cast<MixerOGG*>(dataSource);
    const ByteBuffer& bytes = source->pMemoryFile->bytes;
    // A size of 0 is turned away before the divisions below.
    if (size == 0 || source->readPosition >= bytes.length) return 0;
    const size_t left = static_cast<size_t>(bytes.length - source->readPosition);
    // Comparing by division keeps size * count from overflowing. With 10 bytes left, size 4 and
    // count 3, all 10 are copied and 2 whole items are reported.
    size_t n = count > left / size ? left : size * count;
    memcpy(destination, bytes.data + source->readPosition, n);
    source->readPosition += static_cast<int>(n);
    return n / size;
}

int seekCallback(void* dataSource, ogg_int64_t offset, int whence) {
    MixerOGG* source = static_cast<MixerOGG*>(dataSource);
    const ogg_int64_t size = source->pMemoryFile->bytes.length;
    ogg_int64_t position;
    switch (whence) {
        case SEEK_SET: position = offset; break;
        case SEEK_CUR: position = source->readPosition + offset; break;
        case SEEK_END: position = size + offset; break;
        default: return -1;
    }
    // Clamped to the data, so that positions stay within 32 bits.
    if (position < 0) position = 0;
    if (position > size) position = size;
    source->readPosition = static_cast<int>(position);
    return 0;
}

long tellCallback(void* dataSource) { return static_cast<MixerOGG*>(dataSource)->readPosition; }

}  // namespace

MixerOGG::MixerOGG(MemoryFile* memoryFile, bool loop, int maxPlaybacks)
    : maxPlaybacks(maxPlaybacks), pMemoryFile(memoryFile), loop(loop) {
    memset(&vf, 0, sizeof vf);
    // There is no close callback, because the memory file belongs to someone else.
    const ov_callbacks cb = {readCallback, seekCallback, nullptr, tellCallback};
    const int result = memoryFile ? ov_open_callbacks(this, &vf, nullptr, 0, cb) : OV_EFAULT;
    if (result != 0) {
        memset(&vf, 0, sizeof vf);
        // bDecoderOpen is still false here, so the destructor does not clear a decoder that never
        // opened.
        fail(true, L"Could not open the Ogg Vorbis data (error %d).", result);
        return;
    }
    bDecoderOpen = true;
    const vorbis_info* info = ov_info(&vf, -1);
    channels = info ? info->channels : 0;
    rate = info ? static_cast<int>(info->rate) : 0;
    // The cap also lets a caller double the frame count into floats: 2 * 0x3FFFFFFF still fits an
    // int.
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    // The decoder's counts are the file's word: kept within the int fields.
    totalFrames = total < 0 ? 0 : total > 0x3FFFFFFF ? 0x3FFFFFFF : static_cast<int>(total);
    if (channels != 1 && channels != 2) fail(true, L"Unhandled number of channels: %d", channels);
}

MixerOGG::MixerOGG(int rate, bool loop, int maxPlaybacks)
    : rate(rate), maxPlaybacks(maxPlaybacks), loop(loop), channels(2) {
    memset(&vf, 0, sizeof vf);
}

MixerOGG::~MixerOGG() {
    if (bDecoderOpen) ov_clear(&vf);
}

int MixerOGG::storeFrames(float** pcm, int n, int at) {
    float* out = buffer.get() + at;
    const float* left = pcm[0];
    // Mono reads pcm[0] for both sides, as there is no pcm[1].
    const float* right = channels == 2 ? pcm[1] : pcm[0];
    for (int i = 0; i < n; ++i) {
        *out++ = left[i];
        *out++ = right[i];
    }
    return 2 * n;
}

bool MixerOGG::checkCurrentChannels(bool bLog) {
    // A chained Ogg file can change its channel count between links, while storeFrames relies on
    // the count found at opening. Going on with a mono link in a stereo source would read a
    // missing pcm[1].
    const vorbis_info* info = ov_info(&vf, -1);
    const int current = info ? info->channels : 0;
    if (current == channels) return true;
    fail(bLog, L"Unhandled number of channels: %d", current);
    return false;
}

void MixerOGG::fail(bool bLog, const wchar_t* format, ...) {
    bError = true;
    if (!bLog) return;
    va_list args;
    va_start(args, format);
    const std::wstring text = formatStringV(format, args);
    va_end(args);
    OQA_LOG(L"%s: %s", getName().c_str(), text.c_str());
}

std::wstring MixerOGG::getName() const { return pMemoryFile ? pMemoryFile->name : std::wstring(L"(no file)"); }
