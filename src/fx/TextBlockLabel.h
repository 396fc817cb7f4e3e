#pragma once
// A multi-line, coloured text laid out by TextParagraph as a block of
// TextLabel children, one per coloured piece; the pieces follow the block.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class TextLabel;

class TextBlockLabel : public Renderable {
public:
    // The paragraph's size.
    float width = 0.0f;
    float height = 0.0f;
    // Delete the block once its last piece is gone.
    uint8_t bDeleteWhenEmpty = 1;

    // The template is only read: its text, font, colour, flags, position and timing.
    TextBlockLabel(const TextLabel& templateLabel, float maxWidth, float lineHeight);

    void tick(double time, double delta) override;
    void render() override;
    // The pieces take the block's transform.
    void updateVisuals() override;
};
