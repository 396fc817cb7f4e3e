/*
 * Produces finished glyph pictures that share one line grid. The constructor searches for a size
 * that fits the style and fixes size64, capitalTop and baseline, which the drawing methods then
 * use. Characters and icons arrive as a coverage plane with an advance, and finish turns both into
 * a cell, adding the outline, choosing the size and mixing the colours.
 */
#include "GlyphRenderer.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "FontFace.h"
#include "IconGlyphs.h"

namespace datagen::fonts {
namespace {

constexpr std::uint8_t kFill[3] = {255, 255, 255};
constexpr std::uint8_t kOutline[3] = {0x1b, 0x10, 0x30};

}  // namespace

GlyphRenderer::GlyphRenderer(const FontStyle& fontStyle, const std::string& typefaceFolder)
    : style(fontStyle), face(std::make_unique<FontFace>(typefaceFolder + "/" + fontStyle.typeface)) {
    face->setWidthPercent(style.widthPercent);
    // Find the size, in steps of a quarter texel up to a quarter larger, at
    // which the small letters start the lines' distance below the capitals.
    // The capitals' height then sets the baseline.
    const int wanted = style.lowercaseTopRow - style.capitalTopRow;
    for (int size = style.size64; size <= style.size64 * 5 / 4; size += 16) {
        int advance = 0;
        // Both letters are drawn with the baseline at row 0, so their tops are negative and only
        // the difference counts: -10 for H and -7 for x give 3.
        const InkBounds capital = face->render('H', size, 0, advance).inkBounds();
        const InkBounds small = face->render('x', size, 0, advance).inkBounds();
        if (!capital.any || !small.any)
            break;
        if (small.top - capital.top != wanted)
            continue;
        size64 = size;
        // The style's row includes the outline, so the fill starts that much lower: row 3 with an
        // outline of 1 puts it on row 4.
        capitalTop = style.capitalTopRow + style.outline;
        baseline = capitalTop + (capital.bottom - capital.top);
        return;
    }
    throw std::runtime_error(std::string("no size of ") + style.typeface + " fits the lines of " + style.fileName);
}

GlyphRenderer::~GlyphRenderer() = default;

bool GlyphRenderer::isAccent(char32_t c) {
    switch (c) {
    case 0x0060: case 0x00A8: case 0x00AF: case 0x00B0: case 0x00B4: case 0x00B8:
    case 0x02C6: case 0x02C7: case 0x02D8: case 0x02D9: case 0x02DB: case 0x02DC: case 0x02DD:
        return true;
    default:
        return false;
    }
}

GlyphImage GlyphRenderer::character(char32_t codePoint) {
    // Checked first because render answers a missing glyph with an empty plane, which would pass
    // as a tiny blank cell.
    if (!face->hasGlyph(codePoint)) {
        char text[80];
        std::snprintf(text, sizeof text, "no glyph for U+%04X in %s", static_cast<unsigned>(codePoint),
                      style.typeface);
        throw std::runtime_error(text);
    }
    int advance = 0;
    CoveragePlane fill = face->render(codePoint, size64, baseline, advance);
    // Tall ink is fitted between the first row, or the second when an outline needs the first, and
    // the top of the capitals. Rows from capitalTop down stay as rendered, so letter bodies keep
    // their shape under an accent.
    fill.squeezeAbove(style.outline, capitalTop);
    return finish(std::move(fill), advance, isAccent(codePoint));
}

GlyphImage GlyphRenderer::icon(int code) {
    int advance = 0;
    CoveragePlane fill = drawIcon(code, *face, {capitalTop, baseline, size64}, advance);
    // An advance of 0 marks a code without a drawing or a symbol without ink; both become a
    // space's width.
    if (advance == 0)
        return blank();
    return finish(std::move(fill), advance, false);
}

GlyphImage GlyphRenderer::editorSymbol(int index) {
    int advance = 0;
    CoveragePlane fill = drawEditorSymbol(index, *face, {capitalTop, baseline, size64}, advance);
    if (advance == 0)
        return blank();
    return finish(std::move(fill), advance, false);
}

// Only the advance of the space is used; its plane is dropped.
GlyphImage GlyphRenderer::blank() {
    int advance = 0;
    face->render(' ', size64, baseline, advance);
    return finish(CoveragePlane(), advance, false);
}

std::array<std::uint8_t, 3> GlyphRenderer::clearColour() const {
    const std::uint8_t* clear = style.outline > 0 ? kOutline : kFill;
    return {clear[0], clear[1], clear[2]};
}

GlyphImage GlyphRenderer::dummy() const {
    const std::array<std::uint8_t, 3> clear = clearColour();
    return GlyphImage{1, 1, {clear[0], clear[1], clear[2], 0}};
}

GlyphImage GlyphRenderer::finish(CoveragePlane fill, int advance, bool accent) const {
    // Without an outline this plane is empty and reads as 0 everywhere, so the blending below
    // serves both kinds of font.
    const CoveragePlane outline = style.outline > 0 ? fill.dilated() : CoveragePlane();
    InkBounds ink = (style.outline > 0 ? outline : fill).inkBounds();
    const int lineBottom = baseline + style.outline;

    // Width: the advance less the letter spacing, so that the font's pen moves
    // by the typeface's own advance. Room is made on the left for ink before
    // the pen and for half of a negative spacing; an accent is cut to its ink
    // so that the fonts centre it over its letter.
    int pad = style.charSpacing < 0 ? (1 - style.charSpacing) / 2 : 0;
    // An advance of 8 gives a cell of 7 at spacing 1, and of 10 at spacing -2.
    int width = advance - style.charSpacing;
    int height = lineBottom;
    if (ink.any) {
        if (accent) {
            // Shifts the ink to column 0, whichever side of the pen it starts on. The rows above
            // it stay, keeping the accent's height in the line.
            pad = -ink.left;
            width = ink.right - ink.left;
            height = ink.bottom;
        } else {
            // Ink starting at -2 raises the pad to 2, and the cell widens if the ink would
            // otherwise be cut at the right.
            pad = std::max(pad, -ink.left);
            width = std::max(width, pad + ink.right);
            height = std::max(height, ink.bottom);
        }
    }
    // A glyph without ink or advance still gets one texel.
    width = std::max(width, 1);
    height = std::max(height, 1);

    GlyphImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    const std::uint8_t* clear = style.outline > 0 ? kOutline : kFill;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int f = fill.at(x - pad, y);
            // The larger value keeps a at least as big as f, so a - f is the outline's share and
            // never negative.
            const int a = std::max(f, static_cast<int>(outline.at(x - pad, y)));
            std::uint8_t* texel = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Colours are weighted by share, with a / 2 added for rounding. With f 100 and a 200,
            // red is (25500 + 2700 + 100) / 200 = 141. Texels with a of 0 take the clear colour,
            // which also avoids dividing by zero.
            for (int c = 0; c < 3; ++c)
                texel[c] = a == 0 ? clear[c]
                                  : static_cast<std::uint8_t>((kFill[c] * f + kOutline[c] * (a - f) + a / 2) / a);
            texel[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

}  // namespace datagen::fonts
