#pragma once
// A bare engine with a log, a user configuration, a file manager on the disk
// (a fresh temporary folder that is also the current folder), a time keeper
// on a clock the test moves, and the real audio service on SDL's dummy
// driver (or whatever SDL_AUDIODRIVER names). The device is paused unless
// asked otherwise, so that a test runs the mix itself.
#include <memory>
#include <string>

#include "engine/core/FileManager.h"
#include "engine/core/Oqa.h"
#include "support/TempHome.h"

class Logger;
class Mixer;
class MemoryIniFile;
class OqaAudio;
class TimeKeeper;

struct AudioEngine {
    TempHome home{true};
    Oqa engine{Oqa::BareTag{}};
    FileManager files;
    std::unique_ptr<MemoryIniFile> config;
    std::unique_ptr<TimeKeeper> timeKeeper;
    OqaAudio* audio = nullptr;

    // The engine time the time keeper reports, in seconds.
    static double now;

    explicit AudioEngine(const char* configText = "", bool bPaused = true);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    Mixer* mixer() const;
    std::string logText() const;
    // Writes a file into the current folder.
    void writeFile(const std::string& name, const std::string& bytes) const;
    // Runs the mix for frames output frames (as the device would) and
    // answers the interleaved 16-bit samples.
    std::vector<short> mixFrames(int frames) const;
};
