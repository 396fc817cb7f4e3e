// The world map's pushpin: a direction on the globe lands on the
// equirectangular map round the map's position, scaled with the map; a
// direction with no place hides the pin; the pin is the map's only child.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "menu/WorldMap.h"

namespace {
struct WorldMapStage {
    Oqa engine{Oqa::BareTag{}};
    ResourceManager resources;
    Skin map;
    // Two 16 x 24 frames.
    Texture pins{32, 24, 0};
    WorldMapStage() {
        map.size.width = 256.0f;
        map.size.height = 128.0f;
        for (Skin* whole : pins.skins) delete whole;
        pins.skins = {pins.makeQuad(ImageRect{0, 0, 24, 16}), pins.makeQuad(ImageRect{16, 0, 24, 32})};
        resources.addResource(L"worldmap:0", &map);
        resources.addResource(L"pushpin", &pins);
        engine.pResourceManager = &resources;
    }
    ~WorldMapStage() { engine.pResourceManager = nullptr; }
};
}  // namespace

TEST(WorldMap, PushpinFollowsTheGlobe) {
    WorldMapStage stage;
    // The matchmaking screen's map: at (0, -140), a quarter size (64 x 32).
    WorldMap map(1, 0.0f, -140.0f, 2.0f, 0.25f);
    EXPECT_EQ(map.pSkin, &stage.map);
    EXPECT_TRUE(map.bHasInvXform);
    EXPECT_EQ(map.scale.x, 0.25f);
    EXPECT_EQ(map.scale.y, 0.25f);
    EXPECT_EQ(map.position, Vector(0.0f, -140.0f, 2.0f));
    EXPECT_EQ(map.firstChild, map.pPushpin);
    EXPECT_EQ(map.lastChild, map.pPushpin);
    EXPECT_EQ(map.pPushpin->pSkin, stage.pins.skins[1]);
    EXPECT_FALSE(map.pPushpin->bHidden);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float x, y, z;
        bool bShown;
        float atX, atY;
    };
    const Case cases[] = {
        {"the default place (0, 0, -1): longitude 0", 0.0f, 0.0f, -1.0f, true, 0.0f, -140.0f},
        {"(1, 0, 0): a quarter east", 1.0f, 0.0f, 0.0f, true, 16.0f, -140.0f},
        {"(-1, 0, 0): a quarter west", -1.0f, 0.0f, 0.0f, true, -16.0f, -140.0f},
        {"(0, 0, 1): the date line", 0.0f, 0.0f, 1.0f, true, 32.0f, -140.0f},
        {"the north pole", 0.0f, 1.0f, 0.0f, true, 16.0f, -124.0f},
        {"the south pole", 0.0f, -1.0f, 0.0f, true, 16.0f, -156.0f},
        {"off the globe", 0.0f, 2.0f, 0.0f, false, 0.0f, 0.0f},
        {"not a number", nan, 0.0f, 0.0f, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.setLocation(c.x, c.y, c.z);
        EXPECT_EQ(map.pPushpin->bHidden, !c.bShown);
        if (!c.bShown) continue;
        EXPECT_NEAR(map.pPushpin->position.x, c.atX, 1e-4f);
        EXPECT_NEAR(map.pPushpin->position.y, c.atY, 1e-4f);
        EXPECT_EQ(map.pPushpin->position.z, 2.0f);
    }
    // A pin shown again after a place off the globe.
    map.setLocation(0.0f, 0.0f, -1.0f);
    EXPECT_FALSE(map.pPushpin->bHidden);
}
