#include "engine/gfx/Texture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/MemoryCounters.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryFile.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/object/BasicLink.h"
#include "engine/gfx/GLCheck.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/TextureTiling.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS(Texture, OQA_PARENT(OqaBase), OQA_NO_FACTORY)

namespace {

// The largest padded texture the black strips are written for.
constexpr int32_t MAX_PADDED_SIZE = 1024;

// Gathered draws are sent before a texture's texels or name change under them.
void flushGatheredDraws() {
    if (OQA && OQA->pGraphics) OQA->pGraphics->flushDrawing();
}

// A bind made here, so the state cache does not skip the next one.
void noteBound(uint32_t handle) {
    if (OQA && OQA->pGraphics) OQA->pGraphics->getStateCache().noteBound(handle);
}

// Sets the file manager's bypass flag for a scope, then puts it back.
class BypassScope {
public:
    BypassScope(FileManager* files, bool bBypass) : files(files) {
        if (!files) return;
        saved = files->bBypassWad;
        files->bBypassWad = bBypass;
    }
    ~BypassScope() {
        if (files) files->bBypassWad = saved;
    }
    BypassScope(const BypassScope&) = delete;
    BypassScope& operator=(const BypassScope&) = delete;

private:
    FileManager* files;
    bool saved = false;
};

int32_t readInt32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// At least one skin, every rectangle non-empty and inside the picture.
bool validateAtlas(const AtlasDescription& atlas, std::wstring* reason) {
    if (atlas.pictureWidth <= 0 || atlas.pictureHeight <= 0) {
        *reason = formatString(L"picture size %dx%d", atlas.pictureWidth, atlas.pictureHeight);
        return false;
    }
    if (atlas.skins.empty()) {
        *reason = L"no skin";
        return false;
    }
    for (size_t i = 0; i < atlas.skins.size(); ++i) {
        const AtlasSkinRecord& s = atlas.skins[i];
        const bool bInside = s.width > 0 && s.height > 0 && s.left >= 0 && s.top >= 0 &&
                             int64_t(s.left) + s.width <= atlas.pictureWidth &&
                             int64_t(s.top) + s.height <= atlas.pictureHeight;
        if (!bInside) {
            *reason = formatString(L"skin %d (%d,%d %dx%d) is not inside the %dx%d picture", int(i), s.left, s.top,
                                   s.width, s.height, atlas.pictureWidth, atlas.pictureHeight);
            return false;
        }
    }
    return true;
}

// Number of sections holding at least one key.
int countSections(const MemoryIniFile& ini) {
    int n = 0;
    for (const auto& section : ini.sections)
        if (!section.second.empty()) ++n;
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

void Texture::initFields(const std::wstring& file, int32_t creationFlags) {
    name.clear();
    fileName = file;
    flags = creationFlags;
    bBypassWad = OQA->pFileManager && OQA->pFileManager->bBypassWad;
    glTexHandle = 0;
    tileContainer = new OqaBase();
    appendChild(tileContainer);
}

Texture::Texture(const std::wstring& file, int32_t creationFlags) {
    // Fields and the tile container.
    initFields(file, creationFlags);

    // The atlas record.
    AtlasDescription atlas;
    loadAtlasDescription(fileName, &atlas);

    // Alpha and the real size.
    hasAlpha = (flags & FLAG_FORCE_ALPHA) || atlas.bHasAlpha;
    createEmptyTexture(atlas.pictureWidth, atlas.pictureHeight, flags, true);

    const bool bFits = realWidth >= atlas.pictureWidth && realHeight >= atlas.pictureHeight;
    if (bFits) {
        // One texture holds the picture.
        createSkins(atlas);
    } else if (flags & FLAG_HALVE_TO_FIT) {
        // Halved until it fits; the skins keep the full-size coordinates.
        int32_t w = atlas.pictureWidth, h = atlas.pictureHeight;
        while (w > realWidth || h > realHeight) {
            w /= 2;
            h /= 2;
            scaleFactor *= 2;
        }
        width *= scaleFactor;
        height *= scaleFactor;
        createSkins(atlas);
    } else {
        // Split into tiles.
        createSkins(atlas);
        TextureTiling(atlas.pictureWidth, atlas.pictureHeight, realWidth, realHeight, getTexelsPerUnit())
            .split(this);
    }

    // The kept picture, loaded now or on demand.
    if (flags & FLAG_KEEP_SOURCE) pSavedSourceData = new MemoryImageFile(fileName, true);

    // Upload now, or only check the file and upload on first use.
    if (OQA->bEnableDelayedLoad) {
        OQA_ASSERT(OQA->pFileManager != nullptr);
        OQA->pFileManager->verifyFile(fileName);
    } else {
        unpurge();
    }
}

Texture::Texture(int32_t reqWidth, int32_t reqHeight, int32_t creationFlags) {
    initFields(std::wstring(), creationFlags);
    bBypassWad = false;
    // A blank picture that is drawn into is transparent where nothing is drawn.
    hasAlpha = true;
    createEmptyTexture(reqWidth, reqHeight, flags, true);
    OQA_ASSERT(realWidth>=requestedWidth);
    OQA_ASSERT(realHeight>=requestedHeight);
    if (flags & FLAG_KEEP_SOURCE) {
        pSavedSourceData = new MemoryImageFile(realWidth, realHeight);
        pSavedSourceData->clear(nullptr, false);
    }
    skins.push_back(makeQuad(ImageRect{0, 0, requestedHeight, requestedWidth}));
}

Texture::Texture(MemoryImageFile* image, int32_t creationFlags) {
    initFields(std::wstring(), creationFlags);
    bBypassWad = false;
    OQA_ASSERT(image != nullptr);
    image->unpurge();
    OQA_ASSERT(image->pixels != nullptr);
    pSavedSourceData = new MemoryImageFile(image->width, image->height);
    pSavedSourceData->blit(image, nullptr, nullptr);
    pSavedSourceData->bHasAlpha = image->bHasAlpha;
    hasAlpha = (flags & FLAG_FORCE_ALPHA) || image->bHasAlpha;
    createEmptyTexture(image->width, image->height, flags, true);
    OQA_ASSERT(realWidth>=requestedWidth);
    OQA_ASSERT(realHeight>=requestedHeight);
    skins.push_back(makeQuad(ImageRect{0, 0, requestedHeight, requestedWidth}));
}

Texture::Texture() { OQA_FATAL(L"Empty constructor called (tried to serialize?)"); }

Texture::~Texture() {
    delete pSavedSourceData;
    pSavedSourceData = nullptr;
    // Grids go before the tiles that own their cells (the tile container is a child).
    for (Skin* skin : skins) delete skin;
    skins.clear();
    purge();
}

// ---------------------------------------------------------------------------
// Atlas

void Texture::loadAtlasDescription(const std::wstring& file, AtlasDescription* out) {
    FileManager* files = OQA->pFileManager;
    OQA_ASSERT(files != nullptr);
    *out = AtlasDescription();

    // From the archive: the compiled record.
    if (files->bUseWad && !files->bBypassWad) {
        const std::wstring preloadName = file + L".ini.preload";
        MemoryFile preload(preloadName, false);
        std::wstring reason;
        if (!parsePreload(preload.bytes.data, preload.bytes.length, out, &reason))
            OQA_FATAL(L"Preload file '%s' is damaged: %s.", preloadName.c_str(), reason.c_str());
        return;
    }

    // From the disk: the picture's header, then its description.
    {
        MemoryImageFile picture(file, false);
        out->pictureWidth = picture.width;
        out->pictureHeight = picture.height;
        out->bHasAlpha = picture.bHasAlpha;
    }
    const std::wstring iniName = file + L".ini";
    if (files->exists(iniName)) {
        std::unique_ptr<MemoryIniFile> ini;
        {
            BypassScope bypass(files, true);
            ini.reset(new MemoryIniFile(iniName));
        }
        // Sections are counted before any lookup, which may add empty ones.
        const int count = countSections(*ini);
        for (int i = 0; i < count; ++i) {
            const std::wstring section = formatString(L"Skin %d", i);
            AtlasSkinRecord r{};
            r.left = ini->getInt(section, L"left");
            r.top = ini->getInt(section, L"top");
            r.width = ini->getInt(section, L"width");
            r.height = ini->getInt(section, L"height");
            r.originAdjustX = ini->exists(section, L"origin_adjust_x") ? ini->getInt(section, L"origin_adjust_x") : 0;
            r.originAdjustY = ini->exists(section, L"origin_adjust_y") ? ini->getInt(section, L"origin_adjust_y") : 0;
            out->skins.push_back(r);
        }
    } else {
        out->skins.push_back(AtlasSkinRecord{0, 0, out->pictureWidth, out->pictureHeight, 0, 0});
    }
    std::wstring reason;
    if (!validateAtlas(*out, &reason))
        OQA_FATAL(L"Atlas description '%s' is damaged: %s.", iniName.c_str(), reason.c_str());
}

bool Texture::parsePreload(const uint8_t* bytes, int length, AtlasDescription* out, std::wstring* reason) {
    *out = AtlasDescription();
    if (!bytes || length < PRELOAD_HEADER_BYTES) {
        *reason = formatString(L"%d bytes, shorter than its header", length);
        return false;
    }
    const int32_t version = readInt32(bytes);
    if (version != PRELOAD_VERSION) {
        *reason = formatString(L"version %d", version);
        return false;
    }
    out->pictureWidth = readInt32(bytes + 4);
    out->pictureHeight = readInt32(bytes + 8);
    out->bHasAlpha = bytes[12] != 0;
    const int32_t count = readInt32(bytes + 16);
    const int room = (length - PRELOAD_HEADER_BYTES) / PRELOAD_SKIN_BYTES;
    if (count < 1 || count > room || PRELOAD_HEADER_BYTES + count * PRELOAD_SKIN_BYTES != length) {
        *reason = formatString(L"skin count %d does not match its %d bytes", count, length);
        return false;
    }
    out->skins.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes + PRELOAD_HEADER_BYTES + i * PRELOAD_SKIN_BYTES;
        AtlasSkinRecord& r = out->skins[static_cast<size_t>(i)];
        r.left = readInt32(p);
        r.top = readInt32(p + 4);
        r.width = readInt32(p + 8);
        r.height = readInt32(p + 12);
        r.originAdjustX = readInt32(p + 16);
        r.originAdjustY = readInt32(p + 20);
    }
    return validateAtlas(*out, reason);
}

// ---------------------------------------------------------------------------
// Skins

Quad* Texture::makeQuad(const ImageRect& texelRect) {
    Quad* quad = new Quad();
    quad->pTexture = this;
    quad->texelRect = texelRect;
    quad->uv = pixelRectToUV(texelRect);
    quad->updateSizeFromTexture();
    return quad;
}

void Texture::createSkins(const AtlasDescription& atlas) {
    const double texelsPerUnit = getTexelsPerUnit();
    for (const AtlasSkinRecord& r : atlas.skins) {
        Quad* quad = makeQuad(ImageRect{r.left, r.top, r.top + r.height, r.left + r.width});
        // Odd sizes move half a texel toward the right and bottom edges, so
        // texels fall on whole positions; then the atlas adjustments.
        double x = 0.0, y = 0.0;
        if (r.width & 1) x += -0.5 / texelsPerUnit;
        if (r.height & 1) y += 0.5 / texelsPerUnit;
        x -= r.originAdjustX / texelsPerUnit;
        y += r.originAdjustY / texelsPerUnit;
        quad->origin = Vector(static_cast<float>(x), static_cast<float>(y), 0.0f);
        skins.push_back(quad);
    }
}

UVRect Texture::pixelRectToUV(const ImageRect& rect) const {
    const float across = static_cast<float>(getTexelsPerUnit()) * static_cast<float>(width);
    const float down = static_cast<float>(getTexelsPerUnit()) * static_cast<float>(height);
    UVRect uv;
    uv.uLeft = across != 0.0f ? rect.left / across : 0.0f;
    uv.uRight = across != 0.0f ? rect.right / across : 0.0f;
    uv.vTop = down != 0.0f ? rect.top / down : 0.0f;
    uv.vBottom = down != 0.0f ? rect.bottom / down : 0.0f;
    return uv;
}

// ---------------------------------------------------------------------------
// OpenGL texture

int32_t Texture::nextPowerOfTwo(int32_t n) {
    int32_t p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

int32_t Texture::getTexelsPerUnit() { return std::max(1, OQA->hq2x); }

void Texture::createEmptyTexture(int32_t reqWidth, int32_t reqHeight, int32_t creationFlags, bool bSizesOnly) {
    // The requested size.
    requestedWidth = width = realWidth = reqWidth;
    requestedHeight = height = realHeight = reqHeight;

    // The 256 x 256 simulation: whole blocks of 256, capped.
    int32_t w = reqWidth, h = reqHeight;
    if (OQA->pGraphics && OQA->pGraphics->bSimulate256x256TextureHW) {
        w = ((w - 1) / 256) * 256 + 256;
        h = ((h - 1) / 256) * 256 + 256;
        const int32_t cap = ((creationFlags & FLAG_CAP_512) ? 512 : 256) * getTexelsPerUnit();
        w = std::min(w, cap);
        h = std::min(h, cap);
    }

    // Powers of two.
    realWidth = nextPowerOfTwo(w);
    realHeight = nextPowerOfTwo(h);

    // The OpenGL texture.
    if (!bSizesOnly) {
        const bool bPadded = realWidth > requestedWidth || realHeight > requestedHeight;
        // Checked before anything is created: the strips are 1024 texels at most.
        if (bPadded) OQA_ASSERT(realWidth<=1024 && realHeight<=1024);

        flushGatheredDraws();
        OQA_GL(glGenTextures(1,&glTexHandle));
        glContextSerial = OQA->pGraphics ? OQA->pGraphics->contextSerial : 0;
        textureBytes += realWidth * realHeight * 4;
        OQA_GL(glBindTexture(GL_TEXTURE_2D,glTexHandle));
        noteBound(glTexHandle);
        if (OQA->pGraphics) OQA->pGraphics->setTextureRenderState();

        const GLint requestedFormat = GL_RGBA8;
        OQA_GL(glTexImage2D( GL_TEXTURE_2D, 0, requestedFormat, realWidth, realHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, NULL ));

        // Transparent black along the far edges, so a padded picture filtered
        // at its edge blends with nothing visible (repeat wraps to them), and
        // right after the picture, which its right and bottom texels reach.
        if (bPadded) {
            static const uint32_t black[MAX_PADDED_SIZE] = {};
            OQA_GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, 1));
            if (realHeight > requestedHeight) {
                OQA_GL(glTexSubImage2D( GL_TEXTURE_2D, 0, 0, realHeight-1, realWidth, 1, GL_RGBA, GL_UNSIGNED_BYTE, black ));
                OQA_GL(glTexSubImage2D( GL_TEXTURE_2D, 0, 0, requestedHeight, realWidth, 1, GL_RGBA, GL_UNSIGNED_BYTE, black ));
            }
            if (realWidth > requestedWidth) {
                OQA_GL(glTexSubImage2D( GL_TEXTURE_2D, 0, realWidth-1, 0, 1, realHeight, GL_RGBA, GL_UNSIGNED_BYTE, black ));
                OQA_GL(glTexSubImage2D( GL_TEXTURE_2D, 0, requestedWidth, 0, 1, realHeight, GL_RGBA, GL_UNSIGNED_BYTE, black ));
            }
            OQA_GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, 0));
        }
    }

    // Logical size.
    scaleFactor = 1;
    width = realWidth / getTexelsPerUnit();
    height = realHeight / getTexelsPerUnit();
}

