#pragma once
// A bar that shows a fraction 0..1 by uncovering a frame of a texture atlas
// from its left edge (or bottom edge), over an optional background frame.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class Quad;
class Texture;

class PercentageBar : public Renderable {
public:
    // Draws the filled part; pointer picking passes through it.
    class BarPart : public Renderable {
    public:
        bool isUnderPointer() override { return false; }
    };

    // Not owned: holds both frames.
    Texture* pTexture = nullptr;
    int32_t barFrameIndex = 0;
    bool bVertical = false;
    float fraction = 0.0f;
    // Its skin is a Quad that it owns.
    BarPart barPart;

    // A background index below 0: no background.
    PercentageBar(Texture* texture, int32_t backgroundFrameIndex, int32_t barFrameIndex, bool vertical);
    ~PercentageBar() override;

    // Shows f clamped to 0..1.
    void setFraction(float f);
    // Nothing while hidden; else the background, then the filled part in the bar's colour.
    void render() override;
    // The filled part follows the bar's transform.
    void updateVisuals() override;
    bool isUnderPointer() override { return false; }

private:
    Quad* barFrame() const;
};
