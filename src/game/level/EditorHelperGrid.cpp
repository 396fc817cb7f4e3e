/*
 * Lays out a lattice of knots from the editor settings, previews it in the editor and spawns the
 * matching in-game grid. The preview mesh is the shared state: rebuildPreview fills it after
 * replication, after an edit and on animated ticks, and knotInWorld, evaluateKnot and render read
 * it. The running phases are set in tick and used by the next rebuild. A spawned grid is not given
 * the preview; it gets a message with this object's UID, from which the settings are read.
 */
#include "game/level/EditorHelperGrid.h"

#include <algorithm>
#include <vector>

#include "engine/core/DebugFlags.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/VertexBuffer.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/framework/PlayField.h"
#include "game/level/LevelEditor.h"
#include "game/paths/GridPostEffects.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorHelperGrid, 0x5892d74du, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorHelperGrid))

namespace {

// Both line colours share their low 24 bits; only the top byte rises, from 0x00 to 0x40, which
// produces the fade along the line.
constexpr uint32_t kGridLineStart = 0x00ffffffu;
constexpr uint32_t kGridLineEnd = 0x40ffffffu;
constexpr uint32_t kGridKnot = 0xffffffffu;

Vertex gridVertexAt(const Vector& p, uint32_t color) { return Vertex{0.0f, 0.0f, color, p.x, p.y, p.z}; }

}  // namespace

// The mesh is created but not laid out here, so readers must cope with a lattice that has no knots
// yet: render leaves early and evaluateKnot builds it on demand.
EditorHelperGrid::EditorHelperGrid() : preview(std::make_unique<MeshSkin>()) {
    editorSkin = lookUpEditorSkin(L"editor_icons:9");
    knotsX = 4;
    knotsY = 4;
}

EditorHelperGrid::~EditorHelperGrid() { preview.reset(); }

void EditorHelperGrid::addPropertiesTo(PropertyContainer* container) {
    EditorEnemy::addPropertiesTo(container);
    // This flag goes to the effect, thickness and alignment numbers; the grid size and the radii
    // are added with flag 0.
    constexpr int32_t half = Property::PROPERTY_HALF_FLOAT;
    // Stores a two-part value as a nested container under the given name, with children "x" and
    // "y". Those two names can repeat because each pair has a container of its own.
    auto pair = [&](const wchar_t* name, float* x, float* y) {
        auto* c = new PropertyContainer(name, 0);
        c->appendChild(new PropertyFloat(L"x", half, x));
        c->appendChild(new PropertyFloat(L"y", half, y));
        container->appendChild(c);
    };
    container->appendChild(new PropertyInt(L"spawnSequenceDivider", 0, &spawnSequenceDivider));
    container->appendChild(new PropertyInt(L"knotsX", 0, &knotsX));
    container->appendChild(new PropertyInt(L"knotsY", 0, &knotsY));
    container->appendChild(new PropertyFloat(L"gridWidth", 0, &gridWidth));
    container->appendChild(new PropertyFloat(L"gridHeight", 0, &gridHeight));
    container->appendChild(new PropertyBool(L"bColumnMajorHeadings", 0, &bColumnMajorHeadings));
    container->appendChild(new PropertyBool(L"bInvertHeadings", 0, &bInvertHeadings));
    container->appendChild(new PropertyBool(L"bRadialGrid", 0, &bRadialGrid));
    container->appendChild(new PropertyFloat(L"radialGridRadiusInner", 0, &radialGridRadiusInner));
    container->appendChild(new PropertyFloat(L"radialGridRadiusOuter", 0, &radialGridRadiusOuter));
    container->appendChild(new PropertyBool(L"postEffectWaveLocal_bEnable", 0, &postEffectWaveLocal_bEnable));
    container->appendChild(
        new PropertyDouble(L"postEffectWaveLocal_timeFactor", half, &postEffectWaveLocal_timeFactor));
    container->appendChild(new PropertyFloat(L"postEffectWaveLocal_phase", half, &postEffectWaveLocal_phase));
    container->appendChild(new PropertyFloat(L"postEffectWaveLocal_amplitude", half, &postEffectWaveLocal_amplitude));
    container->appendChild(new PropertyFloat(L"postEffectWaveLocal_cycles1", half, &postEffectWaveLocal_cycles1));
    container->appendChild(new PropertyFloat(L"postEffectWaveLocal_cycles2", half, &postEffectWaveLocal_cycles2));
    pair(L"postEffectWaveLocal_intensityTL", &postEffectWaveLocal_intensityTL.x, &postEffectWaveLocal_intensityTL.y);
    pair(L"postEffectWaveLocal_intensityTR", &postEffectWaveLocal_intensityTR.x, &postEffectWaveLocal_intensityTR.y);
    pair(L"postEffectWaveLocal_intensityBL", &postEffectWaveLocal_intensityBL.x, &postEffectWaveLocal_intensityBL.y);
    pair(L"postEffectWaveLocal_intensityBR", &postEffectWaveLocal_intensityBR.x, &postEffectWaveLocal_intensityBR.y);
    container->appendChild(new PropertyBool(L"postEffectRippleLocal_bEnable", 0, &postEffectRippleLocal_bEnable));
    container->appendChild(
        new PropertyDouble(L"postEffectRippleLocal_timeFactor", half, &postEffectRippleLocal_timeFactor));
    pair(L"postEffectRippleLocal_center", &postEffectRippleLocal_center.x, &postEffectRippleLocal_center.y);
    container->appendChild(new PropertyFloat(L"postEffectRippleLocal_phase", half, &postEffectRippleLocal_phase));
    container->appendChild(
        new PropertyFloat(L"postEffectRippleLocal_amplitude", half, &postEffectRippleLocal_amplitude));
    container->appendChild(
        new PropertyFloat(L"postEffectRippleLocal_waveLength", half, &postEffectRippleLocal_waveLength));
    container->appendChild(
        new PropertyFloat(L"postEffectRippleLocal_decayDistance", half, &postEffectRippleLocal_decayDistance));
    container->appendChild(
        new PropertyBool(L"postEffectRippleLocal_bPositiveOnly", 0, &postEffectRippleLocal_bPositiveOnly));
    container->appendChild(new PropertyBool(L"thicknessOffCenter_bEnable", 0, &thicknessOffCenter_bEnable));
    container->appendChild(new PropertyFloat(L"thicknessOffCenter_factor", half, &thicknessOffCenter_factor));
    container->appendChild(new PropertyBool(L"thicknessBulge_bEnable", 0, &thicknessBulge_bEnable));
    container->appendChild(new PropertyFloat(L"thicknessBulge_leftValue", half, &thicknessBulge_leftValue));
    container->appendChild(new PropertyFloat(L"thicknessBulge_rightValue", half, &thicknessBulge_rightValue));
    container->appendChild(new PropertyFloat(L"thicknessBulge_sineAmplitude", half, &thicknessBulge_sineAmplitude));
    container->appendChild(new PropertyFloat(L"deformBezierAlignment", half, &deformBezierAlignment));
}

