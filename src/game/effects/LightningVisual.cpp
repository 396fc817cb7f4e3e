/*
 * Wraps an arc skin as a beam: the constructor sets it up, setLength fits it to the beam's present
 * length and bend, and tick shifts its texture at random and advances the arc.
 */
#include "game/effects/LightningVisual.h"

#include "game/effects/BeamWidth.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/EffectSkinSource.h"
#include "game/effects/ElectricityArcSkin.h"

LightningVisual::LightningVisual() {
    auto* skin = new ElectricityArcSkin(ElectricityArcSkin::JITTER_RANDOM, 7);
    skin->setSourceSkin(*findEffectQuad(L"lightning:0"));
    // A starting length that holds until setLength is called.
    skin->setLength(256.0f, 1.0f, 0.0f);
    skin->taper = 0.5f;
    pSkin = skin;
    bOwnsSkin = true;
    bSkipVisibility = true;
}

// The unchecked cast holds because the constructor stores an ElectricityArcSkin in pSkin; another
// kind of skin there would break tick and setLength.
ElectricityArcSkin* LightningVisual::arc() const { return static_cast<ElectricityArcSkin*>(pSkin); }

void LightningVisual::tick(double time, double delta) {
    if (bHidden) return;
    // The texture flickers.
    arc()->textureScroll = randomUnit();
    arc()->tick(time, delta);
}

void LightningVisual::setLength(float length, float bend, bool) {
    arc()->widthScale = arcBeamWidthScale(length);
    arc()->setLength(length, 1.0f, bend);
    // The beam starts at the position.
    arc()->setOriginAlignment(4);
    updateVisuals();
}
