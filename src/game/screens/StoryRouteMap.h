#pragma once
// Story scene: the route map. The journey is one path of 13 knots over the
// galaxy map; the scene flies the small ship along one chapter's leg (4 s
// still, 8 s flying with the band growing behind it, waiting at the stop),
// marks and names the planets visited so far, and closes at 16 s.
#include "fx/InterpolatedValue.h"
#include "game/paths/BezierPath.h"
#include "game/screens/StarMapOverlay.h"

class LadderSprite;

class StoryRouteMap : public StarMapOverlay {
public:
    static constexpr int CHAPTERS = 12;
    static constexpr int KNOTS = 13;
    // The chapters j <= 6 with a marker and a name.
    static constexpr unsigned SHOWN_CHAPTERS = 0x57;

    int chapter = 0;
    bool bSpin = false;
    // The whole journey.
    BezierPath route;
    // Distance along the route of each chapter's stop.
    float chapterDistance[CHAPTERS] = {};
    // The travelled part of the route; a child of propLayer.
    LadderSprite* band = nullptr;
    // The ship's distance along the route: smooth, 8 s for the leg.
    InterpolatedValue progress{6, true, false, 0.125f};

    // chapter 0 to 10; music: not owned, may be NULL.
    StoryRouteMap(int chapter, bool bSpin, SoundStream* music);
    ~StoryRouteMap() override = default;

    // Whether chapter j has a marker and a name.
    static bool isShown(int j);

    // The leg, the band, the ship; then the states and children.
    void tickContents(double time, double delta) override;
    // 1 at 4 s, 2 at 14 s (star streaks), 3 at 16 s (close).
    void onStateTimeout() override;
};
