/*
 * Fills one row of a cache texture and draws it back as a single quad. A fill writes into the
 * image the texture keeps in memory, fits the quad to the used part and then uploads the row's
 * area. Fills and draws stamp the row with the current frame, which is what keeps FontCache from
 * reusing it; reset undoes this for the row and the rest of its chain.
 */
#include "engine/gfx/FontCacheEntry.h"

#include <algorithm>
#include <cstring>

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"

OQA_IMPLEMENT_CLASS_ID(FontCacheEntry, 0xda19e11du, OQA_PARENT(OqaBase), OQA_NO_FACTORY)

FontCacheEntry::FontCacheEntry(Texture* texture, const ImageRect& rowArea, int rowMargin)
    : area(rowArea), margin(rowMargin) {
    quad = new Quad();
    // Set before setQuadRect, which asks the texture for the UV coordinates.
    quad->pTexture = texture;
    setQuadRect(area);
}

// The texture stays: all rows cut from it share it.
FontCacheEntry::~FontCacheEntry() { delete quad; }

void FontCacheEntry::setQuadRect(const ImageRect& rect) {
    quad->texelRect = rect;
    quad->uv = quad->pTexture->pixelRectToUV(rect);
    quad->updateSizeFromTexture();
    quad->setOriginAlignment(7);
}

void FontCacheEntry::upload() {
    Texture* texture = quad->pTexture;
    texture->copyImageData(texture->getSavedSourceData(), &area, nullptr);
}

void FontCacheEntry::draw(Renderable* renderable) {
    Renderable temporary;
    temporary.bSkipVisibility = true;
    temporary.pSkin = quad;
    temporary.color = renderable->color;
    // The caller's finished transform is applied on top, so its Xform must be up to date before
    // this call.
    temporary.postXform = renderable->Xform;
    temporary.updateVisuals();
    temporary.render();
    // The quad belongs to this entry, so the temporary lets go of it before it is destroyed.
    temporary.pSkin = nullptr;
    lastUsedFrame = OQA->frameCount;
}

void FontCacheEntry::reset() {
    // Nothing is uploaded here; the texture itself gets the new content with the next fill.
    quad->pTexture->getSavedSourceData()->clear(&area, true);
    text.clear();
    bPrimaryLine = 1;
    // Far enough in the past for allocEntry to take the row at once: with a lifetime of 2 it is
    // free from frame -997.
    lastUsedFrame = -999;
    if (nextRow) {
        // The recursion also turns the later rows into primary ones again; otherwise allocEntry
        // would pass them over for good.
        nextRow->reset();
        nextRow = nullptr;
    }
}

int FontCacheEntry::fillCacheFromFontQuad(const std::wstring& part, FontQuad* font) {
    // Marked used; the row cleared.
    lastUsedFrame = OQA->frameCount;
    MemoryImageFile* image = quad->pTexture->getSavedSourceData();
    image->clear(&area, font->cacheFillWhite != 0);

    // The pen and the row's limit.
    const int scale = Texture::getTexelsPerUnit();
    int x = area.left + margin;
    // In a 256 wide row with margin 1 the pen starts at 1 and the limit is 255.
    const int limit = area.right - margin;

    // Whole glyphs while they end before the limit.
    int numCharsBlitted = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        const uint32_t c = static_cast<uint32_t>(part[i]);
        int w = 0, h = 0;
        font->getCharSize(c, &w, &h);
        const FontSymbol* sym = font->findSymbol(c);
        // Widths are in font units and the row in texels: width 5 and spacing 1 at scale 2 advance
        // 12. A negative sum counts as 0, so the pen never moves back.
        const int advance = std::max(0, (w + (sym ? sym->spacing : 0)) * scale);
        if (x + advance >= limit) {
            // The first character has to fit. A result of 0 would leave the caller's text
            // unchanged and its loop without an end.
            OQA_ASSERT(numCharsBlitted>0);
            break;
        }
        if (sym && sym->pBaseQuad) {
            Quad* glyph = sym->pBaseQuad;
            MemoryImageFile* page = glyph->pTexture->getSavedSourceData();
            // A glyph wider than its advance (negative spacing) or taller than
            // the row is cut to the row.
            ImageRect source = glyph->texelRect;
            source.right = std::min(source.right, source.left + (area.right - x));
            source.bottom = std::min(source.bottom, source.top + area.height());
            const ImagePoint dest{x, area.top};
            if (source.width() > 0 && source.height() > 0) image->blit(page, &source, &dest);
        }
        x += advance;
        ++numCharsBlitted;
    }

    // The quad over the used part; upload.
    setQuadRect(ImageRect{area.left + margin, area.top, area.top + scale * font->fontHeightRaw, x});
    upload();
    // Characters without glyph count too.
    return numCharsBlitted;
}

void FontCacheEntry::fillCacheFromGDI(const uint32_t* pixels, int width, int height, int x0, int x1) {
    // Marked used.
    lastUsedFrame = OQA->frameCount;

    // One more column on each side where there is one, for seamless filtered edges.
    int sourceLeft = x0, sourceRight = x1, destLeft = area.left + margin;
    // For columns 254 to 508 of a 600 wide image and margin 1, columns 253 to 509 (end excluded)
    // go to row column 0: 256 columns, which just fill the row.
    if (margin >= 1) {
        if (x0 > 0) {
            --sourceLeft;
            --destLeft;
        }
        if (x1 < width) ++sourceRight;
    }

    // The row must hold it.
    MemoryImageFile* pDestMIF = quad->pTexture->pSavedSourceData;
    OQA_ASSERT(pDestMIF!=NULL);
    // Must come before the pixels pointer is used below.
    pDestMIF->unpurge();
    const int loopWidth = sourceRight - sourceLeft;
    const int loopHeight = height;
    const ImageRect cacheBounds{destLeft, area.top, area.bottom, area.right};
    // These two checks keep the copy below inside this row; a wider or higher image would run into
    // its neighbours.
    OQA_ASSERT(loopWidth<=cacheBounds.width());
    OQA_ASSERT(loopHeight<=cacheBounds.height());

    // Row by row.
    for (int row = 0; row < loopHeight; ++row) {
        const uint32_t* from = pixels + static_cast<size_t>(row) * width + sourceLeft;
        uint32_t* to = pDestMIF->pixels + static_cast<size_t>(area.top + row) * pDestMIF->width + destLeft;
        std::memcpy(to, from, static_cast<size_t>(loopWidth) * sizeof(uint32_t));
    }

    // The quad over the strip; upload.
    const int left = area.left + margin;
    // The extra border columns stay outside the quad, so strips drawn side by side show no column
    // twice.
    setQuadRect(ImageRect{left, area.top, area.top + height, left + (x1 - x0)});
    upload();
}
