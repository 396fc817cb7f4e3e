#pragma once
// The scenery that several story scenes share: the starfield, the sun with
// its corona, the black shadow over it and the feathers spread around it.
// On a peer without a resource service nothing is made (NULL).
#include <cstdint>

#include "engine/core/math/Vector.h"

class GodCorona;
class OqaBase;
class SunGlow;

// How feathers spread from a centre: direction a = b2·turn + firstAngle,
// distance r = reach·D² with D = b1.
struct FeatherSpread {
    float turn;
    float firstAngle;
    float reach;
};

// The starfield of star system 0.
void addStoryStarfield(OqaBase* layer);
// A white sun with the purple "godcorona2:0" corona.
SunGlow* addStorySun(OqaBase* layer, float x, float y, float scale, float coronaScale);
// The slowly turning corona in the colour, scale 2, over the sun's place.
GodCorona* addSunShadow(OqaBase* layer, float x, float y, uint32_t colour);
// count feathers of the skin round the centre, drawing b1 to b5 from the
// program-wide generator for each: distance and direction by the spread,
// angle s = b3·2π, a 90 s swing to (b4·π − π/2)·9 + s, and scale
// (b5·0.5 + 0.5)·(1 − D²·0.5). Appended to the layer in turn.
void addSunFeathers(OqaBase* layer, int count, const Vector& centre, const wchar_t* skin, const FeatherSpread& spread);
