#include "game/framework/CircleGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleEntry.h"
#include "game/framework/GameObject.h"
#include "game/projectiles/PlayerCircleHit.h"

namespace {

// A circle by hand: centre now, centre the frame before, radius.
struct Spec {
    Vector at;
    Vector from;
    float r;
};

// A hit: the circle's place in the list, and the beam's distance to it.
using Hit = std::pair<int, float>;

// A circle list in the order given, with its grid. The circles have no
// owner and count as enabled and on screen.
class Field {
public:
    Oqa engine{Oqa::BareTag{}};
    OqaBase list;
    CircleGrid grid{&list};
    std::vector<std::unique_ptr<CollisionCircle>> circles;
    // Children the last walk visited.
    int visits = 0;

    explicit Field(const std::vector<Spec>& specs) {
        for (const Spec& s : specs) add(s);
    }
    ~Field() { list.destroyChildren(); }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    CollisionCircle* add(const Spec& s) {
        auto circle = std::make_unique<CollisionCircle>();
        circle->worldPosition = s.at;
        circle->previousPosition = s.from;
        circle->worldRadius = s.r;
        circle->bOnScreen = true;
        list.appendChild(new CollisionCircleEntry(circle.get()));
        circles.push_back(std::move(circle));
        // Written by hand: the grids are told.
        CircleGrid::noteChange();
        return circles.back().get();
    }

    int indexOf(const BasicLink* link) const {
        return indexOf(static_cast<const CollisionCircleEntry*>(link)->circle.get());
    }
    int indexOf(const CollisionCircle* c) const {
        for (size_t k = 0; k < circles.size(); ++k)
            if (circles[k].get() == c) return static_cast<int>(k);
        return -1;
    }

    // Every circle the beam hits, in the walk's order, with its distance.
    // Without bDistance the test is not asked for the distance (0 here),
    // and reaches further past the end.
    std::vector<Hit> beam(const Vector& o, float a, float length, float w, bool bDistance = true) {
        std::vector<Hit> hits;
        visits = 0;
        grid.find(CircleGrid::aroundBeam(o, a, length, w), [&](BasicLink* link) {
            ++visits;
            float d = 0.0f;
            if (circleOf(link)->hitsBeam(o, a, length, w, false, bDistance ? &d : nullptr))
                hits.emplace_back(indexOf(link), d);
            return false;
        });
        return hits;
    }
    // Every listed circle whose sweep meets the point.
    std::vector<int> point(const Vector& p, float extra) {
        std::vector<int> hits;
        visits = 0;
        grid.find(CircleGrid::aroundPoint(p, extra), [&](BasicLink* link) {
            ++visits;
            if (circleOf(link)->sweepHitsPoint(p, extra)) hits.push_back(indexOf(link));
            return false;
        });
        return hits;
    }
    // Every listed circle whose present place reaches the point (a point
    // shot's test, which ignores the sweep).
    std::vector<int> overlap(const Vector& p, float extra) {
        std::vector<int> hits;
        visits = 0;
        grid.find(CircleGrid::aroundPoint(p, extra), [&](BasicLink* link) {
            ++visits;
            if (circleOf(link)->overlapsPoint(p, extra)) hits.push_back(indexOf(link));
            return false;
        });
        return hits;
    }
    // The nearest circle a chord from one point to another reaches, as the
    // missiles ask (the angle and the length, z included, from the two
    // points): its place in the list and its distance; {-1, bound} for none.
    Hit chord(const Vector& from, const Vector& to, float w) {
        const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        float d = NONE;
        const CollisionCircle* hit = nearestBeamHit(&grid, from, std::atan2(dy, dx), length, w, &d);
        return {hit ? indexOf(hit) : -1, d};
    }
    // Every listed circle the mover's sweep meets.
    std::vector<int> sweep(const CollisionCircle& mover) {
        std::vector<int> hits;
        visits = 0;
        grid.find(CircleGrid::aroundSweep(&mover), [&](BasicLink* link) {
            ++visits;
            if (mover.sweepHitsCircle(circleOf(link))) hits.push_back(indexOf(link));
            return false;
        });
        return hits;
    }

private:
    static constexpr float NONE = 99999.0f;