bool Texture::hasLiveHandle() const {
    return glTexHandle != 0 && OQA && OQA->pGraphics && glContextSerial == OQA->pGraphics->contextSerial;
}

bool Texture::hasTiles() const { return tileContainer && tileContainer->firstChild != nullptr; }

bool Texture::isResident() const {
    if (!hasTiles()) return hasLiveHandle();
    for (const Texture* tile : getTiles())
        if (!tile->hasLiveHandle()) return false;
    return true;
}

std::vector<Texture*> Texture::getTiles() const {
    std::vector<Texture*> tiles;
    if (!tileContainer) return tiles;
    for (BasicLink* link = tileContainer->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        if (Texture* tile = dynamic_cast<Texture*>(link)) tiles.push_back(tile);
    }
    return tiles;
}

Texture* Texture::getOwner() {
    if (parent && parent->parent)
        if (Texture* owner = dynamic_cast<Texture*>(parent->parent))
            if (owner->tileContainer == parent) return owner;
    return this;
}

void Texture::useTexture() {
    prepareForDraw();
    if (OQA->pGraphics)
        OQA->pGraphics->getStateCache().bindTexture(glTexHandle);
    else
        OQA_GL(glBindTexture(GL_TEXTURE_2D, glTexHandle));
}

void Texture::prepareForDraw() {
    unpurge();
    if (lastUsedFrame < OQA->frameCount) {
        ++OQA->texturesUsed;
        OQA->texelsUsed += realWidth * realHeight;
        lastUsedFrame = OQA->frameCount;
    }
}

