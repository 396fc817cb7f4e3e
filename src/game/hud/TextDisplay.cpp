/*
 * Lays a text out into child objects and lets them carry the animation. showText replaces the
 * children with either one label per word or one glyph object per character picture, each given
 * its place and timing at creation. After that tick and render mostly pass through to the
 * children, and an emptied display may request its own deletion.
 */
#include "game/hud/TextDisplay.h"

#include <cmath>

#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/TimeKeeper.h"
#include "engine/gfx/FontLanguage.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "fx/TextLabel.h"
#include "fx/TextLine.h"
#include "fx/TextParagraph.h"
#include "game/hud/AnimatedGlyph.h"

TextDisplay::TextDisplay(FontQuad* font_, bool bAnimateGlyphs_, uint32_t alignFlags_, float x, float y, float z_)
    : font(font_), position{x, y}, z(z_), bAnimateGlyphs(bAnimateGlyphs_), alignFlags(alignFlags_) {
    wrapWidth = OQA->pGraphics ? static_cast<float>(OQA->pGraphics->logicalWidth) : 0.0f;
}

// The children tick first, so a display whose last child goes in this tick is noticed at once.
// With bDeleteWhenEmpty set, a display ticked before its first showText requests deletion too.
void TextDisplay::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    if (bDeleteWhenEmpty && !firstChild) requestDelete();
}

void TextDisplay::render() {
    if (!unloggedText.empty() && firstChild) {
        const double t = OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : 0.0;
        OQA_LOG(L"%s shows \"%s\" at t=%.3lf.", shownName, unloggedText.c_str(), t);
        unloggedText.clear();
    }
    OqaBase::render();
}

void TextDisplay::showText(const std::wstring& text, double seconds) {
    // The previous text goes at once.
    destroyChildren();
    unloggedText.clear();
    // An empty text, or no font, just clears the display.
    if (text.empty() || !font) return;
    if (shownName) unloggedText = text;

    // The layout.
    const float fontHeight = static_cast<float>(font->fontHeightRaw);
    const float step = fontHeight * 1.25f;
    TextParagraph paragraph(text, font, wrapWidth, step);
    // The gap after the last line is taken off: at font height 20 the step is 25, and three lines
    // measure 75 - 5 = 70.
    const float height = static_cast<float>(paragraph.getLineCount()) * step - (step - fontHeight);
    const bool rtl = FontLanguage::getRightToLeft() != 0;

    // y starts at the top line and goes down. For that height of 70, centring raises it by 35, and
    // ALIGN_ABOVE by the full 70 so the block ends at the anchor.
    float y = position[1];
    if (alignFlags & ALIGN_CENTER_Y) y += static_cast<float>(static_cast<int>(height * 0.5f));
    if (alignFlags & ALIGN_ABOVE) y += height;

    for (int i = 0; i < paragraph.getLineCount(); i++) {
        const TextLine* line = paragraph.getLine(i);
        const float w = line->width;
        float x = position[0];
        if (alignFlags & ALIGN_CENTER_X) x -= static_cast<float>(static_cast<int>(w * 0.5f));
        if (alignFlags & ALIGN_RIGHT) x -= w;
        const float centre = static_cast<float>(static_cast<int>(w * 0.5f)) + x;
        const float halfWidth = w * 0.5f;

        for (int p = 0; p < line->getPieceCount(); p++) {
            const TextPiece* word = line->getPiece(p);
            const uint32_t colour = word->colour == TextLine::DEFAULT_COLOUR ? 0xFFFFFFFFu : word->colour;
            // Right-to-left text takes labels even when glyph animation is on, since the glyph
            // path places characters one by one from left to right.
            if (rtl || !bAnimateGlyphs) {
                auto* label = new TextLabel(word->text, font, colour, x, y, z);
                label->flags = 3;
                label->showTime = seconds;
                label->fadeInTime = 1.0;
                label->fadeOutTime = 1.0;
                label->bShadow = 0;
                appendChild(label);
                x += word->width;
                continue;
            }
            for (wchar_t c : word->text) {
                // Keeps the low 16 bits where wchar_t is wider.
                const uint32_t code = static_cast<uint32_t>(c) & 0xFFFFu;
                const FontSymbol* glyph = font->findSymbol(code);
                Quad* skins[2] = {glyph ? glyph->pBaseQuad : nullptr, glyph ? glyph->pAccentQuad : nullptr};
                for (int s = 0; s < 2; s++) {
                    if (!skins[s]) continue;
                    float gx = x, gy = y;
                    if (s == 1) {
                        gx += static_cast<float>(glyph->accentOffsetX);
                        gy += static_cast<float>(glyph->accentOffsetY);
                    }
                    // A glyph is placed by its horizontal middle, while x marks the character's
                    // left edge.
                    gx += static_cast<float>(static_cast<int>(skins[s]->size.width * 0.5f));
                    auto* g = new AnimatedGlyph(skins[s], gx, gy, z);
                    g->color = colour;
                    appendChild(g);
                    g->lineCentreX = centre;
                    // Runs from about -1 at the line's left end to 1 at its right; a line of no
                    // width would divide by zero.
                    g->relativeX = halfWidth == 0.0f ? 0.0f : (gx - centre) / halfWidth;
                    g->delay = std::fabs(g->relativeX) * 0.25;
                    g->endTime = seconds - 2.0 * g->delay;
                }
                int cw = 0, ch = 0;
                font->getCharSize(code, &cw, &ch);
                // Advances once per character, outside the picture loop, so an accent adds no
                // width and a character without a glyph still takes its space.
                x += static_cast<float>(cw + (glyph ? glyph->spacing : 0));
            }
        }
        y -= step;
    }
}
