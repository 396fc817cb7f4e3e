#pragma once
// The green ring of a safe zone, with its words in the current language.
#include "game/effects/WarningStrip.h"

class SafeZoneStrip : public WarningStrip {
public:
    static constexpr uint32_t COLOUR = 0xff00ff00u;

    SafeZoneStrip(const Vector& position, float z, float radius);
    ~SafeZoneStrip() override = default;
};
