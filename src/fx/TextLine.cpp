/*
 * Cuts a line at its colour marks into child pieces, measuring each as it is added, and then sums
 * their widths. The running colour is kept in endColour, so a caller can start the next line with
 * it.
 */
#include "fx/TextLine.h"

#include <cwchar>

#include "engine/core/ErrorManager.h"
#include "engine/gfx/FontQuad.h"
#include "platform/Color.h"
#include "platform/WideText.h"

namespace {

constexpr size_t MARK_LENGTH = 8;

}  // namespace

TextLine::TextLine(const std::wstring& text, FontQuad* font, uint32_t colour) {
    // An empty text: one empty piece.
    if (text.empty()) {
        addPiece(text, font, colour);
        endColour = colour;
        return;
    }

    // Pieces between the marks.
    uint32_t current = colour;
    size_t start = 0;
    // Each pass either leaves the loop or moves start past a whole mark, so the loop ends.
    while (start < text.size()) {
        const size_t mark = text.find(COLOUR_MARK, start);
        const size_t end = mark == std::wstring::npos ? text.size() : mark;
        // Marks side by side add no empty piece; a line of marks alone has no pieces but still
        // sets endColour.
        if (end > start) addPiece(text.substr(start, end - start), font, current);
        if (mark == std::wstring::npos) break;
        // A mark cut short by the end of the text changes nothing.
        if (text.size() - (mark + 1) < MARK_LENGTH) break;
        const std::wstring markText = text.substr(mark + 1, MARK_LENGTH);
        start = mark + 1 + MARK_LENGTH;
        unsigned int m = 0;
        if (std::swscanf(markText.c_str(), L"{%08x}", &m) != 1)
            OQA_FATAL(L"Couldn't extract markup from line '%s'", markText.c_str());
        // A mark is written red first while the packed colour keeps red in the lowest byte:
        // {FF8000} becomes 0xFF0080FF. Forcing alpha to 255 also keeps a marked colour from
        // equalling DEFAULT_COLOUR, whose alpha is 0.
        current = m == 1 ? DEFAULT_COLOUR : swapRedBlue(m) | 0xFF000000u;
    }

    // Width and the colour at the end.
    for (int i = 0; i < getPieceCount(); ++i) width += getPiece(i)->width;
    endColour = current;
}

void TextLine::addPiece(const std::wstring& text, FontQuad* font, uint32_t colour) {
    TextPiece* piece = new TextPiece();
    piece->text = text;
    piece->colour = colour;
    float height = 0.0f;
    font->measureText(text, true, nullptr, &piece->width, &height);
    appendChild(piece);
}

std::wstring TextLine::cleanOutsideText(const std::wstring& text) { return removeControlCharacters(text); }
