#include "game/effects/ArtifactReveal.h"

#include <algorithm>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Skin.h"

OQA_IMPLEMENT_CLASS(ArtifactReveal, OQA_PARENT(Renderable), OQA_NO_FACTORY)

ArtifactReveal::ArtifactReveal(int32_t index) {
    const std::wstring name = L"artifacts:" + std::to_wstring(std::clamp(index, 0, 3));
    pSkin = static_cast<Skin*>(OQA->pResourceManager->find(name.c_str(), true));
    const int32_t height = OQA->pGraphics ? OQA->pGraphics->videoModeHeight : 0;
    position = Vector(0.0f, static_cast<float>(-(height / 4)), 0.0f);
    setScale(0.0f);
    updateVisuals();
}

void ArtifactReveal::tick(double time, double delta) {
    Renderable::tick(time, delta);
    const double t = timeInState;
    if (t >= 9.0) {
        bDestroyRequested = true;
        return;
    }
    float scale = 1.0f;
    if (t < 2.0) {
        scale = 0.0f;
    } else if (t < 2.5) {
        const float f = std::clamp(static_cast<float>((t - 2.0) * 2.0), 0.0f, 1.0f);
        scale = 1.0f - (1.0f - f) * (1.0f - f);
    } else if (t >= 8.5) {
        const float f = std::clamp(static_cast<float>((t - 8.5) * 2.0), 0.0f, 1.0f);
        scale = (1.0f - f) * (1.0f - f);
    }
    setScale(scale);
    updateVisuals();
}
