#pragma once
// Animated text: a container of AnimatedGlyphs (one per glyph picture, flying
// in from the centre of each line) or of TextLabels (one per word), laid out
// from an anchor with alignment flags. The HUD's message lines and the story
// scenes' subtitles.
#include <cstdint>
#include <string>

#include "engine/core/object/OqaBase.h"

class FontQuad;

class TextDisplay : public OqaBase {
public:
    // Alignment flags.
    enum {
        ALIGN_CENTER_X = 0x04,
        ALIGN_RIGHT = 0x08,
        ALIGN_CENTER_Y = 0x10,
        ALIGN_ABOVE = 0x20,
    };

    // Where the text breaks into lines; the screen width.
    float wrapWidth = 0.0f;
    // Deletes itself once no glyph or label is left.
    bool bDeleteWhenEmpty = true;
    // Not owned.
    FontQuad* font = nullptr;
    float position[2] = {0.0f, 0.0f};
    float z = 0.0f;
    // One glyph per character (true) or one label per word.
    bool bAnimateGlyphs = false;
    uint32_t alignFlags = 0;
    // When set, the first frame that draws a new text logs
    // "<shownName> shows "<text>" at t=<engine time>.".
    const wchar_t* shownName = nullptr;

    TextDisplay(FontQuad* font, bool bAnimateGlyphs, uint32_t alignFlags, float x, float y, float z);

    // Replaces what is shown by the text, for that many seconds.
    void showText(const std::wstring& text, double seconds);

    void tick(double time, double delta) override;
    void render() override;

private:
    // The text whose first frame is still to be logged.
    std::wstring unloggedText;
};
