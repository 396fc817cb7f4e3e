/*
 * Builds a swaying variant of the terrain decoration. Each rebuild freezes the finished lattice as
 * the rest shape; each tick then restores that shape, waves it and refreshes the strips. The order
 * matters: tick does nothing while the frozen grid is empty. A static initialiser also installs
 * the factory through which a default terrain gets its decorations.
 */
#include "game/scenery/SceneryTerrainDecoMesh.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/net/NetRole.h"
#include "game/level/EditorTerrain.h"
#include "game/level/TerrainDecoMaker.h"
#include "game/scenery/SceneryTerrainDecoSkin.h"

OQA_IMPLEMENT_HASHED_CLASS(SceneryTerrainDecoMesh, 0x8da5df7cu, OQA_PARENT(SceneryTerrainDeco),
                           OQA_LINK_FACTORY(SceneryTerrainDecoMesh))

namespace {

// World units per wavelength: neighbouring decorations sway as one.
constexpr float WAVELENGTH = 768.0f;
constexpr float SWAY_AMPLITUDE = 10.0f;

// A level's default terrain is decorated through this.
[[maybe_unused]] const bool terrainDecoMakerInstalled = [] {
    // Calls local_construct directly instead of going through the remote construct. The picture is
    // null when there is no resource manager or the name does not belong to a Quad.
    TerrainDecoMaker::make = [](EditorTerrain* terrain, bool bMesh, const wchar_t* name, int32_t flags) -> OqaBase* {
        SceneryTerrainDeco* deco = bMesh ? new SceneryTerrainDecoMesh() : new SceneryTerrainDeco();
        Quad* picture = OQA->pResourceManager ? dynamic_cast<Quad*>(OQA->pResourceManager->find(name, true)) : nullptr;
        deco->local_construct(nullptr, terrain, QuadResourceArg(picture), 64, flags);
        return deco;
    };
    return true;
}();

}  // namespace

SceneryTerrainDecoMesh::SceneryTerrainDecoMesh() = default;

SceneryTerrainDecoMesh::~SceneryTerrainDecoMesh() = default;

void SceneryTerrainDecoMesh::onEdited() {
    SceneryTerrainDeco::onEdited();
    SceneryTerrainDecoSkin* skin = getDecoSkin();
    if (skin && skin->_knotsX >= 2) skin->freezeGrid();
}

// Replaces the base's version without calling it; the rebuild comes through onEdited.
void SceneryTerrainDecoMesh::netPostReplicateLate() {
    onEdited();
    SceneryTerrainDecoSkin* skin = getDecoSkin();
    if (skin && skin->_knotsX >= 2) skin->freezeGrid();
}

void SceneryTerrainDecoMesh::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    NetRole* role = NetRole::getCurrent();
    if (role && role->isServer()) return;
    if (!isHighDetail() || !bVisible) return;
    SceneryTerrainDecoSkin* skin = getDecoSkin();
    EditorTerrain* terrain = pTerrain.get();
    if (!skin || !terrain || skin->frozenGrid.empty()) return;

    // Every early return stands above this line, so the saved flag is always put back at the end.
    const bool bSaved = role ? role->bExecutesOnServer : false;
    if (role) role->bExecutesOnServer = false;
    const float segmentWidth = static_cast<float>(terrain->segmentWidth);
    // The rest shape.
    skin->unfreezeGrid();
    // Tips sway up to 10 units in x and 1 in y; the roots stay.
    const float phase = TWO_PI * (segmentWidth * static_cast<float>(skinStartingSegmentX)) / WAVELENGTH +
                        static_cast<float>(time);
    // Phase across the whole lattice; n columns have n - 1 gaps. With 64 columns of width 32 that
    // is 2016 units, or 2.625 wavelengths, about 16.5 radians.
    const float spanX = TWO_PI * (static_cast<float>(skinSegmentsX - 1) * segmentWidth) / WAVELENGTH;
    skin->applyWave(phase, SWAY_AMPLITUDE, spanX, PI, {1.0f, 0.1f}, {1.0f, 0.1f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Into the vertex buffer.
    skin->buildStripIndices();
    if (role) role->bExecutesOnServer = bSaved;
}
