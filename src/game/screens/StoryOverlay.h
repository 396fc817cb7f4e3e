#pragma once
// Base of the story scenes: a local context over the frozen game with a
// layer for its props and one for its subtitle, played by the overlay stack.
// The scenes are stand-ins for now: each shows its class name and closes
// itself after 2 s of its own clock.
#include <string>

#include "fx/ContextBlender.h"

class SoundStream;

class StoryOverlay : public ContextBlender {
public:
    static constexpr double STAND_IN_LENGTH = 2.0;

    // Started when the scene becomes the front one; not owned.
    SoundStream* music = nullptr;
    // The scene's two children: its props, and its subtitle in screen space.
    OqaBase* propLayer = nullptr;
    Context* subtitleLayer = nullptr;
    // The scene's class name, shown while it plays.
    std::wstring sceneName;

    explicit StoryOverlay(const wchar_t* sceneName);
    ~StoryOverlay() override = default;

    // Starts the music, when set.
    void onActivate(bool bFirstTime) override;
};
