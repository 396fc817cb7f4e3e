#pragma once
// Lines of text crawling away in perspective: the labels lie on the plane
// z = 0, the camera looks at it from below, and every label rises at a
// constant speed, fades out as it nears the middle of the screen, vanishes
// above it and is deleted a little further up. The owner adds all lines
// first; from then on the crawl runs by itself and the owner decides when
// it ends (the credits screen once no label is left).
#include <cstdint>
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/gfx/Context.h"

class ContextCreditsRoll : public Context {
public:
    // Units per second the labels rise.
    static constexpr float RISE_SPEED = 20.0f;
    // The first line stands this far above the bottom edge of the logical screen.
    static constexpr int FIRST_LINE_OFFSET = 32;
    // Line advance as a multiple of the font's line height.
    static constexpr double LINE_SPACING = 1.15;
    // Depth of each fade band, and how far past the top a label is deleted.
    static constexpr float FADE_BAND = 128.0f;
    static constexpr float DELETE_MARGIN = 64.0f;
    // Near the bottom of the band a label is transparent up to 32 above its
    // edge and opaque from 160 above it. Lines start higher up, so only a
    // label placed lower by hand fades in.
    static constexpr float FADE_IN_START = 32.0f;
    static constexpr float FADE_IN_EDGE = 160.0f;

    // Label colours: the white face, the grey copy behind it and a heading's
    // light-grey back layer.
    static constexpr uint32_t COLOUR_FACE = 0xFFFFFFFFu;
    static constexpr uint32_t COLOUR_EDGE = 0xFF808080u;
    static constexpr uint32_t COLOUR_HEADING_BACK = 0xFFC0C0C0u;

    // Label alignments (FontQuad draw flags; the low bits draw nothing
    // different): centred, the label's default; centred; left edge on the
    // point, vertically centred.
    static constexpr int ALIGN_CENTRE_DEFAULT = 5;
    static constexpr int ALIGN_CENTRE = 4;
    static constexpr int ALIGN_LEFT_MIDDLE = 0x12;

    // Parent of every label of the crawl, in the order they were added; a
    // child of the context.
    OqaBase* pLines = nullptr;
    // Added to every label's position each second.
    Vector velocity{0.0f, RISE_SPEED, 0.0f};
    // y of the next line.
    float cursor = 0.0f;

    ContextCreditsRoll();
    ~ContextCreditsRoll() override = default;

    // One label at the cursor, the cursor unchanged: nothing visible for two
    // empty texts, one centred text when the right one is empty, otherwise
    // two columns whose gap is centred on x = 0 (sides swapped when the
    // language reads right to left).
    void addEntry(const std::wstring& left, const std::wstring& right, uint32_t colour, float z);
    // A white entry (with a grey copy behind it at high detail), then the
    // cursor moves down one line of the medium font.
    void addLine(const std::wstring& left, const std::wstring& right);
    // Three layers of the text in the large font at every detail level, then
    // the cursor moves down one line of that font.
    void addHeading(const std::wstring& text);
    // The game's credits list.
    void fillCredits();

    // The fades, then every live label rises, fades by height and is marked
    // for deletion once well past the top.
    void tickContents(double time, double delta) override;

private:
    // Line advance of a font's line height, worked out in double.
    void advanceCursor(int lineHeight);
};
