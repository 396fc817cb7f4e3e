// The fonts' glyph pages: one set per code page for the code-page archives,
// and the tiny font's two symbol pages for the main archive.
#include <string>

#include "CodePageTable.h"
#include "FontStyle.h"
#include "GlyphPages.h"
#include "GlyphRenderer.h"
#include "IconGlyphs.h"
#include "datagen/GeneratedData.h"

#ifndef OQA_DEJAVU_DIR
#define OQA_DEJAVU_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace datagen {
namespace {

using fonts::GlyphImage;
using fonts::GlyphRenderer;

constexpr int kSpacePosition = 32;
constexpr int kDotlessIPosition = 127;
constexpr int kFirstTinyPosition = 33;
constexpr int kLastTinyPosition = 126;
constexpr int kGuiSymbolCount = 31;  // control codes 0x00-0x1E

// The glyph of one code-page position of a text page.
GlyphImage positionGlyph(GlyphRenderer& renderer, const fonts::CodePageTable& table, int position) {
    if (position < kSpacePosition)
        return renderer.icon(position);
    if (position == kSpacePosition)
        return renderer.dummy();  // skipped by the fonts
    if (position == kDotlessIPosition)
        return renderer.character(0x0131);  // the base of the composed i with accents
    const char32_t codePoint = table[position];
    if (codePoint >= 0x80 && codePoint <= 0x9F)
        return renderer.blank();  // a byte the code page leaves undefined
    return renderer.character(codePoint);
}

void addTextPages(ArchiveContent& content, const fonts::FontStyle& style, int codePage,
                  const fonts::CodePageTable& table) {
    GlyphRenderer renderer(style, OQA_DEJAVU_DIR);
    std::vector<GlyphImage> glyphs;
    const int first = style.asciiOnly ? kFirstTinyPosition : 0;
    const int last = style.asciiOnly ? kLastTinyPosition : 255;
    for (int position = first; position <= last; ++position)
        glyphs.push_back(positionGlyph(renderer, table, position));
    const std::string prefix = "gfx/font/" + std::to_string(codePage) + "/" + style.fileName + "-";
    for (GeneratedPicture& page : fonts::layOutPages(glyphs, renderer.clearColour(), [&](int n) {
             return prefix + std::to_string(n) + ".tga";
         }))
        content.pictures.push_back(std::move(page));
}

void addTinySymbolPages(ArchiveContent& content) {
    const fonts::FontStyle& tiny = fonts::fontStyles().front();
    GlyphRenderer renderer(tiny, OQA_DEJAVU_DIR);
    std::vector<GlyphImage> gui;
    for (int code = 0; code < kGuiSymbolCount; ++code)
        gui.push_back(renderer.icon(code));
    std::vector<GlyphImage> editor;
    for (int index = 0; index < fonts::editorSymbolCount(); ++index)
        editor.push_back(renderer.editorSymbol(index));
    // Each goes on one picture: the fonts load them as single pages.
    const auto one = [](const char* name) { return [name](int) { return std::string(name); }; };
    for (GeneratedPicture& page : fonts::layOutPages(gui, renderer.clearColour(), one("gfx/font/font-tiny-GUIsymbols.tga")))
        content.pictures.push_back(std::move(page));
    for (GeneratedPicture& page : fonts::layOutPages(editor, renderer.clearColour(), one("gfx/font/font-tiny-editorsymbols.tga")))
        content.pictures.push_back(std::move(page));
}

}  // namespace

ArchiveContent generateFonts(int codePage) {
    ArchiveContent content;
    if (codePage == 0) {
        addTinySymbolPages(content);
        return content;
    }
    const fonts::CodePageTable* table = fonts::codePageTable(codePage);
    if (table == nullptr)
        return content;
    for (const fonts::FontStyle& style : fonts::fontStyles())
        addTextPages(content, style, codePage, *table);
    return content;
}

}  // namespace datagen
