// The overlays of the water and storm scenery: their lattices, colours and
// the wave that is rebuilt from the rest shape every tick.
#include <gtest/gtest.h>

#include "game/effects/StormForeground.h"
#include "game/effects/WaterCaustics.h"
#include "game/paths/MeshSkin.h"
#include "support/EffectPictures.h"

TEST(WaterCaustics, LightFadesToBlackAsTheBackgroundCameraGoesDown) {
    struct Case {
        float y;
        uint32_t colour;
    };
    const Case cases[] = {
        {1000.0f, 0x80ffffffu}, {240.0f, 0x80ffffffu},   {-480.0f, 0x807f7f7fu},
        {-1200.0f, 0x80000000u}, {-5000.0f, 0x80000000u},
    };
    for (const Case& c : cases) EXPECT_EQ(WaterCaustics::colourAtCameraHeight(c.y), c.colour) << c.y;
}

// Caustics 900 x 580 and the storm layer 900 x 900 on the 800 x 480 screen;
// each an owned 8 x 8 lattice whose wave never accumulates.
TEST(SceneryOverlays, LatticesOfTheScreenSizeWaveFromTheirRestShape) {
    EffectPictures pictures;
    WaterCaustics caustics;
    StormForeground storm;
    struct Case {
        Renderable* overlay;
        MeshSkin* mesh;
        float width, height;
        uint32_t colour;
    };
    const Case cases[] = {
        {&caustics, caustics.mesh(), 900.0f, 580.0f, 0x80ffffffu},
        {&storm, storm.mesh(), 900.0f, 900.0f, 0x10ffffffu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width + c.height);
        ASSERT_NE(c.mesh, nullptr);
        EXPECT_TRUE(c.overlay->bOwnsSkin);
        EXPECT_TRUE(c.overlay->bSkipVisibility);
        EXPECT_EQ(c.overlay->color, c.colour);
        EXPECT_EQ(c.mesh->_knotsX, 8);
        EXPECT_EQ(c.mesh->_knotsY, 8);
        EXPECT_FLOAT_EQ(c.mesh->size.width, c.width);
        EXPECT_FLOAT_EQ(c.mesh->size.height, c.height);
        // Centred on the origin at rest.
        const Vector topLeft = c.mesh->knotPosition(0, 0);
        EXPECT_NEAR(topLeft.x - c.mesh->origin.x, -c.width / 2, 1e-3f);

        const std::vector<Vertex> rest = c.mesh->knots;
        c.overlay->tick(3.25, 1.0 / 60);
        const std::vector<Vertex> once = c.mesh->knots;
        EXPECT_NE(once[9].x, rest[9].x) << "the wave moves the knots";
        // The wave grows the box by its amplitude 50 on every side.
        EXPECT_FLOAT_EQ(c.mesh->size.width, c.width + 100.0f);
        c.overlay->tick(3.25, 1.0 / 60);
        EXPECT_EQ(c.mesh->knots[9].x, once[9].x);
        EXPECT_EQ(c.mesh->knots[9].u, once[9].u);
        EXPECT_FLOAT_EQ(c.mesh->size.width, c.width + 100.0f);
    }
}
