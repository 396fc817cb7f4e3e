/*
 * Keeps a lattice of knots that moves with a navigator and tells callers where a knot is and which
 * way it points. The local_ setters and local_applyEditorSettings fill in the settings, and
 * local_rebuild turns these into the mesh: along the navigator's path move if there is one,
 * otherwise in place, with the wave effects on top. tick moves the navigator and the effect phases
 * on, rebuilds, and then takes over the navigator's place and facing. getKnotPosition reads the
 * finished mesh. A peer that receives the state gets the settings, not the knots, and builds its
 * own lattice in netPostReplicate.
 */
#include "game/enemies/HelperGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DebugFlags.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/VertexBuffer.h"
#include "engine/net/ReceivedPacket.h"
#include "fx/InterpolatedValue.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/HelperGridSource.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavGotoBezierOffset.h"
#include "game/navigation/Navigator.h"
#include "game/paths/GridPostEffects.h"

OQA_IMPLEMENT_HASHED_CLASS(HelperGrid, 0x65229cc6u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(HelperGrid))
OQA_RPC_DEFINE_OBJECT_ARGUMENT(HelperGrid)

namespace {


Vector toVector(const MeshSkin::Pair& p) { return {p.x, p.y, 0.0f}; }
MeshSkin::Pair toPair(const Vector& v) { return {v.x, v.y}; }

// fmod into 0..2 pi, in double precision.
float wrapPhase(double x) {
    const double twoPi = TWO_PI;
    double r = std::fmod(x, twoPi);
    // fmod keeps the sign of x, so a negative remainder is raised by one turn: -1 becomes about
    // 5.283. An exact negative turn comes out as 2 pi, not 0.
    if (x < 0.0) r += twoPi;
    return static_cast<float>(r);
}

void setGridVertex(Vertex& v, const Vector& p, uint32_t color) {
    v.u = v.v = 0.0f;
    v.color = color;
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
}

// The path move with profiles the navigator runs (current, else previous);
// NULL when it runs none or its path has no segment.
NavGotoBezierOffset* findPathMove(Navigator* navigator) {
    if (!navigator) return nullptr;
    // Falling back to the previous command keeps the lattice on its path after the move has ended
    // and no other command runs.
    NavCommand* command =
        navigator->currentCommand ? navigator->currentCommand.get() : navigator->previousCommand.get();
    // The class check is what makes the static_cast below valid.
    if (!command || !command->getRuntimeClass()->isDerivedFrom(&NavGotoBezierOffset::classRecord)) return nullptr;
    auto* move = static_cast<NavGotoBezierOffset*>(command);
    // Without segments there is nothing to lay the columns along, so local_rebuild then uses the
    // in-place layout.
    return move->path.segments.isEmpty() ? nullptr : move;
}

}  // namespace

HelperGrid::HelperGrid() : meshSkin(std::make_unique<MeshSkin>()) {
    // The grid is a helper for placing others, so it is kept out of the statistics and does not
    // hold up the end of a wave.
    bCountedInStatistics = false;
    bBlocksWaveEnd = false;
}

HelperGrid::~HelperGrid() {
    meshSkin.reset();
    servedGroup.set(nullptr);
}

// --- Remote calls ---------------------------------------------------------------

void HelperGrid::setWaveEffect(double timeFactor, float phase, float amplitude, float cycles1, float cycles2,
                               const MeshSkin::Pair& tl, const MeshSkin::Pair& tr, const MeshSkin::Pair& bl,
                               const MeshSkin::Pair& br) {
    // The corner pairs travel as Vectors with z 0; local_setWaveEffect turns them back into pairs.
    HelperGridSetWaveEffectRPC::send(this, timeFactor, phase, amplitude, cycles1, cycles2, toVector(tl), toVector(tr),
                                     toVector(bl), toVector(br));
}

void HelperGrid::setRadialWaveEffect(bool bPositiveOnly, double timeFactor, const Vector& center, float phase,
                                     float amplitude, float waveLength, float decayDistance) {
    // The record takes bPositiveOnly last, unlike this method, which takes it first.
    HelperGridSetRadialWaveEffectRPC::send(this, timeFactor, center, phase, amplitude, waveLength, decayDistance,
                                           bPositiveOnly);
}

// --- Handlers -------------------------------------------------------------------

void HelperGrid::local_bindToGroup(EnemyGroup* target) {
    servedGroup.set(target);
    // The flag records that a binding took place, whatever the target was. Binding to null
    // therefore makes the server remove the grid in its next tick.
    bBoundToGroup = true;
}

