/*
 * Builds one lattice mesh in the constructor and deforms it again each tick. The motion comes from
 * the absolute time, not from accumulated steps, so the tick ignores its delta. The grid is
 * unfrozen before it is changed, and the strip indices are rebuilt after the wave.
 */
#include "game/effects/StormForeground.h"

#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "fx/ParticleThrow.h"
#include "game/paths/MeshSkin.h"

OQA_IMPLEMENT_CLASS(StormForeground, OQA_PARENT(Renderable), OQA_NO_FACTORY)

StormForeground::StormForeground() {
    bSkipVisibility = true;
    color = 0x10FFFFFFu;
    const OqaGraphics* graphics = OQA->pGraphics;
    width = height = static_cast<float>((graphics ? graphics->logicalWidth : 0) + 100);

    // An 8 x 8 lattice over the picture, a square at rest.
    auto* lattice = new MeshSkin();
    lattice->init(8, 8);
    if (const auto* quad = dynamic_cast<const Quad*>(findEffectSkin(L"stormFG:0")))
        lattice->setFromQuad(quad, false, false, false);
    lattice->layoutRectangle(width, height);
    lattice->freezeGrid();
    pSkin = lattice;
    bOwnsSkin = true;
    updateVisuals();
}

// The unchecked cast relies on pSkin staying the lattice that the constructor made.
MeshSkin* StormForeground::mesh() const { return static_cast<MeshSkin*>(pSkin); }

void StormForeground::tick(double time, double) {
    // The clouds drift fast sideways, slowly down, and wave.
    const float a = static_cast<float>(std::fmod(2.0 * time, 1.0));
    // The sideways offset repeats every half second, this one every 4 seconds; at time 0.75 they
    // are 0.5 and 0.1875.
    const float b = static_cast<float>(std::fmod(time / 4.0, 1.0));
    MeshSkin* lattice = mesh();
    lattice->unfreezeGrid();
    if (lattice->texture) lattice->setTextureTiling(false, -a, -b, width / 2.0f, height / 2.0f);
    const MeshSkin::Pair corner{1.0f, 1.0f};
    lattice->applyWave(static_cast<float>(time / 4.0), 50.0f, PI, PI / 8.0f, corner, corner, corner, corner);
    lattice->buildStripIndices();
    updateVisuals();
}
