// The route map: which stops are marked and named for a chapter, the leg it
// flies, standing still before 4 s and after 12 s, the thrust over the leg,
// the band reaching exactly to the ship, the spin, and the states at 4, 14
// and 16 s.
#include "game/screens/StoryRouteMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gfx/Quad.h"
#include "engine/gfx/VertexBuffer.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "game/screens/CutsceneShip.h"
#include "game/screens/LadderSprite.h"
#include "menu/RingTransition.h"
#include "support/StoryRig.h"

namespace {

constexpr double STEP = 0.02;

// The names the scene shows, in order.
std::vector<std::wstring> names(const StoryRouteMap& map) {
    std::vector<std::wstring> out;
    for (const BasicLink* link = map.firstChild; link; link = link->next)
        if (auto* label = dynamic_cast<const TextLabel*>(link)) out.push_back(label->text);
    return out;
}

// The marker positions, in order: the plain pictures of the prop layer in the marker colour.
std::vector<Vector> markers(const StoryRouteMap& map) {
    std::vector<Vector> out;
    for (const BasicLink* link = map.propLayer->firstChild; link; link = link->next) {
        auto* r = dynamic_cast<const Renderable*>(link);
        if (r && r->getRuntimeClass() == &Renderable::classRecord && r->color == 0xff00ccffu) out.push_back(r->position);
    }
    return out;
}

}  // namespace

// One stage for the whole suite: building it is most of a test's time.
class StoryRouteMapTest : public testing::Test {
protected:
    static void SetUpTestSuite() { rig = new StoryRig(); }
    static void TearDownTestSuite() {
        delete rig;
        rig = nullptr;
    }
    static StoryRig* rig;
};
StoryRig* StoryRouteMapTest::rig = nullptr;

TEST_F(StoryRouteMapTest, EachChapterMarksAndNamesItsStopsAndFliesItsLeg) {
    struct Case {
        int chapter;
        std::vector<int> shown;
        float from;
        float to;  // < 0: the route's end
    };
    const Case cases[] = {
        {0, {0, 1}, 0.0f, 186.0f},
        {3, {0, 1, 2, 4}, 559.0f, 876.0f},
        {5, {0, 1, 2, 4, 6}, 876.0f, 1604.0f},
        {8, {0, 1, 2, 4, 6}, 1778.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        StoryRouteMap map(c.chapter, false, nullptr);
        std::vector<std::wstring> expectedNames;
        for (int j : c.shown) expectedNames.push_back(StoryOverlay::text(TEXT_PLANETNAME0 + j));
        EXPECT_EQ(names(map), expectedNames);
        const std::vector<Vector> marks = markers(map);
        ASSERT_EQ(marks.size(), c.shown.size());
        // The journey ends where it began: the first marker at the first knot.
        EXPECT_FLOAT_EQ(marks[0].x, -230.0f);
        EXPECT_FLOAT_EQ(marks[0].y, -137.0f);

        const float to = c.to < 0.0f ? map.route.totalLength : c.to;
        rig->run(map, 3.9, STEP);
        EXPECT_FLOAT_EQ(map.progress.value, c.from);
        rig->run(map, 12.2, STEP);
        EXPECT_FLOAT_EQ(map.progress.value, to);
        rig->run(map, 13.9, STEP);
        EXPECT_FLOAT_EQ(map.progress.value, to);
    }
}

TEST_F(StoryRouteMapTest, TheShipWaitsFliesAndWaitsWithTheBandReachingIt) {
    StoryRouteMap map(3, false, nullptr);
    CutsceneShip* ship = map.speaker;
    ASSERT_NE(ship, nullptr);
    EXPECT_FLOAT_EQ(ship->animScale.value, 0.75f);
    struct Moment {
        double time;
        float thrust;
        int state;
    };
    // Idle, full thrust half-way through the leg, idle again at the stop.
    const Moment moments[] = {{1.0, 0.25f, 0}, {3.9, 0.25f, 0}, {8.02, 1.0f, 1}, {12.5, 0.25f, 1}, {13.9, 0.25f, 1}};
    std::vector<Vector> places;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.time);
        rig->run(map, m.time, STEP);
        EXPECT_EQ(map.state, m.state);
        EXPECT_NEAR(ship->animThrust.value, m.thrust, 0.01f);
        // The band's last rung is centred on the ship.
        const VertexBuffer& band = map.band->quad->vertexBuffer;
        const Vertex& a = band.data[band.vertexCount - 2];
        const Vertex& b = band.data[band.vertexCount - 1];
        EXPECT_NEAR((a.x + b.x) / 2.0f, ship->position.x, 1e-3f);
        EXPECT_NEAR((a.y + b.y) / 2.0f, ship->position.y, 1e-3f);
        // Heading along the route.
        float heading = 0.0f;
        map.route.evaluate(map.progress.value, &heading, false, false);
        EXPECT_NEAR(ship->animAngle.value, InterpolatedValue::wrapAngle(heading), 1e-4f);
        places.push_back(ship->position);
    }
    // Still at the leg's start before 4 s, and at its end after 12 s.
    EXPECT_FLOAT_EQ(places[0].x, places[1].x);
    EXPECT_FLOAT_EQ(places[0].y, places[1].y);
    EXPECT_FLOAT_EQ(places[3].x, places[4].x);
    EXPECT_FLOAT_EQ(places[3].y, places[4].y);
    EXPECT_GT(std::fabs(places[2].x - places[1].x) + std::fabs(places[2].y - places[1].y), 50.0f);
}

TEST_F(StoryRouteMapTest, ASpinningShipTurnsEightRadiansASecond) {
    StoryRouteMap map(1, true, nullptr);
    rig->run(map, 6.0, 0.05);
    EXPECT_NEAR(map.speaker->animAngle.value, InterpolatedValue::wrapAngle(static_cast<float>(8.0 * map.time)), 1e-3f);
    const float before = map.speaker->animAngle.value;
    rig->frame(map, 0.05);
    EXPECT_NEAR(InterpolatedValue::wrapAngle(map.speaker->animAngle.value - before), 0.4f, 1e-3f);
}

TEST_F(StoryRouteMapTest, StatesAtFourFourteenAndSixteenSeconds) {
    rig->streaks().targetCoverage = 0.0f;
    StoryRouteMap map(0, false, nullptr);
    struct Moment {
        double time;
        int state;
        float streaks;
        bool bClosed;
    };
    const Moment moments[] = {{3.9, 0, 0.0f, false},  {4.1, 1, 0.0f, false},  {13.9, 1, 0.0f, false},
                              {14.1, 2, 1.0f, false}, {15.9, 2, 1.0f, false}, {16.1, 3, 1.0f, true}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.time);
        rig->run(map, m.time, STEP);
        EXPECT_EQ(map.state, m.state);
        EXPECT_FLOAT_EQ(rig->streaks().targetCoverage, m.streaks);
        EXPECT_EQ(map.bCloseRequested, m.bClosed);
    }
}
