#pragma once
// The arrival and artifact scenes of the three planets that hide an
// artifact, from one table of values per planet: the hero's ship flies in,
// the planet is introduced and the ship dives towards it (arrival), or the
// ship, back in orbit, reports the find and flies off (artifact).
#include <cstddef>

#include "game/screens/StoryOverlay.h"

class StoryPlanetScene : public StoryOverlay {
public:
    enum Planet { WATER, CAVE, ICE, PLANETS };
    enum Kind { ARRIVAL, ARTIFACT };

    // The scene's values, in world units of the logical screen.
    struct Values {
        // Sun, planet picture and its place.
        bool bSun;
        float sunX, sunY;
        const wchar_t* planetSkin;
        float planetX, planetY;
        // Arrival: the ship's start and heading, the camera's start, the
        // targets of the fly-in, the dive's time, target and heading.
        float startX, startY, startAngle;
        float cameraStartX;
        float targetX, targetY;
        float cameraTargetX;
        double diveTime;
        float diveX, diveAngle;
        // Artifact: where the ship waits (where the arrival left it), the
        // departure's time and target.
        double departureTime;
        float departureX;
    };

    // Seconds of the fly-in and of the dive or departure.
    static constexpr double FLY_IN_TIME = 10.0;
    static constexpr double DIVE_TIME = 4.0;
    static constexpr float DIVE_SCALE = 0.5f;
    static constexpr float IDLE_THRUST = 0.25f;

    const Planet planet;
    const Kind kind;

    // The lines (a static table) come after the thrust change of their time
    // and before the dive.
    StoryPlanetScene(const wchar_t* sceneName, Planet planet, Kind kind, const StoryLine* lines, size_t lineCount);
    ~StoryPlanetScene() override = default;

    // The values of a planet on the current screen.
    static Values valuesOf(Planet planet);
};
