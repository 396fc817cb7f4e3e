#pragma once
// One campaign wave: its intro settings, zoom, scroll direction, music and
// flags. The wave's operations come with the waves.
#include <cstdint>

#include "engine/core/object/OqaBase.h"

class Wave : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Text IDs of the intro lines; line 1 at 0 means "Wave %d".
    int32_t introLine1 = 0;
    int32_t introLine2 = 0;
    int32_t introLine3 = 0;
    bool bCleanSweep = false;
    bool bCleanSweepLost = false;
    bool bBossWave = false;
    float zoom = 1.0f;
    float starfieldSpeed = 0.0f;
    // Radians.
    float scrollAngle = 1.5707964f;
    // Music number; 0 keeps the music that plays.
    int32_t music = 0;
    int32_t variant = 0;

    // The children, bCleanSweepLost, bBossWave, zoom, scrollAngle, music, variant.
    void netSerializeState(Packet& packet) override;
};
