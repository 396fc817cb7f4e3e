#include "engine/gfx/OqaGraphics.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ServiceHooks.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/object/BasicLink.h"
#include "engine/gfx/GLCheck.h"
#include "engine/gfx/Matrix.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureFilterListener.h"
#include "engine/gfx/VideoMode.h"
#include "platform/Platform.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS(OqaGraphics, OQA_ROOT(OqaGraphics), OQA_NO_FACTORY)

uint32_t OqaGraphics::contextsMade = 0;

namespace {

constexpr int LOGICAL_WIDTH = 800;
constexpr int LOGICAL_HEIGHT = 480;
// Room left for the window's frame and the desktop's bars in windowed mode.
constexpr int WINDOW_MARGIN_X = 20;
constexpr int WINDOW_MARGIN_Y = 40;
// Window shapes this close to the logical one are stretched, not boxed.
constexpr float CLOSE_ENOUGH_ASPECT = 0.2f;

float divideOrZero(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

// Every vertex carries white, so modulating leaves the texels as replacing does.
bool allWhite(const Vertex* vertices, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (vertices[i].color != 0xFFFFFFFFu) return false;
    return true;
}
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Toward zero to the even number below (above, for negatives).
int roundToEven(int v) { return v - v % 2; }

// The byte view of a packed colour: red in the lowest byte.
struct ColorBytes {
    uint8_t r, g, b, a;
};
ColorBytes unpackColor(uint32_t packed) {
    return {static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed >> 16),
            static_cast<uint8_t>(packed >> 24)};
}

// A fatal error leaves full screen and lets the window go before its message box.
void releasePresentationOnFatalError() {
    OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!graphics) return;
    if (graphics->bFullScreen && graphics->windowHandle) {
        graphics->bFullScreen = false;
        graphics->restorePresentation(true);
    }
    graphics->releasePresentation();
}

// The crash screenshot of the fatal-error report.
bool saveCrashScreenshot(const std::wstring& path) {
    OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!graphics) return false;
    graphics->saveScreenshot(path);
    return true;
}

bool graphicsEndsWith(const std::wstring& text, const wchar_t* ending) {
    const std::wstring tail(ending);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

constexpr int SCREENSHOT_JPEG_QUALITY = 60;

// The engine and its input service reach this service through these.
[[maybe_unused]] const bool graphicsHooksInstalled =
    (Oqa::graphicsHooks = {
         .lifetime = {[] { return new OqaGraphics(); }, [](OqaGraphics* graphics) { delete graphics; }},
         .saveSettings = [](OqaGraphics& graphics) { graphics.saveSettings(); },
         .changeMode = [](OqaGraphics& graphics, int oldMode, int newMode) {
             graphics.onOQAmodeChange(oldMode, newMode);
         },
         .isFullScreen = [](const OqaGraphics& graphics) { return graphics.bFullScreen; },
         .restorePresentation = [](OqaGraphics& graphics) { return graphics.restorePresentation(true); },
         .beginFrame = [](OqaGraphics& graphics) { graphics.setInitialFrameRenderState(); },
         .saveScreenshot = [](OqaGraphics& graphics, const std::wstring& path) { graphics.saveScreenshot(path); },
         .present = [](OqaGraphics& graphics) { graphics.present(); },
         .firstGLError = [](OqaGraphics& graphics) -> uint32_t& { return graphics.firstGLError; },
         .windowToLogical = [](const OqaGraphics& graphics, float x, float y) {
             return graphics.viewportToScreen(x, y);
         },
         .logicalToWindow = [](const OqaGraphics& graphics, float x, float y) {
             return graphics.screenToViewport(x, y);
         },
         .logicalWidth = [](const OqaGraphics& graphics) { return static_cast<int>(graphics.logicalWidth); },
         .logicalHeight = [](const OqaGraphics& graphics) { return static_cast<int>(graphics.logicalHeight); },
         .window = [](const OqaGraphics& graphics) { return graphics.windowHandle; },
     },
     true);

}  // namespace

