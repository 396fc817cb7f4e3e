/*
 * Wraps an arc skin as a beam with two textures. The constructor builds it on the smooth texture's
 * first frame, setLength fits its length and picks the texture by whether the beam hits, and tick
 * scrolls the texture by the game time.
 */
#include "game/effects/PlasmaVisual.h"

#include <cmath>

#include "engine/gfx/Texture.h"
#include "game/effects/BeamWidth.h"
#include "game/effects/EffectSkinSource.h"
#include "game/effects/ElectricityArcSkin.h"

PlasmaVisual::PlasmaVisual() {
    pSmoothTexture = findEffectTexture(L"plasmaSmooth");
    pNoiseTexture = findEffectTexture(L"plasmaNoise");
    auto* skin = new ElectricityArcSkin(ElectricityArcSkin::JITTER_FULL, 16);
    // Must come before the static_cast below, which checks nothing itself.
    OQA_ASSERT_MSG(!pSmoothTexture->skins.empty() && dynamic_cast<Quad*>(pSmoothTexture->skins[0]),
                   L"The resource is not a picture frame");
    skin->setSourceSkin(*static_cast<Quad*>(pSmoothTexture->skins[0]));
    skin->setLength(256.0f, 1.0f, 0.0f);
    skin->taper = 0.5f;
    pSkin = skin;
    bOwnsSkin = true;
    bSkipVisibility = true;
}

ElectricityArcSkin* PlasmaVisual::arc() const { return static_cast<ElectricityArcSkin*>(pSkin); }

void PlasmaVisual::tick(double time, double delta) {
    if (bHidden) return;
    // Repeats twice per unit of time: time 3.3 gives -0.6. Taking the remainder in double keeps
    // the fraction exact enough when time grows large.
    arc()->textureScroll = static_cast<float>(-std::fmod(2.0 * time, 1.0));
    arc()->tick(time, delta);
}

void PlasmaVisual::setLength(float length, float, bool bHit) {
    arc()->widthScale = arcBeamWidthScale(length);
    // The caller's bend is ignored; 0 is passed in its place.
    arc()->setLength(length, 1.0f, 0.0f);
    // Only the texture changes: the texel rectangle stays the smooth frame's.
    arc()->pTexture = bHit ? pNoiseTexture : pSmoothTexture;
    arc()->setOriginAlignment(4);
    updateVisuals();
}
