#pragma once
// The invisible formation lattice that carries a wave's enemies: knotsX x
// knotsY knots laid out as a rectangle or a ring, animated by a travelling
// wave and a ripple. Every peer lays it out afresh each frame from the same
// replicated settings; riders ask it where their knot is.
#include <cstdint>
#include <memory>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/paths/LatticeSettings.h"
#include "game/paths/MeshSkin.h"

class ReceivedPacket;

class HelperGrid : public Enemy, public LatticeSettings, public KnotGrid {
    OQA_DECLARE_CLASS();

public:
    // Most knots a peer's state or calls may give each direction.
    static constexpr int32_t maxPeerKnots = 256;

    // The group the grid serves; the one it is a member of is Enemy::group.
    ObjectRef<EnemyGroup> servedGroup{this};
    // Set by bindToGroup: losing the group removes the grid.
    bool bBoundToGroup = false;
    // The lattice; used for its layouts and deformations, never drawn.
    std::unique_ptr<MeshSkin> meshSkin;
    // A lattice has been laid out since the grid was made.
    bool bBuilt = false;

    // Not counted in statistics; does not hold up the end of a wave.
    HelperGrid();
    ~HelperGrid() override;

    // Advances the effect phases, rebuilds, follows the navigator. On the
    // server (or with no role) a bound grid whose group is gone asks for its
    // own deletion.
    void tick(double time, double delta) override;
    // Debug display only (engine debug bit 0x100).
    void render() override;
    // The Enemy's state, then the settings and the two phases. More than
    // maxPeerKnots either way marks the packet malformed.
    void netSerializeState(Packet& packet) override;
    // The Enemy's, then rebuild.
    void netPostReplicate() override;

    void setWaveEffect(double timeFactor, float phase, float amplitude, float cycles1, float cycles2,
                       const MeshSkin::Pair& tl, const MeshSkin::Pair& tr, const MeshSkin::Pair& bl,
                       const MeshSkin::Pair& br);
    void setRadialWaveEffect(bool bPositiveOnly, double timeFactor, const Vector& center, float phase, float amplitude,
                             float waveLength, float decayDistance);

    // Binds the grid to the group.
    void local_bindToGroup(EnemyGroup* target);
    // Their handlers, in wire argument order. A UID that names no editor grid
    // logs (from a peer, in a line of the received packet's budget) and
    // changes nothing; a peer's size past maxPeerKnots is refused.
    void local_applyEditorSettings(ReceivedPacket* from, int32_t editorUID);
    void local_applyEditorSettings(int32_t editorUID) { local_applyEditorSettings(nullptr, editorUID); }
    void local_setGridSize(ReceivedPacket* from, int32_t columns, int32_t rows, float width, float height);
    void local_setKnotOrientation(bool bColumnMajor, bool bInvert);
    void local_setRadialGrid(float inner, float outer);
    // The pairs travel as two-component vectors.
    void local_setWaveEffect(double timeFactor, float phase, float amplitude, float cycles1, float cycles2,
                             Vector tl, Vector tr, Vector bl, Vector br);
    void local_setRadialWaveEffect(double timeFactor, Vector center, float phase, float amplitude, float waveLength,
                                   float decayDistance, bool bPositiveOnly);
    void local_setThicknessOffCenter(float factor);
    void local_setSineProfile(float left, float right, float sineAmplitude);
    void local_setDeformBezierAlignment(float value);
    // Lays the lattice out now; nothing below 2 x 2.
    void local_rebuild();

    // A knot's position (clamped to the lattice) in the grid's local space or
    // in the world, and with a heading pointer the lattice's direction there.
    // Before the first layout: the grid's origin and heading 0.
    Vector getKnotPosition(int32_t column, int32_t row, float* heading, bool bLocal) override;

private:
    // The navigator's stored facing angle; 0 without a navigator.
    float getNavigatorFacing() const;
};
