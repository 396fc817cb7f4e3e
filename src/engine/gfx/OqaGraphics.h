#pragma once
// The graphics service: the window and its OpenGL context, the video modes,
// the viewport that shows the logical screen of 800 x 480 units in the
// window, the presentation settings and the few render states the engine
// relies on.
#include <cstdint>
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/gfx/DrawBatcher.h"
#include "engine/gfx/Matrix.h"
#include "engine/gfx/RenderStateCache.h"

struct SDL_Window;
class MemoryImageFile;
class Texture;

// Whole window pixels, y counted from the window's top (top < bottom).
struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t right = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

class OqaGraphics {
    OQA_DECLARE_ROOT_CLASS();

public:
    // Extra scale for renderables drawn in a pixel-exact scale mode; set with the viewport.
    Vector renderScale;
    // The same three floats under the name the camera and font code use.
    Vector& pixelScale = renderScale;
    bool bFullScreen = false;
    bool bBilinearFilter = false;
    bool bUseVSync = false;
    bool bEnableFontCache = false;
    // Read from the configuration, never written back.
    bool bUseHardwareTL = false;
    bool bSimulate256x256TextureHW = false;
    int32_t logicalWidth = 0;
    int32_t logicalHeight = 0;
    int32_t videoModeWidth = 0;
    int32_t videoModeHeight = 0;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    // logicalHeight / logicalWidth.
    float fovAspect = 0.0f;
    // viewportHeight / viewportWidth; 0 for a viewport without width.
    float viewportAspect = 0.0f;
    // Text shadows and other details; the application sets it.
    bool bHighDetail = false;
    // VideoMode children, ascending by width, then height.
    OqaBase videoModes;
    PixelRect viewport;
    // First OpenGL error since the engine frame last read and cleared it; 0 = none.
    uint32_t firstGLError = 0;
    bool bAllowLetterbox = false;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    SDL_Window* windowHandle = nullptr;
    void* glContext = nullptr;
    // Added by the camera to its position; zero unless someone sets it.
    float subPixelOffset[2] = {0.0f, 0.0f};
    // Consecutive triangle draws of one state share a draw call; off, every
    // draw is its own call under its own model-view (tests compare the two).
    bool bBatching = true;
    // Quads of alpha-blended pictures draw only their frames' visible texels,
    // and opaque frames without blending; off, every quad covers its whole
    // frame, blended (tests and benchmarks compare the two).
    bool bTrimQuads = true;
    // Under bilinear filtering, trimmed quads cut their rectangle's corners
    // round the visible texels; off, they draw the whole rectangle. Off by
    // default: the software rasteriser gains less from the fewer fragments
    // than the main thread loses on the longer strips (benchmarks compare).
    bool bCutCorners = false;
    // Draw calls sent to OpenGL since the frame began.
    int32_t drawCalls = 0;
    // This service's OpenGL context, numbered among all contexts any service
    // made; a texture made under another number is gone. 0: none yet.
    uint32_t contextSerial = 0;
    static uint32_t contextsMade;

    // Reads the settings, the desktop and the display modes, opens the first
    // window with its context. SDL's video subsystem must be running.
    OqaGraphics();

    // Reads the settings and sets the logical screen, but asks the platform
    // nothing and opens no window: desktop size, mode list and viewport stay
    // empty until the caller fills them. For the mode arithmetic without a display.
    struct NoDeviceTag {};
    explicit OqaGraphics(NoDeviceTag);

    OqaGraphics(const OqaGraphics&) = delete;
    OqaGraphics& operator=(const OqaGraphics&) = delete;
    virtual ~OqaGraphics();
    virtual void onOQAmodeChange(int oldMode, int newMode);

    // Builds window and context anew from the current settings; with notify,
    // every live object hears onPresentationRestored. Returns true.
    bool restorePresentation(bool notify);
    void releasePresentation();
    // Fills bFullScreen, the requested size (the chosen mode in full screen),
    // the window size, the viewport and the viewport's sizes and aspect.
    void calcClosestMatchParameters(bool fullScreen, int width, int height);
    // Inserts a mode in order; a mode without area, larger than the desktop
    // or listed already is left out.
    void addSortedVideoMode(int width, int height);
    // A new filter setting alone applies at once; a new size, full-screen or
    // letterbox setting asks the engine to rebuild the presentation.
    void changePresentationParameters(int width, int height, bool fullScreen, bool allowLetterbox,
                                      bool bilinearFilter, bool useVSync);
    void saveSettings();
    // A window the window manager resized (it is not resizable) takes its
    // size back: the viewport, the frame read back and the pointer's mapping
    // all stand on the size it was made with. Full screen is left alone.
    void onWindowSizeChanged(int width, int height);
    void present();
    // The window's pixels read back from the frame being drawn, rows top
    // down, owned by the caller; null when there is nothing to read or the
    // read-back failed.
    MemoryImageFile* grabFrame();
    // Writes the frame by the path's ending: ".jpg" as a JPEG of quality 60,
    // ".tga" as a TGA; any other ending, or a failed read-back, writes nothing.
    void saveScreenshot(const std::wstring& path);

    // Logical point to window pixels and back; logical y = 0 is the
    // viewport's bottom edge. Points outside land on the border.
    Vector screenToViewport(float x, float y) const;
    Vector viewportToScreen(float x, float y) const;
    // (viewport / logical, ..., 1) and (logical / viewport, ..., 1); 0 for an empty viewport.
    Vector getPixelsPerUnit() const;
    Vector getUnitsPerPixel() const;
    // Logical units per viewport pixel (z is 1).
    Vector getViewportScale() const;
    // Chooses renderScale from the viewport width.
    void updateRenderScale();

    // Render states and transforms; the GL context must be current.
    void setGlobalRenderState();
    void setInitialFrameRenderState();
    // Clears the colour buffer to the colour's red, green and blue; alpha 0.
    void clearDevice(uint32_t packedColor);
    void useAlphaBlend(bool on);
    // Whether the next draws blend (and skip fragments of alpha 0).
    bool isBlendWanted() const { return bBlendWanted; }
    // The texture environment of the next draws: replace, or modulate by the vertex colour.
    void setTexEnvReplace(bool replace) { bReplaceWanted = replace; }
    // Draws vertices[0 .. count - 1] as the primitive kind under the world
    // transform, textured when texture is not null (made resident and
    // counted already): gathered with its neighbours when batching.
    void drawVertices(Texture* texture, const Vertex* vertices, int32_t count, int32_t primitiveKind);
    // Sends gathered triangles; before anything that changes what they would look like.
    void flushDrawing();
    // Sends gathered triangles and puts the render state, as the engine last
    // set it, into OpenGL: before a frame is read back or shown, or a test
    // looks at the state.
    void finishDrawing();
    // The state cache, for code that binds or deletes textures itself.
    RenderStateCache& getStateCache() { return stateCache; }
    // Wrap and filter of the texture bound at the moment.
    void setTextureRenderState();
    void resetWorldTransform();
    void setWorldTransform(const Matrix* m);
    // The world transform of the next draws, sent to OpenGL only when a draw needs it.
    void setDrawTransform(const Matrix* m);
    void getViewTransform(Matrix* result);
    void setViewTransform(const Matrix* m);

private:
    void readSettings();

    RenderStateCache stateCache;
    DrawBatcher batcher{stateCache, drawCalls};
    Matrix worldTransform;
    bool bWorldIdentity = true;
    bool bBlendWanted = true;
    bool bReplaceWanted = false;
};
