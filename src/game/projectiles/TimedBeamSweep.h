#pragma once
// The sweeping timed beams (an electric arc, a tapered beam) turn from a
// start angle to an end angle over their life, the shorter way, easing in
// and out; these are the rules they share.
#include "engine/core/io/Packet.h"
#include "fx/InterpolatedValue.h"
#include "game/framework/FiniteValues.h"

// The sweep's curve: (1 - cos(pi t)) / 2, clamped, an angle.
constexpr int TIMED_BEAM_SWEEP_CURVE = 6;

// The turn from the start to the end angle over a life that advances `rate`
// per second.
inline void timedBeamStartSweep(InterpolatedValue& sweep, float startAngle, float endAngle, double rate) {
    sweep.speed = static_cast<float>(rate);
    sweep.setValue(startAngle);
    sweep.setTarget(endAngle);
}

// The sweep on the wire; a value read that is not finite is malformed
// (`malformed` says which) and changes nothing.
inline void timedBeamSerializeSweep(Packet& packet, InterpolatedValue& sweep, const wchar_t* malformed) {
    InterpolatedValue read{TIMED_BEAM_SWEEP_CURVE, true, true, 0.0f};
    InterpolatedValue& into = packet.bWriting ? sweep : read;
    into.serialize(packet);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {read.speed, read.from, read.to, read.progress}, malformed)) return;
    sweep.speed = read.speed;
    sweep.from = read.from;
    sweep.to = read.to;
    sweep.progress = read.progress;
}
