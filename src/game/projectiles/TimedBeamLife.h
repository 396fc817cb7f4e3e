#pragma once
// The timed boss beams (electricity arcs, force fields, tapered beams) live
// for a fraction 0..1 of their life, fading in over its first share and out
// over its last; these are the rules they share.
#include <algorithm>
#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetRole.h"
#include "game/framework/FiniteValues.h"

// Seconds of a fade that takes `fraction` of a life advancing `rate` per
// second. A fade that would last an infinite, negative or undefined time (a
// rate of 0 or below, say from a peer) is none: 0.
inline double timedBeamFadeSeconds(double fraction, double rate) {
    if (!(rate > 0.0)) return 0.0;
    const double seconds = fraction / rate;
    return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

// This tick took the life from before the fade-out to inside it.
inline bool timedBeamEnteredFadeOut(float before, float now, double fraction) {
    const double start = 1.0 - fraction;
    return static_cast<double>(before) < start && start <= static_cast<double>(now);
}

// Their hit tests run in the server role only.
inline void timedBeamAssertServer() {
    NetRole* role = NetRole::getCurrent();
    if (!role || !role->isServer())
        oqaAssertFailed(L"Assertion failed.", "THEROLE->isServer()", __func__, __FILE__, __LINE__);
}

// The size of a growing and shrinking beam (a force field's radius, a
// taper's aperture) of full size v: it grows over the first `fraction` of the
// life, slowing towards full, and shrinks over the last, slowing towards 0.
inline float timedBeamStrength(float v, float progress, double fraction) {
    const double p = progress;
    if (p < fraction) {
        const double t = std::clamp(p / fraction, 0.0, 1.0);
        return static_cast<float>(v * (1.0 - (1.0 - t) * (1.0 - t)));
    }
    if (p > 1.0 - fraction) {
        const double t = std::clamp((p - (1.0 - fraction)) / fraction, 0.0, 1.0);
        return static_cast<float>(v * (1.0 - t) * (1.0 - t));
    }
    return v;
}

// A beam's full size and life on the wire, each in half precision; a value
// read that is not finite is malformed (`malformed` says which) and changes
// nothing.
inline void timedBeamSerializeLife(Packet& packet, float& full, float& progress, double& rate, double& fraction,
                                   const wchar_t* malformed) {
    float fullRead = full;
    float progressRead = progress;
    double rateRead = rate;
    double fractionRead = fraction;
    packet.doHalf(&fullRead);
    packet.doHalf(&progressRead);
    packet.doHalfDouble(&rateRead);
    packet.doHalfDouble(&fractionRead);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {fullRead, progressRead, rateRead, fractionRead}, malformed)) return;
    full = fullRead;
    progress = progressRead;
    rate = rateRead;
    fraction = fractionRead;
}
