#pragma once
// Base of the barriers whose picture is a texture frame per damage stage
// (three stages), straight or bent along an arc (see BarrierBase).
#include <cstdint>

#include "game/enemies/BarrierBase.h"

class Texture;

class AnchoredBarrier : public BarrierBase {
    OQA_DECLARE_CLASS();

public:
    // The frame shown at stage 0.
    int32_t firstFrame = 0;
    // Not owned; set by the concrete class.
    Texture* pFrames = nullptr;

    // Three stages.
    AnchoredBarrier();
    ~AnchoredBarrier() override = default;

    // The stage's frame (its bent copy re-textured).
    void showDamageStage() override;

protected:
    void sendVanish() override;
    // A blue explosion.
    BasicLink* newDeathCloud(float s) const override;
};