void Texture::unpurge() {
    // A missing tile rebuilds its whole picture.
    Texture* texture = this;
    while (!texture->isResident()) {
        Texture* owner = texture->getOwner();
        if (owner != texture) {
            texture = owner;
            continue;
        }
        texture->createGLTextures();
        texture->uploadImage();
        break;
    }
}

void Texture::createGLTextures() {
    if (hasLiveHandle()) return;
    if (!hasTiles()) createEmptyTexture(requestedWidth, requestedHeight, flags, false);
    for (Texture* tile : getTiles()) tile->createGLTextures();
}

void Texture::uploadImage() {
    // Nothing to upload, or nowhere to upload it.
    if (fileName.empty() && !pSavedSourceData) return;
    if (!hasTiles() && !hasLiveHandle()) return;

    // The picture.
    std::unique_ptr<MemoryImageFile> loaded;
    MemoryImageFile* picture = nullptr;
    if (fileName.empty()) {
        picture = getSavedSourceData();
    } else {
        BypassScope bypass(OQA->pFileManager, bBypassWad);
        loaded.reset(new MemoryImageFile(fileName, false));
        picture = loaded.get();
        // The skins and tiles were cut from the atlas's size.
        if (picture->width != requestedWidth || picture->height != requestedHeight)
            OQA_FATAL(L"Picture '%s' is %dx%d, its atlas says %dx%d.", fileName.c_str(), picture->width,
                      picture->height, requestedWidth, requestedHeight);
    }

    if (picture->width <= realWidth && picture->height <= realHeight) {
        // It fits; its frames learn which texels show.
        copyImageData(picture, nullptr, nullptr);
        if (scaleFactor == 1) findVisibleTexels(*picture);
    } else if (flags & FLAG_HALVE_TO_FIT) {
        // Halved until it fits.
        OQA_ASSERT(loaded != nullptr);
        while (picture->width > realWidth || picture->height > realHeight) {
            picture->halveSize();
            scaleFactor *= 2;
        }
        width *= scaleFactor;
        height *= scaleFactor;
        copyImageData(picture, nullptr, nullptr);
    } else {
        // Into the tiles.
        TextureTiling(picture->width, picture->height, realWidth, realHeight, getTexelsPerUnit())
            .upload(this, picture);
    }
}

