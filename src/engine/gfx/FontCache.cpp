/*
 * Hands out texture rows to texts and takes them back by age. After a miss in findText, the add
 * methods split the text or image into parts, and takeRow gets a row for each part from
 * allocEntry, which reuses an expired chain or cuts up a new texture. Filling and drawing stamp a
 * row with the engine's frame count, and that stamp on a chain's first row decides when the whole
 * chain is free again.
 */
#include "engine/gfx/FontCache.h"

#include <algorithm>

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/object/BasicLink.h"
#include "engine/gfx/FontCacheEntry.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Texture.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS_ID(FontCache, 0x71a2052bu, OQA_PARENT(OqaBase), OQA_NO_FACTORY)

FontCache::FontCache(const std::wstring& cacheName, int rowHeight, bool bFillWhite)
    : name(cacheName), lineHeight(rowHeight), fillWhite(bFillWhite ? 1 : 0) {
    // With 2 texels per unit a texture is 512 wide, the margin 2 and a strip 508, which leaves 2
    // columns free on each side of a strip.
    const int scale = Texture::getTexelsPerUnit();
    textureSize = 256 * scale;
    margin = scale;
    stripWidth = 254 * scale;
    if (OQA->pUserConfig) cacheTTLframes = OQA->pUserConfig->read(ConfigSettings::FONT_CACHE_TTL_FRAMES);
}

FontCache::~FontCache() { dropAll(); }

void FontCache::onOQAmodeChange(int oldMode, int newMode) {
    OqaBase::onOQAmodeChange(oldMode, newMode);
    if (oldMode == 2 && newMode == 1) dropAll();
}

void FontCache::onLowMemory() {
    OqaBase::onLowMemory();
    dropAll();
}

void FontCache::dropAll() {
    // The rows' quads point into the textures: rows first.
    entries.deleteAllChildren();
    textures.deleteAllChildren();
}

FontCacheEntry* FontCache::findText(const std::wstring& text) {
    for (BasicLink* link = entries.firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        FontCacheEntry* _o = static_cast<FontCacheEntry*>(link);
        // Later rows of a chain keep an empty text, so a search for a real text can match first
        // rows alone.
        if (_o->text != text) continue;
        OQA_ASSERT(_o->bPrimaryLine);
        return _o;
    }
    return nullptr;
}

FontCacheEntry* FontCache::allocEntry() {
    for (BasicLink* link = entries.firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        FontCacheEntry* e = static_cast<FontCacheEntry*>(link);
        // A row last used in frame 10 with a lifetime of 2 can be taken from frame 12 on. Later
        // rows are passed over, since they become free together with their first row.
        if (e->bPrimaryLine && OQA->frameCount >= e->lastUsedFrame + cacheTTLframes) {
            e->reset();
            return e;
        }
    }
    return createCacheTexture();
}

FontCacheEntry* FontCache::createCacheTexture() {
    // Rows per texture.
    const int rows = lineHeight > 0 ? textureSize / lineHeight : 0;

    FontCacheEntry* result = nullptr;
    if (rows > 0) {
        // The texture, named after the cache and the number made before.
        const int32_t flags = textureSize > 256 ? 12 : 8;
        Texture* texture = new Texture(textureSize, textureSize, flags);
        texture->name =
            formatString(L"FontCacheTex%s[%d]", name.c_str(), static_cast<int>(textures.getChildCount()));
        textures.appendChild(texture);

        // Cleared and uploaded.
        MemoryImageFile* image = texture->getSavedSourceData();
        image->clear(nullptr, fillWhite != 0);
        texture->copyImageData(image, nullptr, nullptr);

        // The rows.
        for (int c = 0; c < rows; ++c) {
            // ImageRect takes left, top, bottom, right in that order. The new rows start out
            // expired, so the next allocEntry calls find them.
            FontCacheEntry* e = new FontCacheEntry(
                texture, ImageRect{0, c * lineHeight, (c + 1) * lineHeight, textureSize}, margin);
            entries.appendChild(e);
            if (!result) result = e;
        }
    }

    // A row higher than the texture is the program's own error.
    OQA_ASSERT(result!=NULL);
    return result;
}

FontCacheEntry* FontCache::takeRow(const std::wstring& text, FontCacheEntry*& first, FontCacheEntry* previous) {
    // The previous row must have been filled by now: filling stamps it as used, and an unstamped
    // first row would be handed out a second time.
    FontCacheEntry* e = allocEntry();
    if (previous) {
        previous->nextRow = e;
        e->bPrimaryLine = 0;
    }
    if (!first) {
        first = e;
        e->text = text;
    }
    return e;
}

FontCacheEntry* FontCache::addFontQuadText(const std::wstring& text, FontQuad* font) {
    FontCacheEntry *previous = nullptr, *first = nullptr;
    std::wstring remaining = text;
    // An empty text takes no row and returns null. The loop ends because each fill takes at least
    // one character.
    while (!remaining.empty()) {
        FontCacheEntry* e = takeRow(text, first, previous);
        const int used = e->fillCacheFromFontQuad(remaining, font);
        ++rowUploads;
        remaining.erase(0, static_cast<size_t>(used));
        previous = e;
    }
    return first;
}

FontCacheEntry* FontCache::addRasterText(const std::wstring& text, const uint32_t* pixels, int width, int height) {
    FontCacheEntry *previous = nullptr, *first = nullptr;
    int x0 = 0;
    // An image 600 wide in strips of 254 is cut at 254 and 508, the last strip being 92 wide. The
    // body runs once even for a width of 0.
    do {
        const int x1 = std::min(width, x0 + stripWidth);
        FontCacheEntry* e = takeRow(text, first, previous);
        e->fillCacheFromGDI(pixels, width, height, x0, x1);
        ++rowUploads;
        previous = e;
        x0 += stripWidth;
    } while (x0 < width);
    return first;
}
