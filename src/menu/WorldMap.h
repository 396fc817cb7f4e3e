#pragma once
// The world map picture with a pushpin child that marks a place on the
// globe, given as a unit direction with y the polar axis. The picture is
// equirectangular and centred on the map's position: longitude -pi to pi
// from its left to its right edge, latitude -pi/2 to pi/2 from bottom to top.
// It keeps its inverse transform, so that a screen can turn a pointer
// position into a place.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"

class WorldMap : public Renderable {
public:
    // The map's only child; owned through the child list.
    Renderable* pPushpin = nullptr;

    // "worldmap:0" at the position and depth with a uniform scale, the pin
    // on frame pinFrame of "pushpin" (which must exist). A missing picture
    // is the resource manager's fatal error.
    WorldMap(int32_t pinFrame, float x, float y, float z, float mapScale);
    ~WorldMap() override = default;

    // Moves the pin to the place of the direction, in the map's own
    // coordinates; hides it for a direction with no place (not finite).
    void setLocation(float x, float y, float z);
    // Where the pin goes for the longitude and latitude in radians.
    Vector getPinPosition(float longitude, float latitude) const;
    // The longitude and latitude (radians) of a point of the map's local
    // space (picture units, origin in its centre).
    void localToAngles(const Vector& local, float* longitude, float* latitude) const;

    // The picture, then the pin.
    void render() override;
};
