/*
 * Breaks a text into lines that fit a width and hangs them below the paragraph as TextLine
 * children. The constructor picks the wrapping direction from the language; either wrapper then
 * cuts one line per pass off its own copy of the text and hands it to addLine. The colour a line
 * ends with starts the next one, so a colour change carries over a break. The size is worked out
 * last because it needs the finished lines.
 */
#include "fx/TextParagraph.h"

#include <algorithm>

#include "engine/gfx/FontLanguage.h"
#include "engine/gfx/FontQuad.h"
#include "fx/TextLine.h"

TextParagraph::TextParagraph(const std::wstring& text, FontQuad* font, float maxWidth, float lineHeight_)
    : lineHeight(lineHeight_ < 0.0f ? static_cast<float>(font->fontHeightRaw) : lineHeight_) {
    // An empty text: one empty line, no size.
    if (text.empty()) {
        addLine(text, font, TextLine::DEFAULT_COLOUR);
        return;
    }
    if (FontLanguage::getRightToLeft())
        wrapRightToLeft(text, font, maxWidth);
    else
        wrapLeftToRight(text, font, maxWidth);

    // The block's size.
    for (int i = 0; i < getLineCount(); ++i) width = std::max(width, getLine(i)->width);
    // The spacing below the last line is not counted: three lines at lineHeight 30 with a
    // fontHeightRaw of 20 give 3 x 30 - (30 - 20) = 80.
    height = static_cast<float>(getLineCount()) * lineHeight - (lineHeight - static_cast<float>(font->fontHeightRaw));
}

// The cast relies on the children being TextLines; a child of another kind would also be counted
// as a line.
TextLine* TextParagraph::getLine(int n) const { return static_cast<TextLine*>(getChild(n)); }

uint32_t TextParagraph::addLine(const std::wstring& line, FontQuad* font, uint32_t colour) {
    TextLine* textLine = new TextLine(line, font, colour);
    appendChild(textLine);
    return textLine->endColour;
}

void TextParagraph::wrapLeftToRight(std::wstring text, FontQuad* font, float maxWidth) {
    // A space at the end closes the last line.
    text.push_back(L' ');
    uint32_t colour = TextLine::DEFAULT_COLOUR;
    const size_t none = std::wstring::npos;

    // One line per pass.
    while (!text.empty()) {
        // The furthest separator up to which the text is known to fit; -1 until one is found.
        long last = -1;
        size_t breakAt = 0;
        for (;;) {
            const size_t from = static_cast<size_t>(last + 1);
            const size_t bar = text.find(L'|', from);
            const size_t space = text.find(L' ', from);
            const bool bForced = bar != none && (space == none || bar < space);
            if (!bForced && space == none) {
                // What is left ends with the added space, so this cuts there and the pass empties
                // the text.
                breakAt = text.size() - 1;
                break;
            }
            const size_t candidate = bForced ? bar : space;
            float w = 0.0f, h = 0.0f;
            font->measureMarkedText(text.substr(0, candidate), &w, &h);
            if (w > maxWidth) {
                // If not even the first word fits, the line is cut after it and overflows. A
                // leading space (last is 0) does not count as a break either, as it would give an
                // empty line before the long word.
                breakAt = last > 0 ? static_cast<size_t>(last) : candidate;
                break;
            }
            last = static_cast<long>(candidate);
            // A bar ends the line even if more would fit. If the text before it is too wide, the
            // break falls earlier and a later pass meets the bar again.
            if (bForced) {
                breakAt = candidate;
                break;
            }
        }
        const std::wstring line = text.substr(0, breakAt);
        // The separator goes with the line, so each pass shortens the text. With room for two
        // words, "aa bb cc " gives "aa bb", leaves "cc ", and then gives "cc".
        text.erase(0, breakAt + 1);
        colour = addLine(line, font, colour);
    }
}

void TextParagraph::wrapRightToLeft(std::wstring text, FontQuad* font, float maxWidth) {
    // A space at the front closes the last (bottom) line.
    text.insert(text.begin(), L' ');
    uint32_t colour = TextLine::DEFAULT_COLOUR;
    const size_t none = std::wstring::npos;

    while (!text.empty()) {
        long last = -1;
        size_t breakAt = 0;
        for (;;) {
            // The added front space has been accepted, so the rest is one line. Without this stop,
            // last - 1 would turn into npos and the search would start again from the end, without
            // end.
            if (last == 0) {
                breakAt = 0;
                break;
            }
            // Backwards from before last, or from the end.
            const size_t from = last < 0 ? none : static_cast<size_t>(last - 1);
            const size_t bar = text.rfind(L'|', from);
            const size_t space = text.rfind(L' ', from);
            const bool bForced = bar != none && (space == none || bar > space);
            if (!bForced && space == none) {
                breakAt = 0;
                break;
            }
            const size_t candidate = bForced ? bar : space;
            float w = 0.0f, h = 0.0f;
            font->measureMarkedText(text.substr(candidate + 1), &w, &h);
            if (w > maxWidth) {
                breakAt = last >= 0 ? static_cast<size_t>(last) : candidate;
                break;
            }
            last = static_cast<long>(candidate);
            if (bForced) {
                breakAt = candidate;
                break;
            }
        }
        const std::wstring line = text.substr(breakAt + 1);
        // Cuts the separator and all behind it. With room for two words, " cc bb aa" gives "bb aa"
        // as the top line and leaves " cc" for the next.
        text.erase(breakAt);
        colour = addLine(line, font, colour);
    }
}