OqaGraphics::OqaGraphics() {
    // Registered at once so that OpenGL errors and fatal errors during
    // start-up reach this service.
    OQA_LOG(L"Starting...");
    if (!OQA->pGraphics) OQA->pGraphics = this;
    oqaReleasePresentationHook = releasePresentationOnFatalError;
    oqaCrashScreenshotHook = saveCrashScreenshot;

    // Logical screen and settings.
    readSettings();

    // The desktop; no size (negative, or 0) means the desktop's.
    SDL_DisplayMode sdl_dm;
    OQA_ASSERT_MSG(SDL_GetDesktopDisplayMode(0,&sdl_dm)==0, utf8ToWide(SDL_GetError()).c_str());
    desktopWidth = sdl_dm.w;
    desktopHeight = sdl_dm.h;
    OQA_LOG(L"Desktop resolution is %dx%d", desktopWidth, desktopHeight);
    if (videoModeWidth <= 0) videoModeWidth = desktopWidth;
    if (videoModeHeight <= 0) videoModeHeight = desktopHeight;

    // The full-screen modes; outside release runs also two small
    // ones to try the layout with.
    OQA_LOG(L"Available fullscreen resolutions:");
    int display_mode_count = SDL_GetNumDisplayModes(0);
    OQA_ASSERT_MSG(display_mode_count>0, utf8ToWide(SDL_GetError()).c_str());
    for (int i = 0; i < display_mode_count; ++i) {
        SDL_DisplayMode mode;
        OQA_ASSERT_MSG(SDL_GetDisplayMode(0,i,&mode)==0, utf8ToWide(SDL_GetError()).c_str());
        OQA_LOG(L"\tFound: %dx%d %dbpp %s", mode.w, mode.h, static_cast<int>((mode.format >> 8) & 0xFF),
                utf8ToWide(SDL_GetPixelFormatName(mode.format)).c_str());
        addSortedVideoMode(mode.w, mode.h);
    }
    if (!OQA->bReleaseMode) {
        addSortedVideoMode(320, 240);
        addSortedVideoMode(480, 360);
    }
    OQA_LOG(L"Sorted adapter modes:");
    for (BasicLink* link = videoModes.firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        OQA_LOG(L" %s", static_cast<VideoMode*>(link)->getDescription().c_str());
    }

    // The first window.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    restorePresentation(true);

    // What the driver calls itself, for the log.
    struct GLString {
        GLenum id;
        const wchar_t* format;
    };
    static const GLString strings[] = {
        {GL_VENDOR, L"OpenGL GL_VENDOR: %s"},
        {GL_RENDERER, L"OpenGL GL_RENDERER: %s"},
        {GL_VERSION, L"OpenGL GL_VERSION: %s"},
        {GL_EXTENSIONS, L"OpenGL GL_EXTENSIONS: %s"},
    };
    for (const GLString& string : strings) {
        const GLubyte* text = glGetString(string.id);
        std::wstring shown = text ? utf8ToWide(reinterpret_cast<const char*>(text)) : std::wstring(L"(null)");
        OQA_LOG(string.format, shown.c_str());
    }
    OQA_LOG(L"Started.");
}

OqaGraphics::OqaGraphics(NoDeviceTag) { readSettings(); }

OqaGraphics::~OqaGraphics() {
    // Leave full screen first, as a window; without a window there is nothing to leave.
    if (bFullScreen && windowHandle) {
        bFullScreen = false;
        restorePresentation(true);
    }
    releasePresentation();
    if (oqaReleasePresentationHook == releasePresentationOnFatalError && OQA && OQA->pGraphics == this)
        oqaReleasePresentationHook = nullptr;
    if (oqaCrashScreenshotHook == saveCrashScreenshot && OQA && OQA->pGraphics == this)
        oqaCrashScreenshotHook = nullptr;
    if (OQA && OQA->pGraphics == this) OQA->pGraphics = nullptr;
    // videoModes deletes its modes as it goes.
}

void OqaGraphics::onOQAmodeChange(int, int) {}

