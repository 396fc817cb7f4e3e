#pragma once
// Streamed music: the compressed Ogg file is held in memory and decoded one
// block at a time on the audio thread.
#include <string>

#include "engine/core/io/MemoryFile.h"
#include "engine/core/object/OqaBase.h"

class MixerOGGstream;

class SoundStream : public OqaBase {
public:
    enum { FLAG_LOOP = 1 };

    MemoryFile memoryFile;
    // The last volume set was 0.
    bool silenced = false;
    // Where to play on when the presentation comes back; 0: nothing to resume.
    float resumePosition = 0.0f;
    // Owned; none until loaded.
    MixerOGGstream* source = nullptr;
    int channelId = -1;
    std::wstring name;
    int flags = 0;
    bool bBypassWad = false;

    SoundStream(const std::wstring& name, int flags);
    ~SoundStream() override;

    void load();
    // From a position 0..1, unless its channel is playing at a volume above 0.
    void play(float position);
    void stop();
    void setVolume(float volume, double seconds);
    bool isPlaying();
    void unload();
    void onOQAmodeChange(int oldMode, int newMode) override;
    void onLowMemory() override;

private:
    int loadedBytes = 0;

    // Stops its channels and deletes the decoder; true when there was one.
    bool release();
};
