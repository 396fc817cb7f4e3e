#pragma once
// The arc beams' thickness for a length: 1 at 256 units, a quarter more for
// every further 256.
inline float arcBeamWidthScale(float length) { return (length / 256.0f - 1.0f) * 0.25f + 1.0f; }
