#pragma once
// A story scene with the device on Earth: the artifacts assembled as a giant
// fan whose blades turn at spinSpeed and whose glow shows at glowLevel. The
// fan rides on the Earth picture wherever it moves. Every frame: the fan's
// values and blade frame, the timeline and children, then the ride.
#include "fx/InterpolatedValue.h"
#include "game/effects/LoopingSound.h"
#include "game/screens/StoryOverlay.h"

class AnimatedProp;
class Renderable;
class Texture;

class StoryFanScene : public StoryOverlay {
public:
    // Blade steps per second at full speed; at most half a turn a frame.
    static constexpr double SPIN_RATE = 8.0;
    static constexpr double MAX_SPIN_STEP = 0.5;

    // "fan": the blade frames, then the glow; not owned.
    Texture* fanFrames = nullptr;
    // The Earth, the blades and the glow, in that order.
    AnimatedProp* planet = nullptr;
    Renderable* blade = nullptr;
    Renderable* glow = nullptr;
    // 0..1: still to full speed in 8 s; dark to glowing in 4 s.
    InterpolatedValue spinSpeed{1, true, false, 0.125f};
    InterpolatedValue glowLevel{1, true, false, 0.25f};
    // Where the blades are in their turn, 0..1.
    float spinPhase = 0.0f;
    LoopingSound fanSound;

    explicit StoryFanScene(const wchar_t* sceneName);
    ~StoryFanScene() override = default;

    // The Earth with the fan on it, appended to the prop layer.
    void addFan();
    void tickContents(double time, double delta) override;
};