void Texture::copyImageData(MemoryImageFile* sourceData, const ImageRect* sourceRect, const ImagePoint* destPoint) {
    // The OpenGL texture, rebuilt when missing.
    unpurge();
    if (!hasLiveHandle()) return;
    // New texels: what the frames show is unknown until the picture is read again.
    forgetVisibleTexels();
    OQA_ASSERT(sourceData != nullptr && sourceData->pixels != nullptr);

    // Bind, after whatever was gathered from the texels as they were.
    flushGatheredDraws();
    OQA_GL(glBindTexture(GL_TEXTURE_2D,glTexHandle));
    noteBound(glTexHandle);

    // The rectangle: the whole picture by default.
    const ImageRect whole{0, 0, sourceData->height, sourceData->width};
    if (!sourceRect) {
        sourceRect = &whole;
    } else {
        OQA_ASSERT(scaleFactor==1);
    }

    // Nothing for an empty or inverted rectangle.
    if (sourceRect->width() <= 0 || sourceRect->height() <= 0) return;

    // Where it goes; it must fit the texture and lie inside the picture.
    const ImagePoint corner{sourceRect->left, sourceRect->top};
    if (!destPoint) destPoint = &corner;
    OQA_ASSERT(destPoint->x+sourceRect->width()<=realWidth && destPoint->y+sourceRect->height()<=realHeight);
    OQA_ASSERT(destPoint->x >= 0 && destPoint->y >= 0);
    OQA_ASSERT(sourceRect->left >= 0 && sourceRect->top >= 0 && sourceRect->right <= sourceData->width &&
               sourceRect->bottom <= sourceData->height);

    // Upload the rows of the rectangle.
    OQA_GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, sourceData->width));
    OQA_GL(glPixelStorei(GL_UNPACK_SKIP_ROWS , sourceRect->top));
    OQA_GL(glPixelStorei(GL_UNPACK_SKIP_PIXELS , sourceRect->left));
    OQA_GL(glTexSubImage2D( GL_TEXTURE_2D, 0, destPoint->x, destPoint->y, sourceRect->width(), sourceRect->height(), GL_RGBA, GL_UNSIGNED_BYTE, sourceData->pixels ));
    OQA_GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, 0));
    OQA_GL(glPixelStorei(GL_UNPACK_SKIP_ROWS , 0));
    OQA_GL(glPixelStorei(GL_UNPACK_SKIP_PIXELS , 0));
}