void OqaGraphics::readSettings() {
    logicalWidth = LOGICAL_WIDTH;
    logicalHeight = LOGICAL_HEIGHT;

    // A missing key is written with its default first, so the file shows every setting.
    MemoryIniFile* config = OQA ? OQA->pUserConfig : nullptr;
    const std::wstring& section = classRecord.name;
    auto readInt = [&](const ConfigSetting<int>& setting) { return config ? config->read(setting) : setting.fallback; };
    auto readBool = [&](const wchar_t* key, bool fallback) {
        return config ? config->readBool(section, key, fallback) : fallback;
    };
    videoModeWidth = readInt(ConfigSettings::VIDEO_MODE_WIDTH);
    videoModeHeight = readInt(ConfigSettings::VIDEO_MODE_HEIGHT);
    bFullScreen = readBool(L"bFullScreen", true);
    bBilinearFilter = readBool(L"bBilinearFilter", true);
    bUseHardwareTL = readBool(L"bUseHardwareTL", true);
    bUseVSync = readBool(L"bUseVSync", false);
    bEnableFontCache = readBool(L"bEnableFontCache", true);
    bSimulate256x256TextureHW = readBool(L"bSimulate256x256TextureHW", true);
    bAllowLetterbox = readBool(L"bAllowLetterbox", true);
    fovAspect = static_cast<float>(logicalHeight) / static_cast<float>(logicalWidth);
}

void OqaGraphics::addSortedVideoMode(int width, int height) {
    // Some drivers (the offscreen one) report a mode without a size.
    if (width <= 0 || height <= 0) {
        OQA_LOG(L"Rejecting mode %dx%d (no area)", width, height);
        return;
    }
    if (width > desktopWidth || height > desktopHeight) {
        OQA_LOG(L"Rejecting mode %dx%d (larger than desktop resolution)", width, height);
        return;
    }
    BasicLink* after = nullptr;
    for (BasicLink* link = videoModes.firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        const VideoMode* mode = static_cast<VideoMode*>(link);
        // Refresh rates and pixel formats of one size make one entry.
        if (mode->width == width && mode->height == height) return;
        if (mode->width < width || (mode->width == width && mode->height < height)) after = link;
    }
    VideoMode* mode = new VideoMode(width, height);
    if (after)
        videoModes.insertChildAfter(mode, after);
    else
        videoModes.prependChild(mode);
}

void OqaGraphics::calcClosestMatchParameters(bool fullScreen, int width, int height) {
    const wchar_t* kind = fullScreen ? L"fullscreen" : L"windowed";
    OQA_LOG(L"Requested mode %dx%d %s.", width, height, kind);

    // The window size.
    int W = 0;
    int H = 0;
    if (fullScreen) {
        // The largest listed mode that fits, else the smallest; without a
        // list, the desktop itself.
        int bestW = 0;
        int bestH = 0;
        bool bAnyMode = false;
        for (BasicLink* link = videoModes.firstChild; link; link = link->next) {
            if (!isLive(link)) continue;
            const VideoMode* mode = static_cast<VideoMode*>(link);
            if (!bAnyMode) {
                bestW = mode->width;
                bestH = mode->height;
                bAnyMode = true;
            }
            if (mode->width <= width && mode->height <= height) {
                bestW = mode->width;
                bestH = mode->height;
            }
        }
        if (!bAnyMode) {
            bestW = desktopWidth;
            bestH = desktopHeight;
        }
        OQA_ASSERT(bestW!=0 && bestH!=0);
        W = bestW;
        H = bestH;
        width = bestW;
        height = bestH;
    } else {
        // The window keeps the logical shape; the requested height is not used.
        if (width <= 0) width = desktopWidth;
        if (height <= 0) height = desktopHeight;
        const int availableWidth = desktopWidth - WINDOW_MARGIN_X;
        const int availableHeight = desktopHeight - WINDOW_MARGIN_Y;
        OQA_LOG(L"Limiting resolution to %dx%d, available space (%d,%d).", availableWidth, availableHeight,
                desktopWidth, desktopHeight);
        int w = width;
        int h = static_cast<int>(static_cast<float>(width) * fovAspect);
        if (availableWidth < width) {
            const float s = static_cast<float>(availableWidth) / static_cast<float>(width);
            w = static_cast<int>(static_cast<float>(width) * s);
            h = static_cast<int>(static_cast<float>(h) * s);
        }
        if (h > availableHeight && h > 0) {
            const float t = static_cast<float>(availableHeight) / static_cast<float>(h);
            w = static_cast<int>(static_cast<float>(w) * t);
            h = static_cast<int>(t * static_cast<float>(h));
        }
        // A desktop too small for any window leaves none.
        W = std::max(0, roundToEven(w));
        H = std::max(0, roundToEven(h));
    }
    OQA_LOG(L"Best mode found %dx%d (window %dx%d) %s.", width, height, W, H, kind);

    // Stretch when the shapes are close, otherwise box the logical shape in.
    const float windowAspect = divideOrZero(1.0f, divideOrZero(static_cast<float>(H), static_cast<float>(W)));
    const float logicalAspect = 1.0f / fovAspect;
    OQA_LOG(L"Window aspect ratio = %.6lf, fov aspect ratio = %.6lf", static_cast<double>(windowAspect),
            static_cast<double>(logicalAspect));
    const bool bCloseEnough =
        static_cast<double>(std::fabs(windowAspect - logicalAspect)) < static_cast<double>(CLOSE_ENOUGH_ASPECT);
    OQA_LOG(L"bCloseEnough=%d", bCloseEnough ? 1 : 0);

    PixelRect v;
    if (bCloseEnough || !bAllowLetterbox || W <= 0 || H <= 0) {
        v.left = 0;
        v.top = 0;
        v.right = W;
        v.bottom = H;
    } else if (fovAspect > static_cast<float>(H) / static_cast<float>(W)) {
        OQA_LOG(L"Pillarboxing.");
        // H * logicalWidth / logicalHeight, exact in integers: H / fovAspect in
        // floats comes out a hair short of whole widths such as 1800.
        const int vw = roundToEven(static_cast<int>(static_cast<int64_t>(H) * logicalWidth / logicalHeight));
        v.left = (W - vw) / 2;
        v.top = 0;
        v.right = v.left + vw;
        v.bottom = H;
    } else {
        OQA_LOG(L"Letterboxing.");
        const int vh = roundToEven(static_cast<int>(static_cast<float>(W) * fovAspect));
        v.left = 0;
        v.top = (H - vh) / 2;
        v.right = W;
        v.bottom = v.top + vh;
    }
    OQA_LOG(L"Viewport %dx%d (%d,%d)-(%d,%d)", v.width(), v.height(), v.left, v.top, v.right, v.bottom);

    // Store.
    bFullScreen = fullScreen;
    videoModeWidth = width;
    videoModeHeight = height;
    windowWidth = W;
    windowHeight = H;
    viewport = v;
    viewportWidth = v.width();
    viewportHeight = v.height();
    viewportAspect = divideOrZero(static_cast<float>(viewportHeight), static_cast<float>(viewportWidth));
}