    static CollisionCircle* circleOf(BasicLink* link) {
        return CollisionCircleEntry::from(link)->circle.get();
    }
};

// Turns the broad phase on or off for one scope.
class GridSwitch {
public:
    explicit GridSwitch(bool bOn) : bWas(CircleGrid::bEnabled) { CircleGrid::bEnabled = bOn; }
    ~GridSwitch() { CircleGrid::bEnabled = bWas; }
    GridSwitch(const GridSwitch&) = delete;
    GridSwitch& operator=(const GridSwitch&) = delete;

private:
    bool bWas;
};

// The same query with the grid on and off.
template <class Query>
auto bothWays(Query query) {
    GridSwitch off(false);
    auto whole = query();
    GridSwitch on(true);
    auto grid = query();
    EXPECT_EQ(grid, whole);
    return grid;
}

constexpr float INF = std::numeric_limits<float>::infinity();

}  // namespace

TEST(CircleGrid, BeamsThroughSeveralCircles) {
    struct Case {
        const char* name;
        std::vector<Spec> circles;
        Vector o;
        float angle, length, halfWidth;
        std::vector<Hit> hits;
    };
    const Case cases[] = {
        // Along +x from -300: the edges at 440, 190 and 290; (0, 40) is off the path.
        {"three on the path, listed out of order",
         {{{150, 0}, {150, 0}, 10}, {{-100, 0}, {-100, 0}, 10}, {{0, 40}, {0, 40}, 10}, {{0, 0}, {0, 0}, 10}},
         {-300, 0},
         0.0f,
         600.0f,
         2.0f,
         {{0, 440.0f}, {1, 190.0f}, {3, 290.0f}}},
        // Up from (0, -200): the near circle 5 off the axis, entered 8.66 before its centre.
        {"the nearer of two, listed second",
         {{{0, 100}, {0, 100}, 20}, {{5, 50}, {5, 50}, 10}},
         {0, -200},
         PI / 2.0f,
         400.0f,
         3.0f,
         {{0, 280.0f}, {1, 241.33975f}}},
        // Past the end by more than the radius, and behind the origin.
        {"beyond both ends",
         {{{120, 0}, {120, 0}, 10}, {{-15, 0}, {-15, 0}, 10}, {{105, 0}, {105, 0}, 10}},
         {0, 0},
         0.0f,
         100.0f,
         1.0f,
         {{2, 95.0f}}},
        // Far out on both axes, a long way from the cells near the origin.
        {"large negative coordinates",
         {{{-1.0e6f, -1.0e6f}, {-1.0e6f, -1.0e6f}, 30}, {{-1.0e6f, -1.0e6f + 200}, {-1.0e6f, -1.0e6f + 200}, 30}},
         {-1.0e6f - 500, -1.0e6f},
         0.0f,
         1000.0f,
         4.0f,
         {{0, 470.0f}}},
        // A circle that moved across the field this frame: a beam (without
        // sweep) sees only where it is now, not where its box reaches.
        {"a mover seen where it is now",
         {{{300, 0}, {-300, 0}, 10}, {{0, 0}, {0, 0}, 10}},
         {0, -100},
         PI / 2.0f,
         200.0f,
         2.0f,
         {{1, 90.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field field(c.circles);
        const std::vector<Hit> hits = bothWays([&] { return field.beam(c.o, c.angle, c.length, c.halfWidth); });
        ASSERT_EQ(hits.size(), c.hits.size());
        for (size_t k = 0; k < hits.size(); ++k) {
            EXPECT_EQ(hits[k].first, c.hits[k].first);
            EXPECT_NEAR(hits[k].second, c.hits[k].second, 1e-3f);
        }
    }
}

TEST(CircleGrid, ABeamNotAskedForTheDistanceReachesPastItsEndCorner) {
    // A 45-degree beam of length 100 ends at (70.71, 70.71); the circle of
    // radius 10 sits 14.1 above that end: 109.97 along, 9.97 off the axis.
    Field field({{{70.71f, 84.8f}, {70.71f, 84.8f}, 10}, {{70.71f, 86.0f}, {70.71f, 86.0f}, 10}});
    EXPECT_EQ(bothWays([&] { return field.beam({0, 0}, PI / 4.0f, 100.0f, 0.0f, false); }),
              (std::vector<Hit>{{0, 0.0f}}));
    // Asked for the distance, the entry lies past the end: no hit.
    EXPECT_EQ(bothWays([&] { return field.beam({0, 0}, PI / 4.0f, 100.0f, 0.0f); }), (std::vector<Hit>{}));
}

TEST(CircleGrid, PointsAndSweepsAtCellBordersAndExtremes) {
    struct Case {
        const char* name;
        std::vector<Spec> circles;
        Vector p;
        float extra;
        std::vector<int> hits;
    };
    const Case cases[] = {
        // Cells are 64 units: circles whose reach just crosses x = 0, x = 64 and y = 64.
        {"across the borders at 0 and 64",
         {{{-0.5f, 0}, {-0.5f, 0}, 1}, {{68, 0}, {68, 0}, 4}, {{0.5f, 64}, {0.5f, 64}, 1}, {{60, 0}, {60, 0}, 4}},
         {0.4f, 0},
         0.0f,
         {0}},
        {"just over 64, reached from the right",
         {{{-0.5f, 0}, {-0.5f, 0}, 1}, {{68, 0}, {68, 0}, 4}, {{0.5f, 64}, {0.5f, 64}, 1}, {{60, 0}, {60, 0}, 4}},
         {64.01f, 0},
         0.0f,
         {1}},
        {"just under 64, reached from the left",
         {{{-0.5f, 0}, {-0.5f, 0}, 1}, {{68, 0}, {68, 0}, 4}, {{0.5f, 64}, {0.5f, 64}, 1}, {{60, 0}, {60, 0}, 4}},
         {63.99f, 0},
         0.0f,
         {3}},
        {"on the border, exactly out of both reaches",
         {{{-0.5f, 0}, {-0.5f, 0}, 1}, {{68, 0}, {68, 0}, 4}, {{0.5f, 64}, {0.5f, 64}, 1}, {{60, 0}, {60, 0}, 4}},
         {64, 0},
         0.0f,
         {}},
        {"just under 64 from above",
         {{{-0.5f, 0}, {-0.5f, 0}, 1}, {{68, 0}, {68, 0}, 4}, {{0.5f, 64}, {0.5f, 64}, 1}, {{60, 0}, {60, 0}, 4}},
         {0.5f, 63.2f},
         0.0f,
         {2}},
        {"on the corner, reached only by the extra radius",
         {{{-4, -4}, {-4, -4}, 4}, {{4, 4}, {4, 4}, 4}},
         {0, 0},
         1.7f,
         {0, 1}},
        {"on the corner, out of reach",
         {{{-4, -4}, {-4, -4}, 4}, {{4, 4}, {4, 4}, 4}},
         {0, 0},
         1.6f,
         {}},
        // Radius 10 from -200 to 200 in 21 samples about 19 apart: the one
        // at 9.52 hits (10, 0); none reaches (0, 5).
        {"a long sweep, near a sample", {{{200, 0}, {-200, 0}, 10}}, {10, 0}, 0.0f, {0}},
        {"a long sweep, between samples", {{{200, 0}, {-200, 0}, 10}}, {0, 5}, 0.0f, {}},
        {"a huge radius covers the field",
         {{{0, 0}, {0, 0}, 1.0e6f}, {{500, 500}, {500, 500}, 1}, {{0, 0}, {0, 0}, 1.0e30f}},
         {5.0e5f, 5.0e5f},
         0.0f,
         {0, 2}},
        {"an infinite radius reaches everything", {{{1, 1}, {1, 1}, INF}, {{9, 9}, {9, 9}, 2}}, {9, 9}, 1.0f, {0, 1}},
        {"beyond the cells' range",
         {{{3.0e8f, 0}, {3.0e8f, 0}, 8}, {{3.0e8f, 1000}, {3.0e8f, 1000}, 8}, {{0, 0}, {0, 0}, 8}},
         {3.0e8f, 0},
         0.0f,
         {0}},
        {"a negative radius reaches as far as its size",
         {{{-100, -100}, {-100, -100}, -10}},
         {-108, -100},
         0.0f,
         {0}},
        {"not-a-number hits nothing",
         {{{NAN, 0}, {NAN, 0}, 5}, {{0, 0}, {0, 0}, NAN}, {{2, 0}, {2, 0}, 5}},
         {0, 0},
         0.0f,
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field field(c.circles);
        EXPECT_EQ(bothWays([&] { return field.point(c.p, c.extra); }), c.hits);
    }
}

TEST(CircleGrid, MovingCircleAgainstTheList) {
    // The ship-like mover (radius 18) crossing from (0, -220) to (200, -220)
    // in a frame, against circles of radius 12 listed far, on the path, behind.
    Field field({{{300, -220}, {300, -220}, 12},
                 {{100, -240}, {100, -240}, 12},
                 {{-40, -220}, {-40, -220}, 12},
                 {{150, -200}, {150, -200}, 12},
                 {{100, 0}, {100, 0}, 12}});
    CollisionCircle mover;
    mover.previousPosition = Vector(0, -220);
    mover.worldPosition = Vector(200, -220);
    mover.worldRadius = 18;
    EXPECT_EQ(bothWays([&] { return field.sweep(mover); }), (std::vector<int>{1, 3}));
    // The grid looked at the nearby circles only.
    EXPECT_LE(field.visits, 3);
}

TEST(CircleGrid, BuildsAgainWhenACircleMovesOrAnEntryGoes) {
    Field field({{{0, 0}, {0, 0}, 5}, {{500, 0}, {500, 0}, 5}});
    EXPECT_EQ(field.point({500, 0}, 0.0f), (std::vector<int>{1}));
    const int32_t builds = field.grid.getBuildCount();
    // Nothing changed: no build.
    EXPECT_EQ(field.point({0, 0}, 0.0f), (std::vector<int>{0}));
    EXPECT_EQ(field.grid.getBuildCount(), builds);

    // The owner moves; its circle follows and the next walk sees it there.
    GameObject owner;
    CollisionCircle* circle = field.circles[0].get();
    circle->local_attach(&owner, Vector(0, 0, 0), 5);
    owner.position = Vector(-700, 300, 0);
    owner.updateVisuals();
    circle->updateWorldPosition();
    EXPECT_EQ(field.point({-700, 300}, 0.0f), (std::vector<int>{0}));
    EXPECT_EQ(field.point({0, 0}, 0.0f), (std::vector<int>{}));
    EXPECT_EQ(field.grid.getBuildCount(), builds + 1);
    // The same place again in the same frame: no build.
    circle->updateWorldPosition();
    EXPECT_EQ(field.point({-700, 300}, 0.0f), (std::vector<int>{0}));
    EXPECT_EQ(field.grid.getBuildCount(), builds + 1);

    // An entry that goes is never visited again.
    delete field.list.firstChild;
    EXPECT_EQ(field.point({-700, 300}, 0.0f), (std::vector<int>{}));
    EXPECT_EQ(field.point({500, 0}, 0.0f), (std::vector<int>{1}));
    circle->pOwner.set(nullptr);
}

TEST(CircleGrid, AWalkInsideAWalkTakesTheList) {
    Field field({{{0, 0}, {0, 0}, 5}, {{10, 0}, {10, 0}, 5}, {{900, 0}, {900, 0}, 5}});
    std::vector<int> outer;
    std::vector<int> inner;
    field.grid.find(CircleGrid::aroundPoint({5, 0}, 1.0f), [&](BasicLink* link) {
        outer.push_back(field.indexOf(link));
        inner.clear();
        field.grid.find(CircleGrid::aroundPoint({900, 0}, 1.0f), [&](BasicLink* l) {
            inner.push_back(field.indexOf(l));
            return false;
        });
        return false;
    });
    EXPECT_EQ(outer, (std::vector<int>{0, 1}));
    EXPECT_EQ(inner, (std::vector<int>{0, 1, 2}));
}

TEST(CircleGrid, SeededCrossingsGiveTheSameHitsInTheSameOrder) {
    // 300 circles over a 1200 x 800 field, a third of them moving up to 150
    // units a frame, some on cell borders, a few huge; 300 beams, points and
    // sweeps. Every query's full hit list is compared, not only the first.
    uint32_t x = 20240917u;
    auto draw = [&x](float lo, float hi) {
        x = x * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(x >> 8) / 16777216.0f;
    };
    std::vector<Spec> specs;
    for (int k = 0; k < 300; ++k) {
        Vector at(draw(-600, 600), draw(-400, 400));
        if (k % 7 == 0) at = Vector(std::round(at.x / 64.0f) * 64.0f, std::round(at.y / 64.0f) * 64.0f);
        const Vector from = k % 3 == 0 ? Vector(at.x + draw(-150, 150), at.y + draw(-150, 150)) : at;
        const float r = k % 97 == 5 ? 2000.0f : draw(2, 40);
        specs.push_back({at, from, r});
    }
    Field field(specs);
    // The chords in a field without the huge circles, which every chord
    // starts inside and so would always hit first.
    std::vector<Spec> modest;
    for (const Spec& spec : specs)
        if (spec.r < 1000.0f) modest.push_back(spec);
    Field chordField(modest);
    int hits = 0;
    int visitsOn = 0;
    int visitsOff = 0;
    int chordHits = 0;
    int chordEntries = 0;
    for (int q = 0; q < 300; ++q) {
        SCOPED_TRACE(q);
        const Vector o(draw(-700, 700), draw(-500, 500));
        const float a = draw(-PI, PI);
        const float length = draw(0, 300);
        const float w = draw(0, 8);
        std::vector<Hit> beamOff, beamOn;
        std::vector<int> pointOff, pointOn, overlapOff, overlapOn, sweepOff, sweepOn;
        Hit chordOff, chordOn;
        // A missile's chord (no width), rising out of the plane on some
        // queries and of length 0 on others; a fast bullet's beam on the odd ones.
        const Vector head = q % 11 == 3 ? o
                                        : Vector(o.x + std::cos(a) * length, o.y + std::sin(a) * length,
                                                 q % 5 == 1 ? static_cast<float>(q % 9) * 10.0f - 40.0f : 0.0f);
        const float chordWidth = q % 2 == 0 ? 0.0f : w;
        CollisionCircle mover;
        mover.worldPosition = o;
        mover.previousPosition = Vector(o.x - std::cos(a) * length, o.y - std::sin(a) * length);
        mover.worldRadius = w * 3.0f;
        {
            GridSwitch off(false);
            beamOff = field.beam(o, a, length, w, q % 2 == 0);
            pointOff = field.point(o, w);
            overlapOff = field.overlap(o, w * 4.0f);
            sweepOff = field.sweep(mover);
            visitsOff += field.visits;
            chordOff = chordField.chord(o, head, chordWidth);
        }
        beamOn = field.beam(o, a, length, w, q % 2 == 0);
        pointOn = field.point(o, w);
        overlapOn = field.overlap(o, w * 4.0f);
        sweepOn = field.sweep(mover);
        visitsOn += field.visits;
        chordOn = chordField.chord(o, head, chordWidth);
        ASSERT_EQ(beamOn, beamOff);
        ASSERT_EQ(pointOn, pointOff);
        ASSERT_EQ(overlapOn, overlapOff);
        ASSERT_EQ(sweepOn, sweepOff);
        ASSERT_EQ(chordOn, chordOff);
        hits += static_cast<int>(beamOn.size() + pointOn.size() + overlapOn.size() + sweepOn.size());
        if (chordOn.first >= 0) ++chordHits;
        if (chordOn.second > 0.0f && chordOn.first >= 0) ++chordEntries;
    }
    // Enough crossings to mean something, and far fewer circles looked at.
    EXPECT_GT(hits, 4000);
    // Chords that hit and chords that miss, many entering a circle past their start.
    EXPECT_GT(chordHits, 150);
    EXPECT_LT(chordHits, 300);
    EXPECT_GT(chordEntries, 60);
    EXPECT_EQ(visitsOff, 300 * 300);
    EXPECT_LT(visitsOn * 5, visitsOff);
}
