// The graphics service's settings and mode arithmetic, without a display.
#include "engine/gfx/OqaGraphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/gfx/VideoMode.h"
#include "platform/ByteBuffer.h"
#include "platform/WideText.h"
#include "support/ChildProcess.h"

namespace {

// Width and height pairs in pixels, used both for the modes offered to the service and for the
// list read back from it.
typedef std::vector<std::pair<int, int>> ModeList;

// A bare engine and a graphics service that never asked the platform.
struct Detached {
    // Members are built in declaration order and destroyed in reverse, so the engine exists before
    // the graphics service is constructed and outlives it.
    Oqa engine{Oqa::BareTag{}};
    OqaGraphics graphics{OqaGraphics::NoDeviceTag{}};

    // The desktop size has to be set before the modes are added, because addSortedVideoMode drops
    // modes that are larger than the desktop in either direction.
    Detached(int desktopWidth, int desktopHeight, const ModeList& modes) {
        graphics.desktopWidth = desktopWidth;
        graphics.desktopHeight = desktopHeight;
        for (const auto& m : modes) graphics.addSortedVideoMode(m.first, m.second);
    }

    // Copies the service's linked list into a vector in link order, so one comparison checks the
    // contents, the sorting and the absence of repeats together.
    std::vector<std::pair<int, int>> listed() const {
        std::vector<std::pair<int, int>> out;
        for (BasicLink* l = graphics.videoModes.firstChild; l; l = l->next) {
            // The cast is unchecked at run time; it holds because the nodes in videoModes are
            // VideoMode objects.
            const VideoMode* m = static_cast<VideoMode*>(l);
            out.emplace_back(m->width, m->height);
        }
        return out;
    }
};

// The length comes from strlen, so the terminating zero is not part of the file's bytes. The
// caller owns the returned object; the tests put it in a unique_ptr.
MemoryIniFile* iniFromText(const char* text) { return new MemoryIniFile(ByteBuffer(text, int(strlen(text)))); }

// An absent key comes back as a marker text, so a failed comparison tells a key that was never
// written from one with a wrong value.
std::string value(MemoryIniFile& ini, const wchar_t* key) {
    return ini.exists(L"OqaGraphics", key) ? wideToUtf8(ini.getString(L"OqaGraphics", key)) : "<missing>";
}

// Unsorted, with a repeat, two modes larger than the desktop and two without area.
const ModeList DESKTOP_MODES = {{2560, 1440}, {1920, 1080}, {1920, 1080}, {2560, 1080}, {0, 0},
                                {1280, 800},  {1024, 768},  {640, 480},   {3840, 2160}, {640, 0}};

}  // namespace

// Nothing but the constructor runs between setting pUserConfig and the checks, so it must both
// read the keys that exist and write the missing ones with their defaults. The configuration
// therefore has to be attached before the service is built.
TEST(OqaGraphics, MissingSettingsAreWrittenWithDefaults) {
    Oqa engine{Oqa::BareTag{}};
    std::unique_ptr<MemoryIniFile> ini(iniFromText("[OqaGraphics]\nbFullScreen=No\nvideoModeWidth=640\n"));
    engine.pUserConfig = ini.get();
    OqaGraphics graphics{OqaGraphics::NoDeviceTag{}};

    struct Case {
        const wchar_t* key;
        const char* text;
    };
    const Case cases[] = {
        {L"videoModeWidth", "640"},  // present keys keep their values
        {L"bFullScreen", "No"},
        {L"videoModeHeight", "-1"},
        {L"bBilinearFilter", "Yes"},
        {L"bUseHardwareTL", "Yes"},
        {L"bUseVSync", "No"},
        {L"bEnableFontCache", "Yes"},
        {L"bSimulate256x256TextureHW", "Yes"},
        {L"bAllowLetterbox", "Yes"},
    };
    for (const Case& c : cases) EXPECT_EQ(value(*ini, c.key), c.text) << wideToUtf8(c.key);

    // The fields must agree with the text in the file: 640 and No were read from it, while -1 is
    // the default, stored as it is and not replaced by a desktop size.
    EXPECT_EQ(graphics.videoModeWidth, 640);
    EXPECT_EQ(graphics.videoModeHeight, -1);
    EXPECT_FALSE(graphics.bFullScreen);
    EXPECT_TRUE(graphics.bBilinearFilter && graphics.bEnableFontCache && graphics.bAllowLetterbox);
    EXPECT_FALSE(graphics.bUseVSync);
    // The logical screen does not depend on the configured mode: it is 800 x 480 although the
    // width setting is 640. fovAspect is height over width, 480 / 800 = 0.6.
    EXPECT_EQ(graphics.logicalWidth, 800);
    EXPECT_EQ(graphics.logicalHeight, 480);
    EXPECT_FLOAT_EQ(graphics.fovAspect, 0.6f);
    EXPECT_FALSE(graphics.bHighDetail);
    // Locals are destroyed in reverse order, so the ini file goes before the engine. Clearing the
    // pointer keeps the engine from holding a dangling one during its own destruction.
    engine.pUserConfig = nullptr;
}

