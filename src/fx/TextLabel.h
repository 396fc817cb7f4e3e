#pragma once
// The ordinary on-screen text: one text in one font with an alignment, an
// optional drop shadow, a start delay and a show time with fade-in and
// fade-out; it deletes itself when its time is over unless asked not to.
#include <cstdint>
#include <string>

#include "engine/gfx/Renderable.h"

class FontQuad;

class TextLabel : public Renderable {
public:
    uint8_t bDeleteWhenDone = 1;
    uint8_t bShadow = 1;
    // Seconds before the label starts.
    double delay = 0.0;
    // Seconds shown once started.
    double showTime = 999999.0;
    // Seconds of fade at the start and before the end; 0 = none.
    double fadeInTime = 0.0;
    double fadeOutTime = 0.0;
    // Draw flags of FontQuad; 5 = centred horizontally.
    int flags = 5;
    // Not owned.
    FontQuad* font = nullptr;
    std::wstring text;
    // Seconds shown so far.
    double age = 0.0;

    TextLabel(const std::wstring& text, FontQuad* font, uint32_t colour, float x, float y, float z);

    // Delay, age and fades; children are not ticked.
    void tick(double time, double delta) override;
    void render() override;

    // Squeezes a text wider than maxWidth to it (x only, or both ways when uniform).
    void fitToWidth(float maxWidth, bool uniform);
};