// --- Preview ----------------------------------------------------------------------

void EditorHelperGrid::rebuildPreview() {
    // At least 2 x 2 knots; the corrected counts stay.
    knotsX = std::max(knotsX, 2);
    // The correction is written to the same fields the properties expose, so a count of 1 entered
    // in the editor reads back as 2.
    knotsY = std::max(knotsY, 2);
    MeshSkin& m = *preview;
    // The order matters: the knots are placed first, the post effects then deform the placed
    // knots, and the strip indices come last.
    startLayout(m);
    layOutInPlace(m);
    // The deformations at the running phases.
    applyGridPostEffects(m, *this, previewWavePhase, previewRipplePhase);
    m.buildStripIndices();
}

void EditorHelperGrid::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    // Reset on every tick, before the early return, so that a rebuild while the animation is off
    // uses the stored phases and not the last animated ones.
    previewWavePhase = postEffectWaveLocal_phase;
    previewRipplePhase = postEffectRippleLocal_phase;
    // The editor's animated preview runs on the absolute time.
    const LevelEditor* editor = getEditor();
    if (!editor || !editor->isPreviewAnimated()) return;
    // The phase is computed afresh from the clock and not summed from delta, so no rounding error
    // builds up. With phase 0.5 and time factor 2, time 3 gives 6.5. The sum is made in double and
    // narrowed only at the end.
    previewWavePhase = static_cast<float>(postEffectWaveLocal_phase + postEffectWaveLocal_timeFactor * time);
    previewRipplePhase = static_cast<float>(postEffectRippleLocal_phase + postEffectRippleLocal_timeFactor * time);
    rebuildPreview();
}

void EditorHelperGrid::netPostReplicate() {
    EditorObject::netPostReplicate();
    // Replicated settings can change the knot counts or the shape, which leaves the old mesh
    // stale.
    rebuildPreview();
}

void EditorHelperGrid::onEdited() {
    EditorObject::onEdited();
    rebuildPreview();
}

Vector EditorHelperGrid::knotInWorld(int32_t column, int32_t row) {
    const MeshSkin& m = *preview;
    // knotPosition takes the row first, the reverse of this method's parameters. Subtracting the
    // mesh origin gives a position relative to the grid's own centre of placement, which
    // local2world then carries into the level. Nothing is range-checked here, so callers must pass
    // a column and row inside the laid-out lattice.
    return local2world(m.knotPosition(row, column) - m.origin);
}