TEST(OqaGraphics, SaveSettingsWritesSixKeysBack) {
    Oqa engine{Oqa::BareTag{}};
    std::unique_ptr<MemoryIniFile> ini(iniFromText(""));
    engine.pUserConfig = ini.get();
    // With an empty file the constructor first writes the defaults for all settings, so the keys
    // checked below exist before saveSettings runs.
    OqaGraphics graphics{OqaGraphics::NoDeviceTag{}};
    graphics.videoModeWidth = 1024;
    graphics.videoModeHeight = 768;
    graphics.bFullScreen = false;
    graphics.bBilinearFilter = false;
    graphics.bUseVSync = true;
    graphics.bAllowLetterbox = false;
    // Read-only settings are never written back.
    graphics.bUseHardwareTL = false;
    graphics.bEnableFontCache = false;
    graphics.saveSettings();

    EXPECT_EQ(value(*ini, L"videoModeWidth"), "1024");
    EXPECT_EQ(value(*ini, L"videoModeHeight"), "768");
    EXPECT_EQ(value(*ini, L"bFullScreen"), "No");
    EXPECT_EQ(value(*ini, L"bBilinearFilter"), "No");
    EXPECT_EQ(value(*ini, L"bUseVSync"), "Yes");
    EXPECT_EQ(value(*ini, L"bAllowLetterbox"), "No");
    // Yes is the default left by the constructor. Both fields were set to false above, so a No
    // here would mean that saveSettings had written them.
    EXPECT_EQ(value(*ini, L"bUseHardwareTL"), "Yes");
    EXPECT_EQ(value(*ini, L"bEnableFontCache"), "Yes");
    engine.pUserConfig = nullptr;
}

TEST(OqaGraphics, ModesAreSortedOnceAndFitTheDesktop) {
    // With a 1920 x 1200 desktop, 2560 x 1080 is dropped for its width alone although its height
    // fits. The second 1920 x 1080 and the modes with a zero side are dropped too.
    Detached d(1920, 1200, DESKTOP_MODES);
    const ModeList expected = {{640, 480}, {1024, 768}, {1280, 800}, {1920, 1080}};
    EXPECT_EQ(d.listed(), expected);

    // Same width: ordered by height; a mode as large as the desktop is kept.
    d.graphics.addSortedVideoMode(1920, 1200);
    d.graphics.addSortedVideoMode(1024, 600);
    d.graphics.addSortedVideoMode(320, 240);
    const ModeList more = {{320, 240}, {640, 480}, {1024, 600}, {1024, 768}, {1280, 800}, {1920, 1080}, {1920, 1200}};
    EXPECT_EQ(d.listed(), more);
}