// ---------------------------------------------------------------------------
// Visible texels

namespace {

// Alpha of the texel at (x, y) as the filter reads it, one texel round the
// picture included: the repeat wraps onto the picture's other edge, or onto
// the transparent padding beside a padded picture.
uint32_t alphaAround(const MemoryImageFile& picture, int32_t realWidth, int32_t realHeight, int x, int y) {
    const bool bPaddedAcross = realWidth > picture.width;
    const bool bPaddedDown = realHeight > picture.height;
    if (x < 0 || x >= picture.width) {
        if (bPaddedAcross) return 0;
        x = x < 0 ? x + picture.width : x - picture.width;
    }
    if (y < 0 || y >= picture.height) {
        if (bPaddedDown) return 0;
        y = y < 0 ? y + picture.height : y - picture.height;
    }
    return picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] >> 24;
}

}  // namespace

ImageRect Texture::findVisibleRect(const MemoryImageFile& picture, int32_t realWidth, int32_t realHeight,
                                   const ImageRect& frame) {
    // Texels of alpha 0 in and one round the frame (bilinear filtering reads
    // one texel past a fragment's own).
    auto rowShows = [&](int y, int from, int to) {
        for (int x = from; x < to; ++x)
            if (alphaAround(picture, realWidth, realHeight, x, y) != 0) return true;
        return false;
    };
    auto columnShows = [&](int x, int from, int to) {
        for (int y = from; y < to; ++y)
            if (alphaAround(picture, realWidth, realHeight, x, y) != 0) return true;
        return false;
    };
    const int left = frame.left - 1, right = frame.right + 1;
    int top = frame.top - 1, bottom = frame.bottom + 1;
    while (top < bottom && !rowShows(top, left, right)) ++top;
    if (top == bottom) return ImageRect{};
    while (!rowShows(bottom - 1, left, right)) --bottom;
    int first = left, last = right;
    while (!columnShows(first, top, bottom)) ++first;
    while (!columnShows(last - 1, top, bottom)) --last;

    // A fragment within half a texel of a visible texel may show it: one
    // texel more all round, inside the frame.
    ImageRect shown;
    shown.left = std::max(frame.left, first - 1);
    shown.right = std::min(frame.right, last + 1);
    shown.top = std::max(frame.top, top - 1);
    shown.bottom = std::min(frame.bottom, bottom + 1);
    if (shown.width() <= 0 || shown.height() <= 0) return ImageRect{};
    return shown;
}

