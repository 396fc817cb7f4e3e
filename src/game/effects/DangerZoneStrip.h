#pragma once
// The red ring of a danger zone, with its words in the current language.
#include "game/effects/WarningStrip.h"

class DangerZoneStrip : public WarningStrip {
public:
    static constexpr uint32_t COLOUR = 0xff0040ffu;

    DangerZoneStrip(const Vector& position, float z, float radius);
    ~DangerZoneStrip() override = default;
};