// Runs the mode choice, the window size and the viewport through one table. Full screen picks a
// mode from the list; windowed keeps the requested size as the mode and derives a separate window
// size from it.
TEST(OqaGraphics, ClosestMatchParameters) {
    const ModeList wide = {{640, 480}, {1024, 768}, {1280, 800}, {1920, 1080}, {2560, 1080}, {2560, 1440}};
    struct Case {
        const char* name;
        int desktopW, desktopH;
        ModeList modes;
        bool fullScreen, allowLetterbox;
        int width, height;
        int modeW, modeH, windowW, windowH;
        PixelRect viewport;  // left, top, bottom, right
    };
    // For 1024 x 768 the 0.6 shape needs 1024 * 0.6 = 614 rows, leaving 154, so the viewport runs
    // from row 77 to 691. For 2560 x 1080 it needs 1080 / 0.6 = 1800 columns, leaving 380 on each
    // side. Aspects near 0.6, such as 0.5625 and 0.625, fill the screen without bars.
    const Case cases[] = {
        {"16:9 is close enough and fills", 2560, 1440, wide, true, true, 1920, 1080, 1920, 1080, 1920, 1080,
         {0, 0, 1080, 1920}},
        {"4:3 letterboxes", 2560, 1440, wide, true, true, 1024, 768, 1024, 768, 1024, 768,
         {0, 77, 691, 1024}},
        {"21:9 pillarboxes", 2560, 1440, wide, true, true, 2560, 1080, 2560, 1080, 2560, 1080, {380, 0, 1080, 2180}},
        {"16:10 fills", 2560, 1440, wide, true, true, 1280, 800, 1280, 800, 1280, 800, {0, 0, 800, 1280}},
        {"largest that fits wins", 2560, 1440, wide, true, true, 1300, 900, 1280, 800, 1280, 800, {0, 0, 800, 1280}},
        {"last fitting by list order", 1920, 1200, ModeList{{1280, 1024}, {1600, 900}}, true, true, 1600, 1024, 1600, 900,
         1600, 900, {0, 0, 900, 1600}},
        {"smaller than every mode takes the first", 2560, 1440, wide, true, true, 320, 200, 640, 480, 640, 480,
         {0, 48, 432, 640}},
        {"no letterbox stretches", 2560, 1440, wide, true, false, 1024, 768, 1024, 768, 1024, 768,
         {0, 0, 768, 1024}},
        {"empty list takes the desktop", 1366, 768, ModeList{}, true, true, 1024, 768, 1366, 768, 1366, 768,
         {0, 0, 768, 1366}},
        {"windowed keeps the logical shape", 1440, 900, wide, false, true, 1024, 5000, 1024, 5000, 1024, 614,
         {0, 0, 614, 1024}},
        {"windowed shrinks to the desktop", 1920, 1080, wide, false, true, 1920, 1080, 1920, 1080, 1732, 1040,
         {0, 0, 1040, 1732}},
        {"windowed small", 1920, 1080, wide, false, true, 320, 200, 320, 200, 320, 192, {0, 0, 192, 320}},
        {"windowed 0 means the desktop", 1440, 900, wide, false, true, 0, 0, 1440, 900, 1420, 852,
         {0, 0, 852, 1420}},
        {"desktop without area", 0, 0, ModeList{}, false, true, 640, 480, 640, 480, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new service for each case, since the calculation overwrites the mode, window and
        // viewport fields and would carry them into the next case.
        Detached d(c.desktopW, c.desktopH, c.modes);
        // The flag is an input of the calculation and must be set before it. With it off, the 1024
        // x 768 case uses all 768 rows.
        d.graphics.bAllowLetterbox = c.allowLetterbox;
        d.graphics.calcClosestMatchParameters(c.fullScreen, c.width, c.height);
        const OqaGraphics& g = d.graphics;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g.bFullScreen, c.fullScreen);
        EXPECT_EQ(g.videoModeWidth, c.modeW);
        EXPECT_EQ(g.videoModeHeight, c.modeH);
        // The window can differ from the mode: a windowed request for 1024 x 5000 keeps that as
        // the mode but opens 1024 x 614, which is 1024 * 0.6 high.
        EXPECT_EQ(g.windowWidth, c.windowW);
        EXPECT_EQ(g.windowHeight, c.windowH);
        EXPECT_EQ(g.viewport.left, c.viewport.left);
        EXPECT_EQ(g.viewport.top, c.viewport.top);
        EXPECT_EQ(g.viewport.right, c.viewport.right);
        EXPECT_EQ(g.viewport.bottom, c.viewport.bottom);
        // The extents are stored apart from the rectangle, so they are checked against it to show
        // that the two stay in step.
        EXPECT_EQ(g.viewportWidth, c.viewport.width());
        EXPECT_EQ(g.viewportHeight, c.viewport.height());
        // Height over width, as in fovAspect. A viewport without width has aspect 0 instead of a
        // division by zero, which the case of a desktop without area relies on.
        const float aspect = c.viewport.width() ? float(c.viewport.height()) / float(c.viewport.width()) : 0.0f;
        EXPECT_FLOAT_EQ(g.viewportAspect, aspect);
    }
}

