/*
 * Draws a beam as a textured ribbon along a curve of three knots whose middle and end directions
 * wander at random. Tick moves the two swings and the texture; setLength then turns the swing
 * values and the given length into knots and lays the ribbon anew. The ribbon skin works on the
 * path member, so both belong to this object.
 */
#include "game/effects/CrazyBeamVisual.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/net/NetRole.h"
#include "game/effects/EffectSkinSource.h"
#include "game/effects/CurveRibbonSkin.h"
#include "game/effects/EffectRandom.h"

CrazyBeamVisual::CrazyBeamVisual() {
    auto* skin = new CurveRibbonSkin(isHighDetail() ? 32 : 16);
    skin->setSourceSkin(*findEffectQuad(L"crazyBeam:0"));
    skin->bTextureByLength = true;
    skin->taper = 0.5f;
    pSkin = skin;
    bOwnsSkin = true;

    // Three knots made once: every frame moves them in place.
    path.addKnot(Vector(0, 0, 0), Vector(0, 0, 0));
    path.addKnot(Vector(0, 0, 0), Vector(0, 0, 0));
    path.addKnot(Vector(0, 0, 0), Vector(0, 0, 0));
    skin->setPath(&path);
}

// The cast relies on pSkin staying the ribbon made in the constructor.
CurveRibbonSkin* CrazyBeamVisual::ribbon() const { return static_cast<CurveRibbonSkin*>(pSkin); }

void CrazyBeamVisual::setWidthScale(float value) { ribbon()->widthScale = value; }

void CrazyBeamVisual::tick(double time, double delta) {
    // While hidden the swings stand still and go on from the same angles later.
    if (bHidden) return;
    // Each swing that arrived heads for a new angle at its old speed.
    for (InterpolatedValue* wobble : {&midWobble, &endWobble}) {
        wobble->tick(time, delta);
        if (wobble->progress >= 1.0f) wobble->setTarget(randomUnit() * TWO_PI);
    }
    // The texture runs four lengths a second toward the start.
    const NetRole* role = NetRole::getCurrent();
    // Only the fraction is kept, so the float stays small however long the game runs: at 10.1 s it
    // is -0.4. Without a role the texture moves too.
    if (!role || !role->isServer()) ribbon()->textureScroll = static_cast<float>(-std::fmod(4.0 * time, 1.0));
}

// The control length falls from half the beam's length for short beams to an eighth at screen
// height and beyond. With a height of 768, a length of 384 has share 0.5 and gives 192 - 72 = 120.
// Without graphics the share is 0, which gives half.
float CrazyBeamVisual::controlLength(float length) {
    const float screenHeight = OQA && OQA->pGraphics ? static_cast<float>(OQA->pGraphics->logicalHeight) : 0.0f;
    const float share = screenHeight != 0.0f ? std::clamp(length / screenHeight, 0.0f, 1.0f) : 0.0f;
    return length / 2.0f + (length / 8.0f - length / 2.0f) * share;
}

void CrazyBeamVisual::setLength(float length, float, bool) {
    const float L = length;
    const float c = controlLength(L);
    const float m = midWobble.value;
    // The end swings between -45 and +45 degrees.
    const float e = (std::cos(endWobble.value) + 1.0f) / 2.0f * HALF_PI - QUARTER_PI;
    // The beam leaves its start straight along +x, while the middle knot's direction may turn full
    // circle.
    path.setKnot(0, Vector(0, 0, 0), Vector(c, 0, 0));
    path.setKnot(1, Vector(L / 2.0f, 0, 0), Vector(c * std::cos(m), c * std::sin(m), 0));
    path.setKnot(2, Vector(L, 0, 0), Vector(c * std::cos(e), c * std::sin(e), 0));
    // Read after all three knots are set, as the curve's length changes with them; the ribbon then
    // covers the whole path.
    const float total = path.totalLength;
    ribbon()->layAlongPath(0.0f, total, 0.0f, total);
    updateVisuals();
}
