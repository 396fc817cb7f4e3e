#pragma once
// Base of the straight barrier segments: one fixed body picture (straight or
// bent along an arc) with a small damage display riding on it, whose frame
// and colour (green through yellow to red) show the damage stage (see
// BarrierBase).
#include "engine/gfx/Renderable.h"
#include "game/enemies/BarrierBase.h"

class Skin;
class Texture;

class LedBarrier : public BarrierBase {
    OQA_DECLARE_CLASS();

public:
    // Not owned; set by the concrete class.
    Skin* pBodySkin = nullptr;
    // Size of the display relative to the barrier.
    float ledScale = 1.0f;
    // One frame per damage stage; not owned.
    Texture* pLedFrames = nullptr;
    Renderable ledDisplay;

    // One stage per frame of "barrier5damageLeds".
    LedBarrier();
    ~LedBarrier() override = default;

    // The body, then the display over it.
    void render() override;
    // The body (bent copy re-textured) and the display's frame and colour.
    void showDamageStage() override;

protected:
    // Clients place the display on the body.
    void placeAfterMove(float facing) override;
    void sendVanish() override;
    // A blue smoke burst.
    BasicLink* newDeathCloud(float s) const override;
};
