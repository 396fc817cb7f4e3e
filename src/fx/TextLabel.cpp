/*
 * Runs a text through a delay, a shown phase and an end, using delay and age as its only clocks.
 * tick rewrites the alpha in color during fades, and render reads it for the shadow. A label whose
 * age reaches showTime stops drawing at once and asks for deletion on the following tick.
 */
#include "fx/TextLabel.h"

#include <algorithm>

#include "engine/gfx/FontQuad.h"

TextLabel::TextLabel(const std::wstring& text_, FontQuad* font_, uint32_t colour, float x, float y, float z)
    : font(font_), text(text_) {
    color = colour;
    position = Vector(x, y, z);
    updateVisuals();
}

void TextLabel::tick(double, double dt) {
    // Waiting.
    if (delay > 0.0) {
        delay -= dt;
        // The tick that uses up the delay goes on below and adds its whole dt to age.
        if (delay > 0.0) return;
    }

    // Shown: age and fades.
    if (showTime > age) {
        age = std::min(showTime, age + dt);
        if (fadeInTime > 0.0 || fadeOutTime > 0.0) {
            double f = 1.0;
            // With a fade time of 0 its branch cannot be taken, so neither division is by 0. If
            // the fades overlap, fade-in wins.
            if (age < fadeInTime)
                f = age / fadeInTime;
            else if (age > showTime - fadeOutTime)
                f = (showTime - age) / fadeOutTime;
            // Replaces the colour's own alpha, so a fading label reaches 255 between its fades. A
            // quarter of the way through a fade-in gives 63.
            const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(f * 255.0)) & 0xFFu;
            color = (color & 0x00FFFFFFu) | alpha << 24;
        }
        return;
    }

    // Done.
    if (bDeleteWhenDone) bDestroyRequested = true;
}

void TextLabel::render() {
    if (bHidden || delay > 0.0 || age >= showTime || !font) return;
    if (bShadow) {
        const uint32_t alpha = color >> 24;
        // A black shadow at about a quarter of the text's alpha, so it fades along: 255 gives 64,
        // 128 gives 32.
        const uint32_t shadow = static_cast<uint32_t>(static_cast<int>(alpha / 255.0 * 64.0)) << 24;
        font->drawTextWithShadow(this, flags, text, shadow, Vector(0.0f, -2.0f, 0.0f));
    } else {
        font->drawTextWith(this, flags, text);
    }
}

void TextLabel::fitToWidth(float maxWidth, bool uniform) {
    float width = 0.0f, height = 0.0f;
    font->measureText(text, false, nullptr, &width, &height);
    // Texts that fit are not enlarged; one 200 wide with maxWidth 100 gets scale 0.5.
    if (width <= maxWidth) return;
    const float s = maxWidth / width;
    if (uniform) {
        setScale(s);
    } else {
        scale = Vector(s, 1.0f, 1.0f);
        updateVisuals();
    }
}