void OqaGraphics::updateRenderScale() {
    const float vw = static_cast<float>(viewportWidth);
    const float vh = static_cast<float>(viewportHeight);
    const float lw = static_cast<float>(logicalWidth);
    const float lh = static_cast<float>(logicalHeight);
    const float ratio = divideOrZero(vw, lw);
    // Small viewports draw pixel art at half size, mid-sized ones pixel for pixel.
    if (static_cast<double>(ratio) < 0.85)
        renderScale = Vector(0.5f * divideOrZero(lw, vw), 0.5f * divideOrZero(lh, vh), 0.5f);
    else if (ratio < 1.5f)
        renderScale = Vector(divideOrZero(lw, vw), divideOrZero(lh, vh), 1.0f);
    else
        renderScale = Vector(1.0f, 1.0f, 1.0f);
}

bool OqaGraphics::restorePresentation(bool notify) {
    // Let the old window and context go.
    releasePresentation();

    // Mode, window, context.
    calcClosestMatchParameters(bFullScreen, videoModeWidth, videoModeHeight);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (bFullScreen) flags |= SDL_WINDOW_FULLSCREEN;
    windowHandle = SDL_CreateWindow(wideToUtf8(OQA_PRODUCT_ID).c_str(), SDL_WINDOWPOS_UNDEFINED,
                                    SDL_WINDOWPOS_UNDEFINED, windowWidth, windowHeight, flags);
    OQA_ASSERT_MSG(windowHandle!=NULL, utf8ToWide(SDL_GetError()).c_str());
    glContext = SDL_GL_CreateContext(windowHandle);
    contextSerial = ++contextsMade;
    stateCache.forget();
    // Best effort: the platform may refuse either value.
    if (glContext) SDL_GL_SetSwapInterval(bUseVSync ? 1 : 0);

    // For the log only.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(windowHandle, &w, &h);
    OQA_LOG(L"SDL_GetWindowSize = %dx%d", w, h);
    SDL_GL_GetDrawableSize(windowHandle, &w, &h);
    OQA_LOG(L"SDL_GL_GetDrawableSize = %dx%d", w, h);

    // The scale for pixel-exact drawing, then the projection and
    // render state of the new context.
    updateRenderScale();
    setGlobalRenderState();

    // Objects with window-dependent data bring it up to date; read the
    // next entry first, as an object may leave the list on the way.
    if (!notify) return true;
    OQA_LOG(L"Notifying %d objects.", static_cast<int>(OQA->allObjectsList.getChildCount()));
    for (BasicLink* link = OQA->allObjectsList.firstChild; link;) {
        BasicLink* following = link->next;
        OqaBase* object = static_cast<OwnerLink*>(link)->owner;
        bool bLive = isLive(link) && object && !object->bDestroyRequested &&
                     !object->bInactive;
        if (bLive) object->onPresentationRestored();
        link = following;
    }
    return true;
}

