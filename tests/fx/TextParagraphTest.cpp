// Text lines and paragraphs on a font made by the test (glyphs 5 wide with
// spacing 1, so a letter advances 6; a space advances 4).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/FontQuad.h"
#include "fx/TextLine.h"
#include "fx/TextParagraph.h"
#include "support/ExpectFatal.h"
#include "support/GlyphFont.h"
#include "support/TextureFixtures.h"

namespace {

constexpr uint32_t DEFAULT_COLOUR = 0x00010000u;
constexpr uint32_t YELLOW = 0xFF00FFFFu;
constexpr uint32_t RED = 0xFF0000FFu;
constexpr uint32_t BROWN = 0xFF004080u;

std::wstring lineText(const TextLine* line) {
    std::wstring out;
    for (int i = 0; i < line->getPieceCount(); ++i) out += line->getPiece(i)->text;
    return out;
}

std::string narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

}  // namespace

TEST(TextParagraph, WrapsAtSpacesAndBars) {
    WindowlessTextureEngine rig;
    GlyphFont glyphs(5, 16, 1);
    glyphs.finish();
    struct Case {
        const wchar_t* text;
        float maxWidth;
        int rightToLeft;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {L"AB|CD", 1000, 0, {L"AB", L"CD"}},
        // "one two" measures 40 with its trailing spacing.
        {L"one two three", 40, 0, {L"one two", L"three"}},
        {L"one two three", 39, 0, {L"one", L"two", L"three"}},
        {L"abcdefgh xy z", 22, 0, {L"abcdefgh", L"xy z"}},
        {L"a  b", 1000, 0, {L"a  b"}},
        {L"a|", 1000, 0, {L"a", L""}},
        {L"one\x1e{ff0000}two three", 40, 0, {L"one\x1e{ff0000}two", L"three"}},
        // Right to left: the top line holds the end of the stored text.
        {L"C B A", 16, 1, {L"B A", L"C"}},
        {L"C B A", 15, 1, {L"A", L"B", L"C"}},
        {L"A|B C", 1000, 1, {L"B C", L"A"}},
        {L"abcdefgh xy", 10, 1, {L"xy", L"abcdefgh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text) + " / " + std::to_string(int(c.maxWidth)));
        ScopedFontLanguage language(L"1252", L"Yes", c.rightToLeft);
        TextParagraph paragraph(c.text, glyphs.font.get(), c.maxWidth, -1);
        ASSERT_EQ(paragraph.getLineCount(), int(c.lines.size()));
        float widest = 0;
        for (int i = 0; i < paragraph.getLineCount(); ++i) {
            std::wstring expected = c.lines[size_t(i)];
            // The marks are not text.
            const size_t mark = expected.find(L'\x1e');
            if (mark != std::wstring::npos) expected.erase(mark, 9);
            EXPECT_EQ(narrow(lineText(paragraph.getLine(i))), narrow(expected)) << "line " << i;
            widest = std::max(widest, paragraph.getLine(i)->width);
        }
        EXPECT_EQ(paragraph.width, widest);
        EXPECT_EQ(paragraph.lineHeight, 16.0f);
    }
}

TEST(TextParagraph, SizeColoursAndTheEmptyText) {
    WindowlessTextureEngine rig;
    GlyphFont glyphs(5, 16, 1);
    glyphs.finish();
    FontQuad* font = glyphs.font.get();

    // Three lines of height 20 with a 16 high font: 56; the widest line's width.
    TextParagraph three(L"AB|ABC|A", font, 1000, 20);
    EXPECT_EQ(three.height, 56.0f);
    EXPECT_EQ(three.width, 18.0f);

    // A colour set on line 1 and not reset carries into line 2; "{000001}"
    // returns to the default colour; "{804000}" is brown.
    TextParagraph coloured(L"\x1e{ffff00}yellow text|more\x1e{000001}plain \x1e{804000}brown", font, 1000, -1);
    ASSERT_EQ(coloured.getLineCount(), 2);
    const TextLine* first = coloured.getLine(0);
    ASSERT_EQ(first->getPieceCount(), 1);
    EXPECT_EQ(first->getPiece(0)->colour, YELLOW);
    EXPECT_EQ(first->endColour, YELLOW);
    const TextLine* second = coloured.getLine(1);
    ASSERT_EQ(second->getPieceCount(), 3);
    EXPECT_EQ(second->getPiece(0)->text, L"more");
    EXPECT_EQ(second->getPiece(0)->colour, YELLOW);
    EXPECT_EQ(second->getPiece(1)->text, L"plain ");
    EXPECT_EQ(second->getPiece(1)->colour, DEFAULT_COLOUR);
    EXPECT_EQ(second->getPiece(2)->colour, BROWN);
    // Piece widths carry their trailing spacing: "more" 24, "plain " 31 (the
    // 'i' is 2 wide, the space 4), "brown" 30.
    EXPECT_EQ(second->getPiece(0)->width, 24.0f);
    EXPECT_EQ(second->getPiece(1)->width, 31.0f);
    EXPECT_EQ(second->width, 85.0f);

    // The empty text: one line of one empty piece in the default colour, no size.
    TextParagraph empty(L"", font, 100, -1);
    ASSERT_EQ(empty.getLineCount(), 1);
    ASSERT_EQ(empty.getLine(0)->getPieceCount(), 1);
    EXPECT_EQ(empty.getLine(0)->getPiece(0)->text, L"");
    EXPECT_EQ(empty.getLine(0)->getPiece(0)->colour, DEFAULT_COLOUR);
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.height, 0.0f);

    // A line keeps the colour it is given; a mark cut short by the end changes nothing.
    TextLine red(L"", font, RED);
    EXPECT_EQ(red.getPiece(0)->colour, RED);
    EXPECT_EQ(red.endColour, RED);
    TextLine cut(L"AB\x1e{ff", font, RED);
    ASSERT_EQ(cut.getPieceCount(), 1);
    EXPECT_EQ(cut.getPiece(0)->text, L"AB");
    EXPECT_EQ(cut.endColour, RED);
}

TEST(TextParagraph, UnreadableMarkIsFatalAndOutsideTextIsCleanedFirst) {
    WindowlessTextureEngine rig;
    GlyphFont glyphs(5, 16, 1);
    glyphs.finish();
    EXPECT_FATAL(TextLine(L"x\x1e" L"abcdefghy", glyphs.font.get(), RED),
                 regexLiteral("Couldn't extract markup from line 'abcdefgh'"));

    // A name or chat line from a peer may hold any character: cleaned, it is plain text.
    struct Case {
        const wchar_t* outside;
        const wchar_t* cleaned;
    };
    const Case cases[] = {
        {L"Bob\x1e" L"abcdefgh", L"Bobabcdefgh"},
        {L"\x1e{ff0000}red", L"{ff0000}red"},
        {L"tab\there\r\n\x01\x1f end", L"tabhere end"},
        {L"\x1e", L""},
        {L"caf\xe9 \x20ac", L"caf\xe9 \x20ac"},
    };
    for (const Case& c : cases) {
        const std::wstring cleaned = TextLine::cleanOutsideText(c.outside);
        EXPECT_EQ(narrow(cleaned), narrow(c.cleaned));
        TextParagraph paragraph(cleaned, glyphs.font.get(), 1000, -1);
        EXPECT_EQ(paragraph.getLine(0)->getPiece(0)->colour, DEFAULT_COLOUR);
    }
}