TexelOutline Texture::findVisibleOutline(const MemoryImageFile& picture, int32_t realWidth, int32_t realHeight,
                                         const ImageRect& frame) {
    const ImageRect shown = findVisibleRect(picture, realWidth, realHeight, frame);
    if (shown.width() <= 0 || shown.height() <= 0) return TexelOutline{};

    // The visible texels' least and greatest x + y and x - y: in each row,
    // those of its first and last visible texel. They lie within one texel
    // of the rectangle.
    int sumLow = INT32_MAX, sumHigh = INT32_MIN, diffLow = INT32_MAX, diffHigh = INT32_MIN;
    const int left = std::max(frame.left - 1, shown.left - 1), right = std::min(frame.right + 1, shown.right + 1);
    const int top = std::max(frame.top - 1, shown.top - 1), bottom = std::min(frame.bottom + 1, shown.bottom + 1);
    for (int y = top; y < bottom; ++y) {
        int first = left;
        while (first < right && alphaAround(picture, realWidth, realHeight, first, y) == 0) ++first;
        if (first == right) continue;
        int last = right - 1;
        while (alphaAround(picture, realWidth, realHeight, last, y) == 0) --last;
        sumLow = std::min(sumLow, first + y);
        sumHigh = std::max(sumHigh, last + y);
        diffLow = std::min(diffLow, first - y);
        diffHigh = std::max(diffHigh, last - y);
    }

    // As for the rectangle, a fragment may show a texel from one texel
    // away: each texel's square grown by one all round, [x - 1, x + 2] x
    // [y - 1, y + 2], gives the bounds along the diagonals.
    return TexelOutline::cutRect(shown, sumLow - 2, sumHigh + 4, diffLow - 3, diffHigh + 3);
}