void OqaGraphics::releasePresentation() {
    // What was gathered for the old context is not drawn into a new one.
    batcher.discard();
    if (glContext) {
        SDL_GL_DeleteContext(glContext);
        glContext = nullptr;
    }
    if (windowHandle) {
        SDL_DestroyWindow(windowHandle);
        windowHandle = nullptr;
    }
}

void OqaGraphics::changePresentationParameters(int width, int height, bool fullScreen, bool allowLetterbox,
                                               bool bilinearFilter, bool useVSync) {
    // A negative size keeps the current one.
    if (width < 0) width = videoModeWidth;
    if (height < 0) height = videoModeHeight;

    // Note what changes, then take the new settings.
    const bool bChanged = allowLetterbox != bAllowLetterbox || fullScreen != bFullScreen;
    const bool bFilterChanged = bilinearFilter != bBilinearFilter;
    const bool bSameSize = width == videoModeWidth && height == videoModeHeight;
    bAllowLetterbox = allowLetterbox;
    bBilinearFilter = bilinearFilter;
    bUseVSync = useVSync;
    videoModeWidth = width;
    videoModeHeight = height;
    bFullScreen = fullScreen;

    // The filter reaches every live texture, not only the bound one.
    if (bFilterChanged) TextureFilterListener::notifyAll();
    if (bSameSize && !bChanged) {
        setGlobalRenderState();
        return;
    }

    // The window is built anew on the engine's next frame.
    OQA_LOG(L"Restarting to apply configuration.");
    OQA->bRestartPresentation = true;
}

void OqaGraphics::saveSettings() {
    MemoryIniFile* config = OQA ? OQA->pUserConfig : nullptr;
    if (!config) return;
    const std::wstring& section = classRecord.name;
    config->setInt(section, L"videoModeWidth", videoModeWidth);
    config->setInt(section, L"videoModeHeight", videoModeHeight);
    config->setBool(section, L"bFullScreen", bFullScreen);
    config->setBool(section, L"bBilinearFilter", bBilinearFilter);
    config->setBool(section, L"bUseVSync", bUseVSync);
    config->setBool(section, L"bAllowLetterbox", bAllowLetterbox);
}

void OqaGraphics::onWindowSizeChanged(int width, int height) {
    if (!windowHandle || bFullScreen) return;
    if (width == windowWidth && height == windowHeight) return;
    SDL_SetWindowSize(windowHandle, windowWidth, windowHeight);
}

void OqaGraphics::present() {
    finishDrawing();
    // Outside debug runs the frame's one look at OpenGL's error flag.
    if (OQA && OQA->bReleaseMode) oqaCollectGLError("frame", __func__, __FILE__, __LINE__);
    OQA_GL(glFlush());
    if (windowHandle) SDL_GL_SwapWindow(windowHandle);
}

