#include "game/scenery/SceneryTerrainDecoMesh.h"

#include "app/Global.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "game/level/EditorTerrain.h"
#include "game/scenery/SceneryTerrainDecoSkin.h"

OQA_IMPLEMENT_HASHED_CLASS(SceneryTerrainDecoMesh, 0x8da5df7cu, OQA_PARENT(SceneryTerrainDeco),
                           OQA_LINK_FACTORY(SceneryTerrainDecoMesh))

namespace {

// World units per wavelength: neighbouring decorations sway as one.
constexpr float WAVELENGTH = 768.0f;
constexpr float SWAY_AMPLITUDE = 10.0f;

}  // namespace

SceneryTerrainDecoMesh::SceneryTerrainDecoMesh() = default;

SceneryTerrainDecoMesh::~SceneryTerrainDecoMesh() = default;

void SceneryTerrainDecoMesh::onEdited() {
    SceneryTerrainDeco::onEdited();
    SceneryTerrainDecoSkin* skin = getDecoSkin();
    if (skin && skin->_knotsX >= 2) skin->freezeGrid();
}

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

    const bool bSaved = role ? role->bExecutesOnServer : false;
    if (role) role->bExecutesOnServer = false;
    const float segmentWidth = static_cast<float>(terrain->segmentWidth);
    // The rest shape.
    skin->unfreezeGrid();
    // Tips sway up to 10 units in x and 1 in y; the roots stay.
    const float phase = TWO_PI * (segmentWidth * static_cast<float>(skinStartingSegmentX)) / WAVELENGTH +
                        static_cast<float>(time);
    const float spanX = TWO_PI * (static_cast<float>(skinSegmentsX - 1) * segmentWidth) / WAVELENGTH;
    skin->applyWave(phase, SWAY_AMPLITUDE, spanX, PI, {1.0f, 0.1f}, {1.0f, 0.1f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Into the vertex buffer.
    skin->buildStripIndices();
    if (role) role->bExecutesOnServer = bSaved;
}
