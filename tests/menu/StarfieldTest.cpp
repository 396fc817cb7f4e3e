// The tiled starfield: its skins by style, scrolling with wrap-around, and
// the tiles it draws over the camera's view.
#include "menu/Starfield.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Oqa.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Skin.h"
#include "support/ShipRig.h"

namespace {

// Star pictures of 16 x 16 units, one frame each.
struct StarRig : ShipRig {
    StarRig() {
        for (const wchar_t* name : {L"starfieldQV1", L"starfieldQV2", L"starfieldQV3", L"starfieldQV4",
                                    L"starfieldQV5", L"starfieldHyperspace"})
            addFrames(name, 1);
        global->config.detailLevel = 1;
    }
    Skin* skin(const std::wstring& name) const { return static_cast<Skin*>(resources.find(name, false)); }
};

// Tiles drawn by one render inside a context whose camera sees x in
// [-400, 400] and y in [-200, 200] at depth 0.
int tilesDrawn(Starfield& stars) {
    Context context;
    context.pCamera->aspectRatio = 0.5f;
    Context* saved = OQA->currentContext;
    OQA->currentContext = &context;
    const int before = OQA->renderablesDrawn;
    stars.render();
    OQA->currentContext = saved;
    return OQA->renderablesDrawn - before;
}

}  // namespace

TEST(Starfield, StartsWithTheDefaultPictureFacingUp) {
    StarRig rig;
    Starfield stars(false);
    EXPECT_EQ(stars.style, 4);
    EXPECT_EQ(stars.pSkin, rig.skin(L"starfieldQV5:0"));
    EXPECT_FLOAT_EQ(stars.direction.value, 1.5707964f);
    EXPECT_FLOAT_EQ(stars.speed.value, 0.0f);
    EXPECT_TRUE(stars.bSkipVisibility);
}

TEST(Starfield, StyleSelectsThePicture) {
    StarRig rig;
    struct Case {
        bool hyperspace;
        int32_t first;
        int32_t style;
        const wchar_t* skin;
    };
    const Case cases[] = {
        {false, 4, 0, L"starfieldQV1:0"},        {false, 4, 1, L"starfieldQV2:0"},
        {false, 4, 2, L"starfieldQV3:0"},        {false, 4, 3, L"starfieldQV4:0"},
        {false, 0, 4, L"starfieldQV5:0"},
        // Out of range: stored, the skin kept.
        {false, 2, 7, L"starfieldQV3:0"},        {false, 1, -1, L"starfieldQV2:0"},
        // The hyperspace kind shows its own picture whatever the style.
        {true, 4, 0, L"starfieldHyperspace:0"}, {true, 4, 7, L"starfieldHyperspace:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Starfield stars(c.hyperspace);
        stars.setStyle(c.first);
        stars.setStyle(c.style);
        EXPECT_EQ(stars.style, c.style);
        EXPECT_EQ(stars.pSkin, rig.skin(c.skin));
    }
}

TEST(Starfield, ScrollWrapsAtTheSkinSize) {
    StarRig rig;
    struct Case {
        float direction;
        double seconds;
        float x, y;
    };
    const Case cases[] = {
        // Up at 40 per second: y grows by 40 per second and wraps at 16.
        {1.5707964f, 0.25, 0.0f, 10.0f},
        {1.5707964f, 0.5, 0.0f, 4.0f},
        // Down: the offset wraps to a non-negative value.
        {4.712389f, 0.25, 0.0f, 6.0f},
        // Right.
        {0.0f, 0.125, 5.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Starfield stars(false);
        stars.speed.setValue(40.0f);
        stars.direction.setValue(c.direction);
        for (double t = 0; t < c.seconds - 1e-9; t += 0.125) stars.tick(t, 0.125);
        EXPECT_NEAR(stars.offsetX, c.x, 1e-3);
        EXPECT_NEAR(stars.offsetY, c.y, 1e-3);
        EXPECT_GE(stars.offsetX, 0.0f);
        EXPECT_LT(stars.offsetX, 16.0f);
        EXPECT_GE(stars.offsetY, 0.0f);
        EXPECT_LT(stars.offsetY, 16.0f);
    }
}

TEST(Starfield, SpeedAndDirectionEaseInFourSeconds) {
    StarRig rig;
    Starfield stars(false);
    stars.speed.setTarget(100.0f);
    stars.direction.setTarget(0.0f);
    for (int i = 0; i < 20; i++) stars.tick(0, 0.1);
    EXPECT_NEAR(stars.speed.value, 50.0f, 1e-3);
    EXPECT_NEAR(stars.direction.value, 1.5707964f / 2, 1e-3);
    for (int i = 0; i < 20; i++) stars.tick(0, 0.1);
    EXPECT_NEAR(stars.speed.value, 100.0f, 1e-3);
    EXPECT_NEAR(stars.direction.value, 0.0f, 1e-3);
}

TEST(Starfield, TilesCoverTheView) {
    StarRig rig;
    struct Case {
        float scale;
        float offsetX, offsetY;
        int tiles;
    };
    const Case cases[] = {
        // Rows from -208 to 192, columns from -416 to 384.
        {1.0f, 0.0f, 0.0f, 26 * 51},
        // Rows from -218 to 198.
        {1.0f, 0.0f, 10.0f, 27 * 51},
        // Columns from -419 to 397.
        {1.0f, 3.0f, 0.0f, 26 * 52},
        // 32-unit tiles: rows from -224 to 192, columns from -416 to 384.
        {2.0f, 0.0f, 0.0f, 14 * 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiles);
        Starfield stars(false);
        stars.setScale(c.scale);
        stars.offsetX = c.offsetX;
        stars.offsetY = c.offsetY;
        EXPECT_EQ(tilesDrawn(stars), c.tiles);
    }
}

TEST(Starfield, HiddenAtAlphaZeroAndHyperspaceAtLowDetail) {
    StarRig rig;
    Starfield clear(false);
    clear.color = 0x00FFFFFFu;
    EXPECT_EQ(tilesDrawn(clear), 0);

    Starfield hyperspace(true);
    EXPECT_GT(tilesDrawn(hyperspace), 0);
    rig.global->config.detailLevel = 0;
    EXPECT_EQ(tilesDrawn(hyperspace), 0);
    Starfield normal(false);
    EXPECT_GT(tilesDrawn(normal), 0);
}