MemoryImageFile* OqaGraphics::grabFrame() {
    if (!windowHandle || !glContext || windowWidth <= 0 || windowHeight <= 0) return nullptr;

    // The frame being drawn: the back buffer, OpenGL's default read
    // buffer in a double-buffered context. Rows come bottom up.
    // Everything drawn so far, and any error it left, before the read's own check.
    finishDrawing();
    oqaCollectGLError("frame", __func__, __FILE__, __LINE__);
    MemoryImageFile* picture = new MemoryImageFile(windowWidth, windowHeight);
    // Rows packed as the picture holds them, whatever was set before.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture->pixels);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        OQA_LOG(L"Read-back failed: %s", ErrorManager::getGLErrorName(error).c_str());
        delete picture;
        return nullptr;
    }

    // Upright: row i and row height - 1 - i trade places; an odd middle
    // row stays.
    const size_t rowBytes = static_cast<size_t>(windowWidth) * 4;
    uint8_t* row = new (std::nothrow) uint8_t[rowBytes];
    OQA_ASSERT(row != nullptr);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(picture->pixels);
    for (int i = 0; i < windowHeight / 2; ++i) {
        uint8_t* a = bytes + i * rowBytes;
        uint8_t* b = bytes + (windowHeight - 1 - i) * rowBytes;
        memcpy(row, a, rowBytes);
        memcpy(a, b, rowBytes);
        memcpy(b, row, rowBytes);
    }
    delete[] row;
    return picture;
}

void OqaGraphics::saveScreenshot(const std::wstring& path) {
    const bool bTga = graphicsEndsWith(path, L".tga");
    const bool bJpg = graphicsEndsWith(path, L".jpg");
    if (!bTga && !bJpg) return;
    MemoryImageFile* picture = grabFrame();
    if (!picture) return;
    if (bTga)
        picture->saveTGA(path);
    else
        picture->saveJPG(path, SCREENSHOT_JPEG_QUALITY);
    delete picture;
}

Vector OqaGraphics::screenToViewport(float x, float y) const {
    const float fx = clamp01(divideOrZero(x, static_cast<float>(logicalWidth)));
    const float fy = clamp01(divideOrZero(y, static_cast<float>(logicalHeight)));
    const float left = static_cast<float>(viewport.left);
    const float right = static_cast<float>(viewport.right);
    const float top = static_cast<float>(viewport.top);
    const float bottom = static_cast<float>(viewport.bottom);
    return Vector(left + (right - left) * fx, bottom + (top - bottom) * fy);
}

Vector OqaGraphics::viewportToScreen(float x, float y) const {
    const float left = static_cast<float>(viewport.left);
    const float right = static_cast<float>(viewport.right);
    const float top = static_cast<float>(viewport.top);
    const float bottom = static_cast<float>(viewport.bottom);
    const float fx = clamp01(divideOrZero(x - left, right - left));
    const float fy = clamp01(divideOrZero(y - bottom, top - bottom));
    return Vector(fx * static_cast<float>(logicalWidth), fy * static_cast<float>(logicalHeight));
}

Vector OqaGraphics::getPixelsPerUnit() const {
    return Vector(divideOrZero(static_cast<float>(viewportWidth), static_cast<float>(logicalWidth)),
                  divideOrZero(static_cast<float>(viewportHeight), static_cast<float>(logicalHeight)), 1.0f);
}

Vector OqaGraphics::getUnitsPerPixel() const {
    return Vector(divideOrZero(static_cast<float>(logicalWidth), static_cast<float>(viewportWidth)),
                  divideOrZero(static_cast<float>(logicalHeight), static_cast<float>(viewportHeight)), 1.0f);
}

Vector OqaGraphics::getViewportScale() const { return getUnitsPerPixel(); }