TEST(OqaGraphics, FullScreenWithoutAnyModeIsFatal) {
    // The failed assertion ends the process, so it runs in a child and the test examines the exit
    // status and output from outside.
    ChildResult r = runInChild([] {
        // An empty list normally falls back to the desktop size, as 1366 x 768 does above. Here
        // the desktop is 0 x 0 as well, so no usable size remains.
        Detached d(0, 0, {});
        d.graphics.calcClosestMatchParameters(true, 640, 480);
    });
    EXPECT_EQ(r.exitStatus, 255);
    EXPECT_NE(r.output.find("*** ERROR *** Error: Assertion failed.\n Statement: bestW!=0 && bestH!=0\n"
                            " Function: calcClosestMatchParameters()\n File: OqaGraphics.cpp"),
              std::string::npos)
        << r.output;
}

// Checks the mapping between window pixels, where y grows downwards, and logical units, where y
// grows upwards. Points outside the source area are clamped to its edge in both directions.
TEST(OqaGraphics, ViewportAndLogicalPointsMapBothWays) {
    struct Case {
        const char* name;
        int width, height;  // full-screen mode: 1024x768 letterboxes, 2560x1080 pillarboxes
        bool bToScreen;     // viewportToScreen, else screenToViewport
        float x, y, expectX, expectY;
    };
    // For the centre, (691 - 384) / 614 * 480 = 240. For the upper bar, row 10 gives a value above
    // 480 and is clamped to it. In the pillarbox, logical x 400 is half of 1800 columns, and 380 +
    // 900 = 1280.
    const Case cases[] = {
        // Letterbox (0,77)-(1024,691): logical y = 0 is the viewport's bottom row.
        {"bottom-left corner", 1024, 768, true, 0, 691, 0, 0},
        {"top-right corner", 1024, 768, true, 1024, 77, 800, 480},
        {"centre", 1024, 768, true, 512, 384, 400, 240},
        {"upper bar", 1024, 768, true, 512, 10, 400, 480},
        {"lower bar", 1024, 768, true, 512, 760, 400, 0},
        {"left of the window", 1024, 768, true, -50, 384, 0, 240},
        {"logical origin", 1024, 768, false, 0, 0, 0, 691},
        {"logical far corner", 1024, 768, false, 800, 480, 1024, 77},
        {"logical centre", 1024, 768, false, 400, 240, 512, 384},
        {"outside the logical screen", 1024, 768, false, -10, 600, 0, 77},
        {"beyond the other corner", 1024, 768, false, 900, -5, 1024, 691},
        // Pillarbox (380,0)-(2180,1080).
        {"left bar", 2560, 1080, true, 100, 540, 0, 240},
        {"right bar", 2560, 1080, true, 2500, 0, 800, 480},
        {"pillar centre", 2560, 1080, false, 400, 240, 1280, 540},
    };
    for (const Case& c : cases) {
        // The desktop is large enough to keep both modes, and each case requests one of them
        // exactly, so the viewport is known before the mapping is tested.
        Detached d(2560, 1440, {{1024, 768}, {2560, 1080}});
        d.graphics.calcClosestMatchParameters(true, c.width, c.height);
        Vector p = c.bToScreen ? d.graphics.viewportToScreen(c.x, c.y) : d.graphics.screenToViewport(c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.expectX) << c.name;
        EXPECT_FLOAT_EQ(p.y, c.expectY) << c.name;
    }
}

