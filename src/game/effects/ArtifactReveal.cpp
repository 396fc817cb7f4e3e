/*
 * Drives the artifact's scale from the time in its state and passes the resulting transform on to
 * two coronas. The coronas are members, not children, so tick, render and updateVisuals each have
 * to call them explicitly.
 */
#include "game/effects/ArtifactReveal.h"

#include <algorithm>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"

OQA_IMPLEMENT_CLASS(ArtifactReveal, OQA_PARENT(Renderable), OQA_NO_FACTORY)

namespace {

const Quad* artifactRevealCorona(const wchar_t* name) {
    return static_cast<const Quad*>(OQA->pResourceManager->find(name, true));
}

}  // namespace

ArtifactReveal::ArtifactReveal(int32_t index)
    : coronaBack(artifactRevealCorona(L"godcorona1:0"), 0.1f, 1.0),
      coronaFront(artifactRevealCorona(L"godcorona2:0"), 0.1f, 1.0) {
    // An index outside the range takes the nearest frame: 7 gives "artifacts:3".
    const std::wstring name = L"artifacts:" + std::to_wstring(std::clamp(index, 0, 3));
    pSkin = static_cast<Skin*>(OQA->pResourceManager->find(name.c_str(), true));
    const int32_t height = OQA->pGraphics ? OQA->pGraphics->logicalHeight : 0;
    // The division is done on integers: a logical height of 768 puts it at y -192.
    position = Vector(0.0f, static_cast<float>(-(height / 4)), 0.0f);
    // Nothing shows before the first tick sets a scale.
    setScale(0.0f);
    coronaBack.scale = Vector(1.5f, 1.5f, 1.0f);
    coronaBack.color = 0xff0080ffu;
    coronaFront.color = 0xff00ffffu;
    updateVisuals();
}

void ArtifactReveal::tick(double time, double delta) {
    Renderable::tick(time, delta);
    coronaBack.tick(time, delta);
    coronaFront.tick(time, delta);
    const double t = timeInState;
    if (t >= 9.0) {
        bDestroyRequested = true;
        return;
    }
    float newScale = 1.0f;
    if (t < 2.0) {
        newScale = 0.0f;
    } else if (t < 2.5) {
        const float f = std::clamp(static_cast<float>((t - 2.0) * 2.0), 0.0f, 1.0f);
        // Grows fast, then slows: at 2.25 s f is 0.5 and the scale already 0.75.
        newScale = 1.0f - (1.0f - f) * (1.0f - f);
    } else if (t >= 8.5) {
        const float f = std::clamp(static_cast<float>((t - 8.5) * 2.0), 0.0f, 1.0f);
        // Shrinks fast, then slows: at 8.75 s f is 0.5 and the scale 0.25.
        newScale = (1.0f - f) * (1.0f - f);
    }
    setScale(newScale);
    updateVisuals();
}

void ArtifactReveal::render() {
    coronaBack.render();
    coronaFront.render();
    Renderable::render();
}

void ArtifactReveal::updateVisuals() {
    Renderable::updateVisuals();
    // Xform must be refreshed by the base call first, or the coronas would follow the previous
    // transform.
    coronaBack.postXform = Xform;
    coronaBack.updateVisuals();
    coronaFront.postXform = Xform;
    coronaFront.updateVisuals();
}
