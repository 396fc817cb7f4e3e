#pragma once
// The world map picture with one pushpin on it. The pin stands for a place
// on the globe, given as a unit vector with y the polar axis: its longitude
// is atan2(z, x) + pi/2 wrapped into [-pi, pi], its latitude asin(y), and
// the map is laid out equirectangularly from -pi to pi left to right and
// -pi/2 to pi/2 bottom to top around the map's position.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"

class WorldMap : public Renderable {
public:
    // Drawn over the map at the place; hidden while no place is set or the
    // place gives no finite point.
    Renderable pushpin;

    // "worldmap:0" at the position and scale, the pin from frame pinFrame
    // of "pushpin". Missing pictures leave the skins empty.
    WorldMap(float x, float y, float mapScale, int32_t pinFrame);
    ~WorldMap() override;

    // Moves the pin to the place of the direction (x, y, z).
    void setPushpin(float x, float y, float z);
    // The point of the map for the direction at the map's current position
    // and scale; not finite when the direction has no place (|y| > 1, NaN).
    Vector getPushpinPoint(float x, float y, float z) const;

    // The map, then the pin.
    void render() override;
};
