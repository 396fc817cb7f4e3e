// The star maps drawn from the generated data set: the galaxy zoom at 10 s
// (galaxy, second subtitle, first pointer) and the route map of chapter 3
// at 8 s (band behind the ship half-way along its leg, markers and names of
// the stops 0, 1, 2 and 4). Each frame is saved as a PNG for review.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/gfx/Texture.h"
#include "game/screens/AnimatedProp.h"
#include "game/screens/CutsceneShip.h"
#include "game/screens/HenPilotProp.h"
#include "game/screens/StoryGalaxyZoom.h"
#include "game/screens/StoryRouteMap.h"
#include "support/GraphicsScene.h"
#include "support/MenuFrameRig.h"

namespace {

struct StarMapFrameRig : MenuFrameRig {
    StarMapFrameRig() {
        global->profiles.addProfile(L"Ace");
        global->profiles.setCurrentProfile(0);
    }
};

// The map colour: yellow-orange, no blue.
int mapColourPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top) {
    return countSnapshotPixels(frame, left, bottom, right, top,
                               [](uint32_t c) { return redOf(c) > 180 && greenOf(c) > 120 && blueOf(c) < 90; });
}

}  // namespace

TEST(StarMapFrame, GalaxyZoomAtTenSeconds) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    StarMapFrameRig rig;
    rig.stack->push(new StoryGalaxyZoom());
    rig.frames(200, 10.0f, 10.0f, 0.05);
    const GraphicsScene::Snapshot frame = rig.draw("story-galaxy-zoom-10s.png");
    EXPECT_GT(litMenuPixels(frame, -100, -60, 100, 60), 4000) << "galaxy";
    // The first pointer opens up and right of (-262, -97).
    EXPECT_GT(whiteMenuPixels(frame, -262, -97, -150, -40) + litMenuPixels(frame, -262, -97, -150, -40), 1500)
        << "pointer";
    // The second subtitle stands on y -230.
    EXPECT_GT(whiteMenuPixels(frame, -300, -230, 300, -200), 300) << "subtitle";
}

TEST(StarMapFrame, RouteMapOfChapterThreeAtEightSeconds) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    StarMapFrameRig rig;
    auto* map = new StoryRouteMap(3, false, nullptr);
    rig.stack->push(map);
    rig.frames(160, 10.0f, 10.0f, 0.05);
    const GraphicsScene::Snapshot frame = rig.draw("story-route-map-chapter3-8s.png");
    // Half-way along the leg from 559 to 876.
    EXPECT_GT(map->progress.value, 650.0f);
    EXPECT_LT(map->progress.value, 780.0f);
    // Markers and names of the stops 0, 1, 2 and 4; none at 6.
    for (int j : {0, 1, 2, 4}) {
        SCOPED_TRACE(j);
        const Vector p = map->route.evaluate(map->chapterDistance[j], nullptr, false, false);
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        EXPECT_GT(mapColourPixels(frame, x - 8, y - 8, x + 8, y + 8), 10) << "marker";
        EXPECT_GT(mapColourPixels(frame, x - 40, y + 10, x + 40, y + 25), 20) << "name";
    }
    const Vector six = map->route.evaluate(map->chapterDistance[6], nullptr, false, false);
    EXPECT_EQ(mapColourPixels(frame, int(six.x) - 8, int(six.y) - 8, int(six.x) + 8, int(six.y) + 8), 0);
    // The band runs from the start of the route up to the ship, not beyond.
    for (float d : {100.0f, 300.0f, 450.0f, 620.0f}) {
        SCOPED_TRACE(d);
        const Vector p = map->route.evaluate(d, nullptr, false, false);
        EXPECT_GT(litMenuPixels(frame, int(p.x) - 6, int(p.y) - 6, int(p.x) + 6, int(p.y) + 6), 40) << "band";
    }
    const Vector ahead = map->route.evaluate(1050.0f, nullptr, false, false);
    EXPECT_LT(litMenuPixels(frame, int(ahead.x) - 6, int(ahead.y) - 6, int(ahead.x) + 6, int(ahead.y) + 6), 10);
    const Vector ship = map->speaker->position;
    EXPECT_GT(litMenuPixels(frame, int(ship.x) - 12, int(ship.y) - 12, int(ship.x) + 12, int(ship.y) + 12), 100)
        << "ship";
}

TEST(StarMapFrame, AnAnimatedPropDrawsNothingUntilGivenASkin) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    StarMapFrameRig rig;
    AnimatedProp prop;
    prop.tick(0.0, 0.02);
    rig.scene.beginFrame(0xFF000000u);
    prop.render();
    EXPECT_EQ(litMenuPixels(rig.scene.snapshot(), -40, -40, 40, 40), 0);
    auto* frames = dynamic_cast<Texture*>(rig.resources.find(L"spaceBurger", true));
    ASSERT_NE(frames, nullptr);
    prop.setTransform(frames->skins[0], nullptr, nullptr, nullptr, nullptr);
    rig.scene.beginFrame(0xFF000000u);
    prop.render();
    EXPECT_GT(litMenuPixels(rig.scene.snapshot(), -40, -40, 40, 40), 100);
}

// The hen is drawn over her flame: where both cover a pixel, the hen's
// colour is what shows.
TEST(StarMapFrame, TheHenIsDrawnOverHerFlame) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    StarMapFrameRig rig;
    HenPilotProp hen;
    for (int i = 0; i < 10; ++i) hen.tick(0.02 * (i + 1), 0.02);
    auto drawn = [&](int what) {
        rig.scene.beginFrame(0xFF000000u);
        if (what == 0) hen.Renderable::render();
        if (what == 1) hen.flame.render();
        if (what == 2) hen.render();
        return rig.scene.snapshot();
    };
    const GraphicsScene::Snapshot henOnly = drawn(0);
    const GraphicsScene::Snapshot flameOnly = drawn(1);
    const GraphicsScene::Snapshot both = drawn(2);
    int shared = 0;
    for (int y = -16; y < 16; ++y)
        for (int x = -48; x < 0; ++x) {
            const uint32_t h = henOnly.pixelAt(x, y), f = flameOnly.pixelAt(x, y);
            const bool bHen = redOf(h) + greenOf(h) + blueOf(h) > 150;
            const bool bFlame = redOf(f) + greenOf(f) + blueOf(f) > 60;
            if (!bHen || !bFlame || h == f) continue;
            ++shared;
            EXPECT_EQ(both.pixelAt(x, y), h) << x << " " << y;
        }
    EXPECT_GT(shared, 5);
}
