#pragma once
// What the enemies' straight shots share: the step along their heading, the
// product taken in double precision so that every peer lands on the same
// float, and a presentation phase that wraps into [0, 1).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/io/Packet.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameObject.h"

class Skin;

// Turns the object to fly along the angle.
inline void faceHeading(GameObject* object, float angle) {
    object->heading = angle;
    object->headingDir = Vector(std::cos(angle), std::sin(angle), 0.0f);
    object->rotation.z = angle;
    object->updateVisuals();
}

// The speed on the wire in half precision; a speed read that is not finite
// is malformed (`malformed` says which) and changes nothing.
inline void serializeStraightSpeed(Packet& packet, float& speed, const wchar_t* malformed) {
    float speedRead = speed;
    packet.doHalf(&speedRead);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {speedRead}, malformed)) return;
    speed = speedRead;
}

inline void flyStraight(GameObject* object, float speed, double delta) {
    const double step = static_cast<double>(speed) * delta;
    const Vector& p = object->position;
    const Vector& d = object->headingDir;
    object->position = Vector(static_cast<float>(p.x + d.x * step), static_cast<float>(p.y + d.y * step),
                              static_cast<float>(p.z + d.z * step));
    object->updateVisuals();
}

// phase + rate * delta, wrapped into [0, 1).
inline float advancePhase(float phase, float rate, double delta) {
    float next = std::fmod(phase + rate * static_cast<float>(delta), 1.0f);
    if (next < 0.0f) next += 1.0f;
    return next;
}

// The frame of the phase among the first `usable` of the skins; NULL when none.
inline Skin* frameAtPhase(const std::vector<Skin*>& skins, int usable, float phase) {
    if (usable <= 0 || skins.empty()) return nullptr;
    const int n = static_cast<int>(skins.size());
    const int index = std::min(static_cast<int>(static_cast<float>(n) * phase), std::min(usable, n) - 1);
    return skins[static_cast<size_t>(index)];
}