void OqaGraphics::setGlobalRenderState() {
    flushDrawing();
    stateCache.forget();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // Left and right swapped: the eye looks along +z, and +x stays on the right.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(1.0, -1.0, -fovAspect, fovAspect, 1.0, 999999.0);
    // The plane z = 0 then shows exactly the logical screen.
    const Vector eye(0.0f, 0.0f, -static_cast<float>(logicalWidth / 2));
    Matrix view;
    view.setViewRotation(eye, Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
    view.translate(-eye.x, -eye.y, -eye.z);
    glMultMatrixf(view.m);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    worldTransform.setIdentity();
    bWorldIdentity = true;
    OQA_GL(glBlendFunc(GL_SRC_ALPHA,GL_ONE_MINUS_SRC_ALPHA));
    // Fragments of alpha 0 write nothing at all.
    OQA_GL(glAlphaFunc(GL_NOTEQUAL,0));
    useAlphaBlend(true);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glEnable(GL_TEXTURE_2D);
    // Texel colour times vertex colour.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    bReplaceWanted = false;
    setTextureRenderState();
    OQA_GL(0);
    // Known again from here on.
    stateCache.forget();
}

void OqaGraphics::setInitialFrameRenderState() {
    // The frame's counter; the cache forgets what tests or tools set directly in between.
    finishDrawing();
    drawCalls = 0;
    stateCache.forget();
    // Outside release runs every pixel no context draws stays red.
    const uint32_t clearColor = 0xFF000000u + static_cast<uint8_t>((OQA && OQA->bReleaseMode ? 1 : 0) - 1);
    clearDevice(clearColor);
    OQA_GL(glViewport(viewport.left,viewport.top,viewport.width(),viewport.height()));
}

void OqaGraphics::clearDevice(uint32_t packedColor) {
    flushDrawing();
    const ColorBytes color = unpackColor(packedColor);
    OQA_GL(glClearColor(float(color.r)/255.0,float(color.g)/255.0,float(color.b)/255.0,0.0));
    OQA_GL(glClear(GL_COLOR_BUFFER_BIT));
}

void OqaGraphics::useAlphaBlend(bool on) {
    // Gathered draws keep their own state; this one reaches OpenGL at once.
    bBlendWanted = on;
    stateCache.setBlend(on);
}

void OqaGraphics::drawVertices(Texture* texture, const Vertex* vertices, int32_t count, int32_t primitiveKind) {
    if (!glContext) return;
    // An opaque picture is drawn as it is, without blending and without the
    // vertex colour; after it the engine's drawing state is blending and
    // modulate again.
    DrawState state;
    state.bBlend = bBlendWanted;
    state.bReplace = bReplaceWanted;
    if (texture) {
        state.texture = texture->glTexHandle;
        if (!texture->hasAlpha) {
            state.bBlend = false;
            state.bReplace = true;
            bBlendWanted = true;
            bReplaceWanted = false;
        }
    } else {
        // Without texturing the environment means nothing; one state for all.
        state.bReplace = false;
    }
    if (bBatching && DrawBatcher::canGather(primitiveKind)) {
        // Replace and modulate by white give the same texels, so a white draw
        // joins its tinted neighbours' batch.
        if (state.bReplace && texture && allWhite(vertices, count)) state.bReplace = false;
        batcher.add(state, vertices, count, primitiveKind, bWorldIdentity ? nullptr : &worldTransform);
        return;
    }
    static const GLenum modes[] = {GL_POINTS,    GL_LINES,          GL_LINE_STRIP,
                                   GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
    batcher.flush();
    stateCache.apply(state);
    stateCache.loadModelView(worldTransform.m);
    stateCache.setVertexArray(vertices);
    OQA_GL(glDrawArrays(modes[primitiveKind], 0, count));
    ++drawCalls;
}

void OqaGraphics::flushDrawing() { batcher.flush(); }

void OqaGraphics::finishDrawing() {
    batcher.flush();
    if (!glContext) return;
    stateCache.setTexturing(true);
    stateCache.setBlend(bBlendWanted);
    stateCache.setTexEnvReplace(bReplaceWanted);
    stateCache.loadModelView(worldTransform.m);
}

void OqaGraphics::setTextureRenderState() {
    flushDrawing();
    OQA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT));
    OQA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT));
    OQA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bBilinearFilter? GL_LINEAR : GL_NEAREST ));
    OQA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, bBilinearFilter? GL_LINEAR : GL_NEAREST ));
}

void OqaGraphics::resetWorldTransform() {
    Matrix identity;
    setWorldTransform(&identity);
}

void OqaGraphics::setWorldTransform(const Matrix* m) {
    setDrawTransform(m);
    stateCache.loadModelView(m->m);
}

void OqaGraphics::setDrawTransform(const Matrix* m) {
    worldTransform = *m;
    bWorldIdentity = memcmp(m->m, Matrix().m, sizeof m->m) == 0;
}

void OqaGraphics::getViewTransform(Matrix* result) { OQA_GL(glGetFloatv(GL_PROJECTION_MATRIX ,result->m)); }

void OqaGraphics::setViewTransform(const Matrix* m) {
    flushDrawing();
    OQA_GL(glMatrixMode( GL_PROJECTION ));
    OQA_GL(glLoadMatrixf(m->m));
    OQA_GL(glMatrixMode( GL_MODELVIEW ));
}
