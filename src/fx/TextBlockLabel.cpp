/*
 * Lays a template label's text out once, in the constructor, and turns every coloured piece into a
 * child label placed relative to the block. Afterwards the children run their own delays and
 * fades, while the block passes its transform down and watches for the last child to go.
 */
#include "fx/TextBlockLabel.h"

#include "engine/core/object/BasicLink.h"
#include "engine/gfx/FontQuad.h"
#include "fx/TextLabel.h"
#include "fx/TextLine.h"
#include "fx/TextParagraph.h"

TextBlockLabel::TextBlockLabel(const TextLabel& t, float maxWidth, float lineHeight) {
    // Deletion and line height.
    bDeleteWhenEmpty = t.bDeleteWhenDone;
    // A negative lineHeight asks for the font's own height.
    if (lineHeight < 0.0f) lineHeight = static_cast<float>(t.font->fontHeightRaw);

    // The layout.
    TextParagraph paragraph(t.text, t.font, maxWidth, lineHeight);
    width = paragraph.width;
    height = paragraph.height;

    // The top line's y.
    float y = 0.0f;
    // The offsets are cut to whole numbers: a height of 45 gives 22 for flag 0x10 and 45 for 0x20.
    if (t.flags & 0x10) y = static_cast<float>(static_cast<int>(height * 0.5f));
    if (t.flags & 0x20) y += static_cast<float>(static_cast<int>(height));

    // One label per piece, left to right, line under line.
    for (int l = 0; l < paragraph.getLineCount(); ++l) {
        const TextLine* line = paragraph.getLine(l);
        float x = 0.0f;
        // Flag 0x8 ends the line at x = 0 and wins over 0x4, which centres it; a width of 101
        // starts at -101 or -50.
        if (t.flags & 0x8)
            x = -static_cast<float>(static_cast<int>(line->width));
        else if (t.flags & 0x4)
            x = -static_cast<float>(static_cast<int>(line->width * 0.5f));
        for (int p = 0; p < line->getPieceCount(); ++p) {
            const TextPiece* piece = line->getPiece(p);
            // DEFAULT_COLOUR is a marker, not a colour to draw, so it is replaced by the
            // template's colour.
            const uint32_t colour = piece->colour == TextLine::DEFAULT_COLOUR ? t.color : piece->colour;
            TextLabel* label = new TextLabel(piece->text, t.font, colour, x, y, 0.0f);
            // The template's flags are not copied, because its alignment is already worked into x
            // and y.
            label->flags = 3;
            label->bDeleteWhenDone = t.bDeleteWhenDone;
            label->bShadow = t.bShadow;
            label->delay = t.delay;
            label->showTime = t.showTime;
            label->fadeInTime = t.fadeInTime;
            label->fadeOutTime = t.fadeOutTime;
            appendChild(label);
            x += piece->width;
        }
        y -= lineHeight;
    }

    // The template's place.
    position = t.position;
    // Must come after the children are appended, since this call hands them the block's matrix.
    updateVisuals();
}

void TextBlockLabel::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    if (bDeleteWhenEmpty && getChildCount() == 0) bDestroyRequested = true;
}

void TextBlockLabel::render() {
    Renderable::render();
    OqaBase::render();
}

void TextBlockLabel::updateVisuals() {
    Renderable::updateVisuals();
    for (BasicLink* link = firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        // The cast is unchecked, so children of this block must be Renderables.
        static_cast<Renderable*>(link)->setMatrix(Xform);
    }
}
