#pragma once
// The scenery that several story scenes build the same way: the starfield,
// a sun with its corona, the black shadow that grows over the sun, the Earth
// rising from the bottom of the screen, and fields of still feathers. Each
// is appended to the given layer. On an engine without a resource service
// (a peer that draws nothing) the pictures that need one are left out.
#include <cstdint>

class GodCorona;
class OqaBase;
class Renderable;
class Starfield;
class SunGlow;

// The white sun and its purple corona, as most scenes show them.
constexpr uint32_t WHITE_SUN = 0xffffffffu;
constexpr uint32_t PURPLE_CORONA = 0x800080ffu;

// The starfield of star system 0.
Starfield* addStoryStarfield(OqaBase* layer);

// A sun "sun:0" with its corona "godcorona2:0" at (x, y), z 0; NULL without
// a resource service.
SunGlow* addStorySun(OqaBase* layer, uint32_t colour, uint32_t coronaColour, float x, float y, float scale,
                     float coronaScale);

// The shadow over the sun: a god corona on "godcorona2:0" turning 0.1
// radians a second, phase speed 1, at (x, y), z 0; NULL without a resource
// service.
GodCorona* addSunShadow(OqaBase* layer, float x, float y, float scale, uint32_t colour);

// The Earth "earth:0" at z -100, placed for the camera's depth at the time
// so that its centre projects 4 pixels below the bottom of the screen.
Renderable* addRisingEarth(OqaBase* layer, float cameraZ);

// How a field of feathers spreads round a centre: for each feather, draws
// b1 to b5 of the program-wide generator; D = b1, direction
// b2 * spread + direction, distance reach * D^2 from the centre; angle
// b3 * 2 pi; a swing over 90 s to (b4 * pi - pi/2) * 9 + the angle; scale
// (b5 * 0.5 + 0.5) * (1 - D^2 * 0.5), larger close in.
struct FeatherSpread {
    float centreX;
    float centreY;
    float z;
    float direction;
    float spread;
    float reach;
};

// count still feathers of the skin, appended to the layer one after another.
void addFeatherField(OqaBase* layer, const wchar_t* skin, int count, const FeatherSpread& spread);
