#pragma once
// One line of text split into runs of one colour at its colour marks
// (U+001E and "{RRGGBB}"; "{000001}" returns to the drawer's colour).
#include <cstdint>
#include <string>

#include "engine/core/object/OqaBase.h"

class FontQuad;

// A run of one colour, without marks.
class TextPiece : public OqaBase {
public:
    std::wstring text;
    // Measured with trailing spacing.
    float width = 0.0f;
    // Packed colour, or TextLine::DEFAULT_COLOUR.
    uint32_t colour = 0;
};

class TextLine : public OqaBase {
public:
    // Red 0, green 0, blue 1, alpha 0: the piece takes the drawer's colour.
    static constexpr uint32_t DEFAULT_COLOUR = 0x00010000u;
    static constexpr wchar_t COLOUR_MARK = 0x1E;

    // Sum of the piece widths.
    float width = 0.0f;
    // The colour in effect at the end of the line.
    uint32_t endColour = 0;

    // Splits and measures; colour is the colour at the start of the line. A
    // mark that cannot be read is fatal: texts from outside the program go
    // through cleanOutsideText first.
    TextLine(const std::wstring& text, FontQuad* font, uint32_t colour);

    // The pieces in text order (children).
    TextPiece* getPiece(int n) const { return static_cast<TextPiece*>(getChild(n)); }
    int getPieceCount() const { return static_cast<int>(getChildCount()); }

    // A text that did not come from the program itself (names, chat, reasons
    // from a peer or a file) without control characters U+0000 to U+001F,
    // so it can carry no colour mark.
    static std::wstring cleanOutsideText(const std::wstring& text);

private:
    void addPiece(const std::wstring& text, FontQuad* font, uint32_t colour);
};