void HelperGrid::local_applyEditorSettings(ReceivedPacket* from, int32_t editorUID) {
    // The editor grid of the loaded level.
    const auto* source = dynamic_cast<const HelperGridSource*>(enemyMiscEditorObject(editorUID));
    // The cast gives null both for an unknown UID and for an editor object of another kind, so
    // either one ends here.
    if (!source) {
        ReceivedPacket::payloadLine(
            from, L"local_applyEditorSettings",
            formatString(L"no editor grid with UID %d in the loaded level; the grid keeps its settings.", editorUID));
        return;
    }
    const LatticeSettings* e = &source->helperGridSettings();
    // Its values through this grid's own handlers, on this peer only.
    local_setGridSize(from, e->knotsX, e->knotsY, e->gridWidth, e->gridHeight);
    local_setKnotOrientation(e->bColumnMajorHeadings, e->bInvertHeadings);
    // The optional parts are switched on where the level asks for them but not switched off, so
    // one that is already enabled on this grid stays enabled.
    if (e->bRadialGrid) local_setRadialGrid(e->radialGridRadiusInner, e->radialGridRadiusOuter);
    if (e->postEffectWaveLocal_bEnable)
        local_setWaveEffect(e->postEffectWaveLocal_timeFactor, e->postEffectWaveLocal_phase,
                            e->postEffectWaveLocal_amplitude, e->postEffectWaveLocal_cycles1,
                            e->postEffectWaveLocal_cycles2, toVector(e->postEffectWaveLocal_intensityTL),
                            toVector(e->postEffectWaveLocal_intensityTR), toVector(e->postEffectWaveLocal_intensityBL),
                            toVector(e->postEffectWaveLocal_intensityBR));
    if (e->postEffectRippleLocal_bEnable)
        local_setRadialWaveEffect(e->postEffectRippleLocal_timeFactor, e->postEffectRippleLocal_center,
                                  e->postEffectRippleLocal_phase, e->postEffectRippleLocal_amplitude,
                                  e->postEffectRippleLocal_waveLength, e->postEffectRippleLocal_decayDistance,
                                  e->postEffectRippleLocal_bPositiveOnly);
    if (e->thicknessOffCenter_bEnable) local_setThicknessOffCenter(e->thicknessOffCenter_factor);
    if (e->thicknessBulge_bEnable)
        local_setSineProfile(e->thicknessBulge_leftValue, e->thicknessBulge_rightValue,
                             e->thicknessBulge_sineAmplitude);
    local_setDeformBezierAlignment(e->deformBezierAlignment);
    // The rebuild comes last, so that one lattice takes in all the settings above.
    local_rebuild();
}

void HelperGrid::local_setGridSize(ReceivedPacket* from, int32_t columns, int32_t rows, float width, float height) {
    // The limit caps the size of the lattice a peer can ask for. When refuse returns true the old
    // size stays in force. Sizes below 2 are stored here, but local_rebuild does nothing with
    // them.
    if (columns > maxPeerKnots || rows > maxPeerKnots) {
        if (ReceivedPacket::refuse(from, L"HelperGrid: too many knots")) return;
    }
    knotsX = columns;
    knotsY = rows;
    gridWidth = width;
    gridHeight = height;
}

void HelperGrid::local_setKnotOrientation(bool bColumnMajor, bool bInvert) {
    // Both flags are read when getKnotPosition works out a heading, so a change counts at once,
    // without a rebuild.
    bColumnMajorHeadings = bColumnMajor;
    bInvertHeadings = bInvert;
}

void HelperGrid::local_setRadialGrid(float inner, float outer) {
    // A path move takes precedence: local_rebuild considers the in-place layout, and with it the
    // ring, when there is no such move.
    bRadialGrid = true;
    radialGridRadiusInner = inner;
    radialGridRadiusOuter = outer;
}

void HelperGrid::local_setWaveEffect(double timeFactor, float phase, float amplitude, float cycles1, float cycles2,
                                     Vector tl, Vector tr, Vector bl, Vector br) {
    // The values show from the next local_rebuild on, which tick calls each frame. The phase is a
    // starting value that tick then advances by timeFactor * delta.
    postEffectWaveLocal_bEnable = true;
    postEffectWaveLocal_timeFactor = timeFactor;
    postEffectWaveLocal_phase = phase;
    postEffectWaveLocal_amplitude = amplitude;
    postEffectWaveLocal_cycles1 = cycles1;
    postEffectWaveLocal_cycles2 = cycles2;
    postEffectWaveLocal_intensityTL = toPair(tl);
    postEffectWaveLocal_intensityTR = toPair(tr);
    postEffectWaveLocal_intensityBL = toPair(bl);
    postEffectWaveLocal_intensityBR = toPair(br);
}

