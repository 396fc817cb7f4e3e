#pragma once
// Values as a peer reads them after they travelled as half floats. A server
// that acts on what it sends uses these, so that it starts from what its
// clients start from.
#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"

inline float asHalf(float value) { return Packet::halfToFloat(Packet::floatToHalf(value)); }

// x and y as halves, z 0: a position as the records carry it.
inline Vector asHalfVector2(const Vector& v) { return Vector(asHalf(v.x), asHalf(v.y), 0.0f); }