TEST(OqaGraphics, ZeroExtentViewportMapsToTheOrigin) {
    Detached d(1920, 1080, {});
    // The rectangle and its two stored extents are cleared together, as a real calculation keeps
    // them consistent.
    d.graphics.viewport = PixelRect{};
    d.graphics.viewportWidth = 0;
    d.graphics.viewportHeight = 0;
    Vector p = d.graphics.viewportToScreen(100, 100);
    EXPECT_EQ(p, Vector(0, 0, 0));
    EXPECT_EQ(d.graphics.screenToViewport(400, 240), Vector(0, 0, 0));
    // Both scales give 0 in x and y when there are no pixels, although one of them would divide by
    // the extent. z stays 1.
    EXPECT_EQ(d.graphics.getViewportScale(), Vector(0, 0, 1));
    EXPECT_EQ(d.graphics.getPixelsPerUnit(), Vector(0, 0, 1));
    d.graphics.updateRenderScale();
    // A ratio of 0 falls in the range below 0.85, so z is 0.5 as for any small viewport.
    EXPECT_EQ(d.graphics.renderScale, Vector(0, 0, 0.5f));
}

TEST(OqaGraphics, ScalesFollowTheViewport) {
    struct Case {
        int width, height;
        Vector renderScale;
    };
    // The ratio is viewport over logical size. Below 0.85 the scale is half of logical over
    // viewport, so 640 wide gives 0.5 * 800 / 640 = 0.625 and z is 0.5. At 0.85 and 1.28 it is the
    // full quotient, as in 800 / 1024 = 0.78125. At 1.5 and 2 it is 1.
    const Case cases[] = {
        {640, 384, Vector(0.625f, 0.5f * 480 / 384.0f, 0.5f)},  // ratio 0.8: half size
        {680, 408, Vector(800 / 680.0f, 480 / 408.0f, 1)},       // 0.85 in single precision is not below 0.85
        {1024, 614, Vector(0.78125f, 480 / 614.0f, 1)},         // ratio 1.28
        {1200, 720, Vector(1, 1, 1)},                           // ratio 1.5
        {1600, 960, Vector(1, 1, 1)},                           // ratio 2
    };
    for (const Case& c : cases) {
        Detached d(1920, 1080, {});
        d.graphics.viewportWidth = c.width;
        d.graphics.viewportHeight = c.height;
        d.graphics.updateRenderScale();
        const OqaGraphics& g = d.graphics;
        EXPECT_FLOAT_EQ(g.renderScale.x, c.renderScale.x) << c.width;
        EXPECT_FLOAT_EQ(g.renderScale.y, c.renderScale.y) << c.width;
        EXPECT_FLOAT_EQ(g.renderScale.z, c.renderScale.z) << c.width;
        // Compares addresses, not values: both names must refer to one object, so a change through
        // either is seen through the other.
        EXPECT_EQ(&g.pixelScale, &g.renderScale);

        // The viewport scale is logical units per pixel, and getPixelsPerUnit is its reciprocal:
        // 640 columns give 1.25 and 0.8.
        const Vector perPixel = g.getViewportScale();
        EXPECT_FLOAT_EQ(perPixel.x, 800.0f / c.width);
        EXPECT_FLOAT_EQ(perPixel.y, 480.0f / c.height);
        EXPECT_EQ(g.getUnitsPerPixel(), perPixel);
        const Vector perUnit = g.getPixelsPerUnit();
        EXPECT_FLOAT_EQ(perUnit.x, c.width / 800.0f);
        EXPECT_FLOAT_EQ(perUnit.y, c.height / 480.0f);
        EXPECT_FLOAT_EQ(perUnit.z, 1.0f);
    }
}