void HelperGrid::local_setRadialWaveEffect(double timeFactor, Vector center, float phase, float amplitude,
                                           float waveLength, float decayDistance, bool bPositiveOnly) {
    // As with the travelling wave, the phase given here is where tick starts from, and the knots
    // change at the next rebuild.
    postEffectRippleLocal_bEnable = true;
    postEffectRippleLocal_timeFactor = timeFactor;
    postEffectRippleLocal_center = center;
    postEffectRippleLocal_phase = phase;
    postEffectRippleLocal_amplitude = amplitude;
    postEffectRippleLocal_waveLength = waveLength;
    postEffectRippleLocal_decayDistance = decayDistance;
    postEffectRippleLocal_bPositiveOnly = bPositiveOnly;
}

void HelperGrid::local_setThicknessOffCenter(float factor) {
    thicknessOffCenter_bEnable = true;
    thicknessOffCenter_factor = factor;
}

void HelperGrid::local_setSineProfile(float left, float right, float sineAmplitude) {
    thicknessBulge_bEnable = true;
    thicknessBulge_leftValue = left;
    thicknessBulge_rightValue = right;
    thicknessBulge_sineAmplitude = sineAmplitude;
}

void HelperGrid::local_setDeformBezierAlignment(float value) { deformBezierAlignment = value; }

void HelperGrid::local_rebuild() {
    // Nothing below 2 x 2.
    if (knotsX < 2 || knotsY < 2) return;
    MeshSkin& m = *meshSkin;
    startLayout(m);
    // Along the navigator's path move, a ring, or a rectangle centred on
    // the grid's origin.
    if (NavGotoBezierOffset* move = findPathMove(navigator.get())) {
        const float length = move->path.totalLength;
        // s and e are the distances along the path at which the grid's first and last column lie.
        // With a path of 1000, a fraction of 0.5, a gridWidth of 200 and an alignment of 0.5, s is
        // 500 - 100 = 400 and e is 600. Alignment 0 puts the first column at the navigator's
        // point, alignment 1 the last.
        const float s = move->getPathFraction() * length - deformBezierAlignment * gridWidth;
        const float e = s + gridWidth;
        // Each column's place on the path shapes its two half-heights.
        for (int32_t c = 0; c < knotsX; ++c) {
            // knotsX is at least 2 here, so the divisor is not zero. Continuing the numbers above,
            // column 1 of 5 has f = 0.25 and h = (400 + 50) / 1000 = 0.45. Near the ends of the
            // path h can lie below 0 or above 1, as it is not clamped here.
            const float f = static_cast<float>(c) / static_cast<float>(knotsX - 1);
            const float h = length != 0.0f ? (s + f * (e - s)) / length : 0.0f;
            // An interpolation of 0 means that the move has no such profile.
            if (move->offCenterInterpolation != 0) {
                const float v = InterpolatedValue::interpolate(move->offCenterInterpolation, move->offCenterStart,
                                                               move->offCenterStop, h);
                // What one half loses the other gains, so the column's factors still add up to 2:
                // v = 0.2 gives 0.8 and 1.2.
                m.scaleColumn(c, 1.0f - v, 1.0f + v);
            }
            if (move->squeezeInterpolation != 0) {
                const float o = InterpolatedValue::interpolate(move->squeezeInterpolation, move->squeezeStart,
                                                               move->squeezeStop, h);
                // Here both halves get the same factor, so the column grows or shrinks evenly
                // about the centre line.
                m.scaleColumn(c, o, o);
            }
        }
        m.layoutAlongPath(move->path, s, e, -999999.0f, 999999.0f);
        // The origin lies at the same fraction of the grid as the navigator's point.
        // getKnotPosition subtracts it, so the knots come out relative to the place that tick
        // gives the grid.
        m.setOriginOnCentreLine(deformBezierAlignment);
    } else {
        layOutInPlace(m);
    }
    // The travelling wave and the ripple.
    applyGridPostEffects(m, *this, postEffectWaveLocal_phase, postEffectRippleLocal_phase);
    // Once set, the flag stays. If a later rebuild returns early because of a size below 2,
    // callers go on getting the previous lattice.
    bBuilt = true;
}

// --- Frame ----------------------------------------------------------------------

float HelperGrid::getNavigatorFacing() const { return navigator ? navigator->facing : 0.0f; }

