#pragma once
// A picture turned into an OpenGL texture and cut into skins by its atlas
// description. Hides the hardware's limits: power-of-two sizes (the picture
// is padded), an optional 256 x 256 cap, and pictures that do not fit, which
// are halved or split into tile textures. The OpenGL texture can be purged
// at any time and is rebuilt from the file or the kept picture on next use.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/OqaBase.h"
#include "engine/gfx/TextureFilterListener.h"
#include "engine/gfx/TexturePreload.h"

class MemoryImageFile;
class Quad;
class Skin;
struct ImageRect;
struct ImagePoint;
struct TexelOutline;
struct UVRect;

class Texture : public OqaBase, public TextureFilterListener {
    OQA_DECLARE_CLASS();

public:
    // Creation flags.
    enum {
        FLAG_FORCE_ALPHA = 1,    // alpha channel whatever the picture says
        FLAG_HALVE_TO_FIT = 2,   // halve a picture that does not fit instead of tiling it
        FLAG_CAP_512 = 4,        // under the 256 x 256 simulation, cap at 512 x hq2x
        FLAG_KEEP_SOURCE = 8,    // keep a copy of the picture in pSavedSourceData
    };

    // Logical size in world units: real size / hq2x * scaleFactor.
    int32_t width = 0;
    int32_t height = 0;
    // Size asked for, in texels.
    int32_t requestedWidth = 0;
    int32_t requestedHeight = 0;
    // Quads (or skin grids of a split picture), in atlas order; owned.
    std::vector<Skin*> skins;
    bool hasAlpha = false;
    // Parent of the tile textures of a split picture; a child of this texture.
    OqaBase* tileContainer = nullptr;
    // Empty except for tiles: "file@(x,y)".
    std::wstring name;
    int32_t lastUsedFrame = -1;
    // The OpenGL texture's size in texels (powers of two).
    int32_t realWidth = 0;
    int32_t realHeight = 0;
    // 1, or 2, 4, ... when the picture was halved to fit.
    int32_t scaleFactor = 1;
    // Kept copy of the source picture; owned, may be null.
    MemoryImageFile* pSavedSourceData = nullptr;
    // Empty for textures made from a size or an image.
    std::wstring fileName;
    int32_t flags = 0;
    // The file manager's bypass flag at creation, used for every reload.
    bool bBypassWad = false;
    // 0 while there is no OpenGL texture.
    uint32_t glTexHandle = 0;
    // The graphics service's context serial when glTexHandle was made: a
    // handle from another context is gone, with no question to OpenGL.
    uint32_t glContextSerial = 0;

    // A picture file and its atlas description (".ini", or ".ini.preload"
    // in the data archive).
    Texture(const std::wstring& fileName, int32_t flags);
    // An empty texture with one skin over the requested size.
    Texture(int32_t width, int32_t height, int32_t flags);
    // A copy of a picture in memory, with one skin over it.
    Texture(MemoryImageFile* image, int32_t flags);
    // Fatal: textures are never made by a factory.
    Texture();
    ~Texture() override;

    void onOQAmodeChange(int oldMode, int newMode) override;
    void onLowMemory() override;
    void onTextureFilterChanged() override;

    // Works out the real size and, unless bSizesOnly, creates the OpenGL texture.
    void createEmptyTexture(int32_t reqWidth, int32_t reqHeight, int32_t flags, bool bSizesOnly);
    // Makes sure the OpenGL texture exists, binds it and counts the use.
    void useTexture();
    // The same without the bind: the draw binds it when it is sent.
    void prepareForDraw();
    // Uploads a rectangle of a picture (all of it when null) to destPoint
    // (the rectangle's own corner when null).
    void copyImageData(MemoryImageFile* sourceData, const ImageRect* sourceRect, const ImagePoint* destPoint);
    void purge();
    // Rebuilds and refills a missing OpenGL texture; a tile rebuilds its owner.
    void unpurge();
    // The kept source picture, loaded; fatal when there is none.
    MemoryImageFile* getSavedSourceData();
    // Texture coordinates of the rectangle's corners: x / (hq2x * width),
    // y / (hq2x * height).
    UVRect pixelRectToUV(const ImageRect& rect) const;
    // True while this texture's own OpenGL texture exists.
    bool hasLiveHandle() const;
    // True while everything drawn from this texture is in OpenGL: its own
    // texture, or every tile of a split picture.
    bool isResident() const;
    // The texture whose picture fills this one: the owner of a tile, else itself.
    Texture* getOwner();
    // The tile textures, in creation order (row by row).
    std::vector<Texture*> getTiles() const;

    static int32_t nextPowerOfTwo(int32_t n);
    // Texels per world unit (the engine's hq2x, at least 1).
    static int32_t getTexelsPerUnit();
    // Reads the atlas of a picture: the preload file from the data archive,
    // or the picture's header and its ".ini" description from the disk.
    static void loadAtlasDescription(const std::wstring& fileName, AtlasDescription* out);
    // Checks and decodes a preload file's bytes; false with a reason when damaged.
    static bool parsePreload(const uint8_t* bytes, int length, AtlasDescription* out, std::wstring* reason);

    // The part of a frame of the picture (uploaded into a texture of that
    // real size) whose fragments can show a texel of non-zero alpha; empty
    // when none can.
    static ImageRect findVisibleRect(const MemoryImageFile& picture, int32_t realWidth, int32_t realHeight,
                                     const ImageRect& frame);
    // A convex outline of at most eight corners inside that rectangle, round
    // the same fragments; empty when none can show.
    static TexelOutline findVisibleOutline(const MemoryImageFile& picture, int32_t realWidth, int32_t realHeight,
                                           const ImageRect& frame);
    // True when every texel the filter reads for the frame's fragments is opaque.
    static bool isFrameOpaque(const MemoryImageFile& picture, int32_t realWidth, int32_t realHeight,
                              const ImageRect& frame);

    // A quad over a texel rectangle of this texture, its size and uv set.
    Quad* makeQuad(const ImageRect& texelRect);
    bool hasTiles() const;

private:
    friend class TextureTiling;

    void initFields(const std::wstring& file, int32_t creationFlags);
    // One quad per record, in record order.
    void createSkins(const AtlasDescription& atlas);
    void createGLTextures();
    void uploadImage();
    // Each quad's visible texels from the uploaded picture, or unknown again.
    void findVisibleTexels(const MemoryImageFile& picture);
    void forgetVisibleTexels();
};
