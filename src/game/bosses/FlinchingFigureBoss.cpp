/*
 * Drives the flinch from one shared value, the hurt level. A hit sets it to 1, the squash and the
 * tremble scale with it, and while it is above 0 the head holds still. In the code here only
 * turnHead lowers it, so the flinch ends only if that step keeps running.
 */
#include "game/bosses/FlinchingFigureBoss.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "fx/SoundGroup.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"

float FlinchingFigureBoss::hurtStretch() const {
    // Two full waves fade out with the level: at 1 the sine is 0, at 0.875 the result is about
    // -0.044.
    return HURT_STRETCH * hurtLevel * std::sin(2.0f * TWO_PI * hurtLevel);
}

float FlinchingFigureBoss::tremble(double time) const {
    return TREMBLE * hurtLevel * static_cast<float>(std::cos(TREMBLE_RATE * time));
}

void FlinchingFigureBoss::turnHead(double delta) {
    headPhase = hurtLevel == 0.0f ? std::fmod(headPhase + static_cast<float>(delta), 1.0f) : 0.5f;
    showHead();
    hurtLevel = std::max(0.0f, hurtLevel - HURT_DECAY * static_cast<float>(delta));
}

void FlinchingFigureBoss::showHead() {
    // Folds the phase: 0.25 and 0.75 both give 0.25.
    const float f = headPhase < 0.5f ? headPhase : 1.0f - headPhase;
    figure.showFrame(BossFigure::frameOf(figure.frameCount(), 2.0f * f));
}

void FlinchingFigureBoss::updateLook() {
    presentationOnly([&] { showHead(); });
}

void FlinchingFigureBoss::flinch(const Vector& hitPosition, bool bDead, float pluckFrom, float pluckTo) {
    presentationOnly([&] {
        hurtLevel = 1.0f;
        BossFigure::featherBurst(hitPosition, position, &lastFeatherTime);
        if (!bDead)
            if (SoundGroup* plucks = findSoundGroupResource(L"razizorPlucks"))
                playSoundAt(plucks->pick(), hitPosition, pluckFrom, pluckTo);
    });
}