void HelperGrid::tick(double time, double delta) {
    // The Enemy, then its navigator.
    Enemy::tick(time, delta);
    // The navigator moves before the rebuild and the transform below, so that both use its state
    // of this frame.
    if (navigator) navigator->tick(time, delta);
    // The effect phases, wrapped into 0..2 pi.
    if (postEffectWaveLocal_bEnable)
        postEffectWaveLocal_phase = wrapPhase(postEffectWaveLocal_phase + postEffectWaveLocal_timeFactor * delta);
    if (postEffectRippleLocal_bEnable)
        postEffectRippleLocal_phase = wrapPhase(postEffectRippleLocal_phase + postEffectRippleLocal_timeFactor * delta);
    // The lattice is built anew.
    local_rebuild();
    // Follow the navigator.
    if (navigator) {
        const Vector position = navigator->position;
        // The rotation is about z alone, which is why getKnotPosition can turn a local heading
        // into a world one by adding the facing.
        const Vector rotation(0.0f, 0.0f, getNavigatorFacing());
        setTransform(nullptr, &position, &rotation, nullptr, nullptr);
    }
    // The server removes a grid whose bound group is gone.
    {
        ServerOnlyBlock server;
        // A null servedGroup alone does not mean that the group is gone, because a grid that was
        // never bound has one too.
        if (server.runs() && bBoundToGroup && !servedGroup) bDestroyRequested = true;
    }
}

Vector HelperGrid::getKnotPosition(int32_t column, int32_t row, float* heading, bool bLocal) {
    // Before the first rebuild the result is the local point (0, 0, 0) with heading 0, which in
    // world coordinates means the grid's own origin and the navigator's facing.
    const MeshSkin& m = *meshSkin;
    Vector p;
    float h = 0.0f;
    if (bBuilt) {
        // Clamped to the lattice as laid out.
        const int32_t nx = m._knotsX, ny = m._knotsY;
        // The mesh's own counts are used, since knotsX and knotsY may already hold a new size that
        // has not been built yet. In a lattice of 5 columns, column 7 gives column 4 and column -1
        // gives column 0.
        column = std::clamp(column, 0, nx - 1);
        row = std::clamp(row, 0, ny - 1);
        // Relative to the lattice's origin.
        p = m.knotPosition(row, column) - m.origin;
        // The lattice's direction at the knot.
        if (heading) {
            Vector d;
            if (bColumnMajorHeadings) {
                // The direction runs between the two neighbours in the column. At an edge the knot
                // itself stands in for the missing one: row 0 uses rows 0 and 1. By default it
                // points towards the lower row index, inverted towards the higher one.
                const Vector a = m.knotPosition(std::max(row - 1, 0), column);
                const Vector b = m.knotPosition(std::min(row + 1, ny - 1), column);
                d = bInvertHeadings ? b - a : a - b;
            } else {
                // Along a row the default is towards the higher column index. Neighbours at (0, 0)
                // and (20, 20) give d = (20, 20) and a heading of about 0.785 radians.
                const Vector a = m.knotPosition(row, std::max(column - 1, 0));
                const Vector b = m.knotPosition(row, std::min(column + 1, nx - 1));
                d = bInvertHeadings ? a - b : b - a;
            }
            h = std::atan2(d.y, d.x);
        }
    }
    // Local, or through the grid's transform.
    if (!bLocal) {
        p = local2world(p);
        // The sum is not wrapped, so a world heading can lie outside -pi..pi.
        h += getNavigatorFacing();
    }
    if (heading) *heading = h;
    return p;
}

// --- State ----------------------------------------------------------------------