bool Texture::isFrameOpaque(const MemoryImageFile& picture, int32_t realWidth, int32_t realHeight,
                            const ImageRect& frame) {
    for (int y = frame.top - 1; y <= frame.bottom; ++y)
        for (int x = frame.left - 1; x <= frame.right; ++x)
            if (alphaAround(picture, realWidth, realHeight, x, y) != 0xFFu) return false;
    return true;
}

void Texture::findVisibleTexels(const MemoryImageFile& picture) {
    if (!picture.pixels) return;
    for (Skin* skin : skins) {
        Quad* quad = dynamic_cast<Quad*>(skin);
        if (!quad) continue;
        const ImageRect& frame = quad->texelRect;
        const bool bInside = frame.left >= 0 && frame.top >= 0 && frame.right <= picture.width &&
                             frame.bottom <= picture.height && frame.width() > 0 && frame.height() > 0;
        quad->visibleOutline = bInside ? findVisibleOutline(picture, realWidth, realHeight, frame) : TexelOutline{};
        quad->bOpaqueFrame = bInside && isFrameOpaque(picture, realWidth, realHeight, frame);
        quad->visibleOfRect = frame;
    }
}

void Texture::forgetVisibleTexels() {
    for (Skin* skin : skins)
        if (Quad* quad = dynamic_cast<Quad*>(skin)) {
            quad->visibleOutline = TexelOutline{};
            quad->bOpaqueFrame = false;
        }
}

MemoryImageFile* Texture::getSavedSourceData() {
    OQA_ASSERT(pSavedSourceData!=NULL);
    pSavedSourceData->unpurge();
    return pSavedSourceData;
}

void Texture::purge() {
    if (glTexHandle == 0) return;
    if (hasLiveHandle()) {
        flushGatheredDraws();
        OQA_GL(glDeleteTextures(1,&glTexHandle));
        if (OQA->pGraphics) OQA->pGraphics->getStateCache().noteDeleted(glTexHandle);
    }
    textureBytes -= realWidth * realHeight * 4;
    glTexHandle = 0;
}

// ---------------------------------------------------------------------------
// Engine notifications

void Texture::onOQAmodeChange(int oldMode, int newMode) {
    OqaBase::onOQAmodeChange(oldMode, newMode);
    if (oldMode == MODE_INACTIVE && newMode == MODE_RELEASED) purge();
}

void Texture::onLowMemory() {
    OqaBase::onLowMemory();
    // Textures used in this or the previous frame stay.
    if (lastUsedFrame < OQA->frameCount - 1) purge();
}

void Texture::onTextureFilterChanged() {
    if (!hasLiveHandle()) return;
    flushGatheredDraws();
    OQA_GL(glBindTexture(GL_TEXTURE_2D, glTexHandle));
    noteBound(glTexHandle);
    OQA->pGraphics->setTextureRenderState();
}
