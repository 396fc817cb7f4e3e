#pragma once
// A sound effect: an Ogg file decoded whole on first use (or at once without
// delayed loading), played through short-lived SoundChannel handles.
#include <string>

#include "engine/core/object/OqaBase.h"

class MixerOGGstatic;
class MixerOGG;
struct Vector;

class Sound : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    enum { FLAG_LOOP = 1 };

    // Engine time of the last start of one of its channels.
    double lastStartTime = 0;
    // Least time between two starts.
    double minInterval = 0;
    // Range of the random rate offset of play and playPanned.
    float pitchMin = 0.0f;
    float pitchMax = 0.0f;
    // Owned; none until loaded and after a release.
    MixerOGGstatic* source = nullptr;
    int byteSize = 0;
    std::wstring name;
    int flags = 0;
    int maxPlaybacks = 0;
    bool bBypassWad = false;

    Sound(const std::wstring& name, int flags, int maxPlaybacks);
    ~Sound() override;

    void load();
    // The decoded sound, loaded first when needed; NULL while audio is off.
    MixerOGG* getSampleSource();
    // Once, at a random rate 1 + pitchMin .. 1 + pitchMax.
    void play();
    // A factor up to 100, Hz above.
    void playAtRate(float rate);
    // At the factor 1.0595 to the power n.
    void playSemitones(int n);
    // At a random rate, panned by the position's x across the screen.
    void playPanned(const Vector& position);
    void unload();
    void onOQAmodeChange(int oldMode, int newMode) override;
    void onLowMemory() override;

    // The rate factor of playSemitones.
    static float semitoneFactor(int n);

private:
    float randomRateFactor() const;
    void release();
};
