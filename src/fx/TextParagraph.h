#pragma once
// A text wrapped into TextLines no wider than a width, broken at spaces and
// at '|'. Right-to-left languages store their texts in display order, so
// their lines are taken from the end of the text.
#include <string>

#include "engine/core/object/OqaBase.h"

class FontQuad;
class TextLine;

class TextParagraph : public OqaBase {
public:
    // The widest line's width.
    float width = 0.0f;
    // (lines - 1) x lineHeight + the font's fontHeightRaw.
    float height = 0.0f;
    // Distance between the tops of two lines.
    float lineHeight = 0.0f;

    // lineHeight below 0: the font's fontHeightRaw.
    TextParagraph(const std::wstring& text, FontQuad* font, float maxWidth, float lineHeight);

    // The lines, top first (children).
    TextLine* getLine(int n) const;
    int getLineCount() const { return static_cast<int>(getChildCount()); }

private:
    void wrapLeftToRight(std::wstring text, FontQuad* font, float maxWidth);
    void wrapRightToLeft(std::wstring text, FontQuad* font, float maxWidth);
    // Appends the line; returns its end colour.
    uint32_t addLine(const std::wstring& line, FontQuad* font, uint32_t colour);
};
