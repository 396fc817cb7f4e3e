/*
 * Covers the screen with a lattice whose texture drifts and whose grid waves, tinted by the height
 * of the scenery's camera. The constructor lays the lattice out at rest and freezes it; each tick
 * unfreezes it, applies tiling and wave, and rebuilds the strip indices last.
 */
#include "game/effects/WaterCaustics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "fx/ParticleThrow.h"
#include "game/framework/PlayField.h"
#include "game/framework/Scenery.h"
#include "game/paths/MeshSkin.h"
#include "platform/Color.h"

OQA_IMPLEMENT_CLASS(WaterCaustics, OQA_PARENT(Renderable), OQA_NO_FACTORY)

WaterCaustics::WaterCaustics() {
    bSkipVisibility = true;
    const OqaGraphics* graphics = OQA->pGraphics;
    // Without graphics both sides fall back to 100.
    width = static_cast<float>((graphics ? graphics->logicalWidth : 0) + 100);
    height = static_cast<float>((graphics ? graphics->logicalHeight : 0) + 100);

    // An 8 x 8 lattice over the picture, a rectangle of the overlay's size at rest.
    auto* lattice = new MeshSkin();
    lattice->init(8, 8);
    // If the resource is missing or no Quad, the lattice gets no picture here; tick therefore
    // tests for a texture before tiling.
    if (const auto* quad = dynamic_cast<const Quad*>(findEffectSkin(L"waterCaustics:0")))
        lattice->setFromQuad(quad, false, false, false);
    lattice->layoutRectangle(width, height);
    lattice->freezeGrid();
    pSkin = lattice;
    bOwnsSkin = true;
    color = colourAtCameraHeight(240.0f);
    updateVisuals();
}

MeshSkin* WaterCaustics::mesh() const { return static_cast<MeshSkin*>(pSkin); }

uint32_t WaterCaustics::colourAtCameraHeight(float y) {
    // Height -480 gives -720 / -1440 = 0.5, halfway to black; the clamp holds heights beyond
    // either end at the end colours.
    const float k = std::clamp((y - 240.0f) / -1440.0f, 0.0f, 1.0f);
    uint32_t colour = 0;
    lerpColor(&colour, 0x80ffffffu, 0x80000000u, k);
    return colour;
}

void WaterCaustics::tick(double time, double) {
    // The pattern drifts over 32 s and waves in place.
    const float t = static_cast<float>(time);
    // Wrapped while still a double, so the offset stays below 1 and keeps its precision however
    // long the game runs.
    const float o = static_cast<float>(std::fmod(time / 32.0, 1.0));
    MeshSkin* lattice = mesh();
    lattice->unfreezeGrid();
    if (lattice->texture) lattice->setTextureTiling(false, o, o, width / 4.0f, height / 4.0f);
    const MeshSkin::Pair corner{1.0f, 1.0f};
    lattice->applyWave(t, 50.0f, TWO_PI, TWO_PI, corner, corner, corner, corner);
    lattice->buildStripIndices();

    // Darker the deeper the background's camera looks.
    float height = 0.0f;
    // This local height hides the member used for the tiling above. When no camera height is
    // found, the last colour stays.
    if (Scenery::of(PlayField::getCurrent()).findCameraHeight(&height)) color = colourAtCameraHeight(height);
    updateVisuals();
}
