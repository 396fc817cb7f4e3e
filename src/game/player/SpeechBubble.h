#pragma once
// A comic-style bubble with word-wrapped text, shown for a limited time in
// world space. It grows with its text and extends up and to the right of its
// position; the owner places, ticks and renders it.
#include <cstdint>
#include <string>

#include "engine/gfx/Renderable.h"

class FontQuad;
class FrameSkin;
class TextParagraph;

class SpeechBubble : public Renderable {
public:
    // Ask to be removed when the time runs out.
    bool bDeleteWhenDone = true;
    // 0 or 1: the bubble picture.
    int32_t style = 0;
    FontQuad* font = nullptr;
    // The laid-out text; owned.
    TextParagraph* paragraph = nullptr;
    // For text pieces without a colour of their own.
    uint32_t textColour = 0xfff0a800u;
    // Seconds left; drawn only while above 0.
    double displayTime = 0.0;

    // The small font, a frame of "gui-game-speechBubble" by style and look.
    SpeechBubble(int32_t style, bool bAlternative);
    ~SpeechBubble() override;

    // An empty text hides the bubble. seconds <= 0: 0.1 s a character, at
    // least 2.5 s; width <= 0: a third of the logical screen.
    void setText(const std::wstring& text, double seconds, int width);

    void tick(double time, double delta) override;
    // A soft shadow (with text shadows on), the bubble, then each line
    // centred on the bubble's middle.
    void render() override;

    // Moved left and down as far as needed for the frame, at the bubble's
    // scale, to lie inside the rectangle (left, top, right, bottom; y up),
    // but never past its left or bottom edge.
    void keepInside(const float* rect);

    FrameSkin* getFrameSkin() const;
};