void HelperGrid::netSerializeState(Packet& packet) {
    // The same list writes and reads, so its order is the format: a field added, removed or moved
    // here shifts those after it, and both peers need the same list.
    Enemy::netSerializeState(packet);
    packet.doInt(&knotsX);
    packet.doInt(&knotsY);
    // Checked when reading only. Setting both counts to 0 makes the local_rebuild in
    // netPostReplicate return before it lays out a lattice of the received size.
    if (!packet.bWriting && (knotsX > maxPeerKnots || knotsY > maxPeerKnots)) {
        packet.setError(L"HelperGrid: too many knots");
        knotsX = knotsY = 0;
    }
    // Values sent as halves arrive rounded, so a receiver's lattice can differ slightly from the
    // sender's.
    packet.doHalf(&gridWidth);
    packet.doHalf(&gridHeight);
    packet.doBool(&bColumnMajorHeadings);
    packet.doBool(&bInvertHeadings);
    packet.doBool(&bRadialGrid);
    packet.doHalf(&radialGridRadiusInner);
    packet.doHalf(&radialGridRadiusOuter);
    packet.doBool(&postEffectWaveLocal_bEnable);
    packet.doHalfDouble(&postEffectWaveLocal_timeFactor);
    packet.doHalf(&postEffectWaveLocal_phase);
    packet.doHalf(&postEffectWaveLocal_amplitude);
    packet.doHalf(&postEffectWaveLocal_cycles1);
    packet.doHalf(&postEffectWaveLocal_cycles2);
    // The call gets the address of x but covers the pair, so x and y must stay next to each other
    // in MeshSkin::Pair.
    packet.doHalfPair(&postEffectWaveLocal_intensityTL.x);
    packet.doHalfPair(&postEffectWaveLocal_intensityTR.x);
    packet.doHalfPair(&postEffectWaveLocal_intensityBL.x);
    packet.doHalfPair(&postEffectWaveLocal_intensityBR.x);
    packet.doBool(&postEffectRippleLocal_bEnable);
    packet.doHalfDouble(&postEffectRippleLocal_timeFactor);
    packet.doHalfVector2(&postEffectRippleLocal_center.x);
    packet.doHalf(&postEffectRippleLocal_phase);
    packet.doHalf(&postEffectRippleLocal_amplitude);
    packet.doHalf(&postEffectRippleLocal_waveLength);
    packet.doHalf(&postEffectRippleLocal_decayDistance);
    packet.doBool(&postEffectRippleLocal_bPositiveOnly);
    packet.doBool(&thicknessOffCenter_bEnable);
    packet.doHalf(&thicknessOffCenter_factor);
    packet.doBool(&thicknessBulge_bEnable);
    packet.doHalf(&thicknessBulge_leftValue);
    packet.doHalf(&thicknessBulge_rightValue);
    packet.doHalf(&thicknessBulge_sineAmplitude);
    // The two phases are in the stream a second time, and a reader ends up with these later
    // values.
    packet.doHalf(&postEffectWaveLocal_phase);
    packet.doHalf(&postEffectRippleLocal_phase);
}

void HelperGrid::netPostReplicate() {
    Enemy::netPostReplicate();
    // The knots are not sent, so they are built here from the received settings; getKnotPosition
    // can then answer before this peer's first tick.
    local_rebuild();
}

// --- Debug display ----------------------------------------------------------------

void HelperGrid::render() {
    if (!(OQA->debugLevel & DEBUG_GAME_HELPERS)) return;
    // The Enemy's debug display.
    Enemy::render();
    OqaGraphics* graphics = OQA->pGraphics;
    // Without a finished lattice or a graphics context there is nothing to draw with, and the
    // buffers below are not created.
    if (!bBuilt || !graphics || !graphics->glContext) return;
    const int32_t nx = meshSkin->_knotsX, ny = meshSkin->_knotsY;
    // Lines to the right and lower neighbours, in world coordinates.
    graphics->resetWorldTransform();
    // Each knot has two lines of two vertices: a lattice of 5 x 4 needs 80 line vertices and 20
    // points.
    VertexBuffer lines(4 * nx * ny);
    VertexBuffer points(nx * ny);
    int32_t k = 0;
    for (int32_t r = 0; r < ny; ++r) {
        for (int32_t c = 0; c < nx; ++c) {
            const Vector here = getKnotPosition(c, r, nullptr, false);
            setGridVertex(lines.data[4 * k], here, 0x40ffffffu);
            // In the last column the neighbour is clamped to the knot itself, which gives a line
            // of no length. The last row does the same downwards, so each knot fills its four
            // vertices and none is left unset.
            setGridVertex(lines.data[4 * k + 1], getKnotPosition(std::min(c + 1, nx - 1), r, nullptr, false),
                          0x40ffffffu);
            setGridVertex(lines.data[4 * k + 2], here, 0x40ffffffu);
            setGridVertex(lines.data[4 * k + 3], getKnotPosition(c, std::min(r + 1, ny - 1), nullptr, false),
                          0x40ffffffu);
            // The knot as a white point.
            setGridVertex(points.data[k], here, 0xffffffffu);
            ++k;
        }
    }
    lines.markWritten();
    lines.draw(nullptr, VertexBuffer::PRIM_LINES);
    points.markWritten();
    points.draw(nullptr, VertexBuffer::PRIM_POINTS);
    // The grid's symbol at knot (0, 0).
    Skin* symbol = static_cast<Skin*>(OQA->pResourceManager->find(L"editor_symbols:1", true));
    Renderable stamp;
    const Vector at = getKnotPosition(0, 0, nullptr, false);
    stamp.setTransform(symbol, &at, nullptr, nullptr, nullptr);
    stamp.render();
}