Vector EditorHelperGrid::evaluateKnot(int32_t column, int32_t row, float* heading) {
    // Headings are not supported by this preview: a caller must pass null, and any other pointer
    // ends in the fatal error.
    if (heading) OQA_FATAL(L"Unimplemented");
    // A lattice not laid out yet is laid out first.
    if (preview->_knotsX < 2 || preview->_knotsY < 2) rebuildPreview();
    // Out-of-range knots snap to the border: with 4 columns, column 9 becomes 3 and column -1
    // becomes 0. std::clamp needs an upper bound not below the lower one, which is why the lattice
    // is laid out before this.
    column = std::clamp(column, 0, preview->_knotsX - 1);
    row = std::clamp(row, 0, preview->_knotsY - 1);
    return knotInWorld(column, row);
}

void EditorHelperGrid::render() {
    EditorEnemy::render();
    const bool bDebug = OQA && (OQA->debugLevel & DEBUG_GAME_HELPERS) != 0;
    if (!isEditing() && !bDebug) return;
    // The counts come from the mesh and not from knotsX and knotsY, since those fields may have
    // changed after the last layout and would then index knots the mesh does not have.
    const int32_t nx = preview->_knotsX;
    const int32_t ny = preview->_knotsY;
    if (nx < 2 || ny < 2) return;
    // Two lines per knot, towards the next column and the next row, fading in.
    std::vector<Vertex> lines;
    std::vector<Vertex> points;
    // Two lines of two vertices make four per knot, so a 4 x 4 lattice reserves 64 line vertices
    // and 16 points.
    lines.reserve(static_cast<size_t>(4 * nx * ny));
    points.reserve(static_cast<size_t>(nx * ny));
    for (int32_t i = 0; i < ny; ++i)
        for (int32_t j = 0; j < nx; ++j) {
            const Vector at = knotInWorld(j, i);
            lines.push_back(gridVertexAt(at, kGridLineStart));
            // In the last column the neighbour is the knot itself, giving a line of no length;
            // that keeps four vertices for every knot without a special case. The last row does
            // the same below.
            lines.push_back(gridVertexAt(knotInWorld(std::min(j + 1, nx - 1), i), kGridLineEnd));
            lines.push_back(gridVertexAt(at, kGridLineStart));
            lines.push_back(gridVertexAt(knotInWorld(j, std::min(i + 1, ny - 1)), kGridLineEnd));
            points.push_back(gridVertexAt(at, kGridKnot));
        }
    // The vertices already hold world positions, so a leftover world transform would move them a
    // second time.
    if (OQA->pGraphics) OQA->pGraphics->resetWorldTransform();
    // Lines are drawn before points, so the knots are submitted on top of the line ends.
    for (const auto& [data, kind] : {std::make_pair(&lines, int32_t{VertexBuffer::PRIM_LINES}),
                                     std::make_pair(&points, int32_t{VertexBuffer::PRIM_POINTS})}) {
        // The size is never zero here, because a lattice below 2 x 2 has already returned.
        VertexBuffer buffer(static_cast<int32_t>(data->size()));
        std::copy(data->begin(), data->end(), buffer.data);
        buffer.markWritten();
        buffer.draw(nullptr, kind, 0, -1);
    }
}

// --- Game -------------------------------------------------------------------------

OqaBase* EditorHelperGrid::getSpawnedObjectList() {
    // Without a play field there is no helper layer to hand out, and the caller gets null.
    const PlayField* field = GameObject::playField();
    return field ? field->getLayer(LAYER_WAVE_HELPERS) : nullptr;
}

OqaBase* EditorHelperGrid::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    // Taken by value into the second callback, so that the message carries the number and the
    // callback does not depend on this object.
    const int32_t uid = editorObjectUID;
    HelperGrid* grid = createInOrder<HelperGrid>(
        new HelperGrid(), nullptr, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        // Every peer reads this editor grid's settings in its own level.
        [uid](HelperGrid* g) { HelperGridApplyEditorSettingsRPC::send(g, uid); });
    // The index is divided for the record only; the caller's own index is left unchanged. With a
    // divider of 3, indices 0 to 2 are recorded under 0 and index 3 under 1. A null pointer counts
    // as index 0, and a failed creation records nothing.
    if (grid) runtime_addSpawnedObject((spawnIndex ? *spawnIndex : 0) / effectiveDivider(), grid);
    return grid;
}

std::wstring EditorHelperGrid::checkLoaded() {
    // Only the upper limit makes the level fail here; counts below 2 are raised later by
    // rebuildPreview.
    if (knotsX > HelperGrid::maxPeerKnots || knotsY > HelperGrid::maxPeerKnots)
        return L"knot counts above " + std::to_wstring(HelperGrid::maxPeerKnots);
    // Corrected in place, so the stored divider is at least 1 once loading has passed this point.
    if (spawnSequenceDivider < 1) {
        OQA_LOG(L"Editor UID %d: spawnSequenceDivider %d taken as 1.", editorObjectUID, spawnSequenceDivider);
        spawnSequenceDivider = 1;
    }
    return EditorEnemy::checkLoaded();
}
