/*
 * Shows one fixed picture and keeps adding glints as further children from tick, with
 * nextGlintTime as the timer.
 */
#include "game/effects/GalaxyBackdrop.h"

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Renderable.h"
#include "fx/ParticleThrow.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/GalaxyGlint.h"

GalaxyBackdrop::GalaxyBackdrop() {
    auto* picture = new Renderable();
    picture->setTransform(findEffectSkin(L"galaxy:0"), nullptr, nullptr, nullptr, nullptr);
    appendChild(picture);
}

void GalaxyBackdrop::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    if (time <= nextGlintTime) return;
    // The first time only schedules.
    if (nextGlintTime != 0.0) {
        const float width = OQA->pGraphics ? static_cast<float>(OQA->pGraphics->logicalWidth) : 0.0f;
        const float height = OQA->pGraphics ? static_cast<float>(OQA->pGraphics->logicalHeight) : 0.0f;
        // Runs from -1.5 to 1.5 widths around the origin: a width of 800 gives -1200 to 1200.
        const float x = width * (3.0f * randomUnit() - 1.5f);
        const float y = height * (3.0f * randomUnit() - 1.5f);
        appendChild(new GalaxyGlint(x, y, 0.0f));
    }
    // Counted from the present time, so a long frame brings one glint and no backlog.
    nextGlintTime = time + 0.1 + 0.4 * randomUnit();
}
