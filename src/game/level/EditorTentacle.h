#pragma once
// A tentacle placed in a scenery level: its picture, the path it shoots
// out along, the rail marks where it appears and goes, and its movement and
// pain tuning, which the in-game tentacle reads while it lives. Also the
// lattice shape both the editor and the game give it.
#include <cstdint>
#include <string>

#include "engine/core/object/ObjectReference.h"
#include "game/enemies/TentaclePlacement.h"
#include "game/level/A99Object.h"

class ActivationHelper;
class EditorBezierPath;
class MeshSkin;
class Quad;

class EditorTentacle : public A99Object, public TentaclePlacement {
    OQA_DECLARE_CLASS();

public:
    // Not owned; a registered picture ("vantrelle:0" when the pictures are loaded).
    Quad* pRefQuad = nullptr;
    ObjectRef<EditorBezierPath> pBezier{this};
    ObjectRef<ActivationHelper> appearRail{this};
    ObjectRef<ActivationHelper> disappearRail{this};
    float movementSpeed = 512.0f;
    float movementAcceleration = 512.0f;
    float recoverSpeedFraction = 0.125f;
    float overallScaling = 1.0f;
    // A distance along the path.
    float minimumExtension = 0.0f;
    float painRetraction = 50.0f;
    double painPause = 1.0;
    bool bTexFlipHorizontal = false;
    bool bTexFlipVertical = false;
    bool bTexRotate90 = false;

    // Owns its lattice skin.
    EditorTentacle();
    ~EditorTentacle() override;

    // Only while editing (the in-game tentacle draws itself): the lattice in
    // translucent black, while inspected the minimumExtension label on the
    // path, then the appear and disappear marks' lines to the rail.
    void render() override;
    // While editing: A and B put the appear and disappear marks at the
    // pointer's rail distance, Ctrl+L takes the path under the pointer.
    bool handleEvent(Event* event) override;
    // A fresh lattice skin.
    void netPostReplicate() override;
    // minimumExtension clamped to the path's length, then the lattice.
    void netPostReplicateLate() override;
    // The lattice again; minimumExtension stays as edited.
    void onEdited() override;
    // The picker sets pRefQuad.
    OqaBase** getEditableResource(RuntimeClass** resourceClass) override;
    // After EditorObject's: "pRefQuad", "pBezier", "appearRail",
    // "disappearRail", "movementSpeed", "movementAcceleration",
    // "recoverSpeedFraction", "painPause", "overallScaling",
    // "minimumExtension", "painRetraction" and the three texture flags.
    void addPropertiesTo(PropertyContainer* container) override;
    // Refuses what the in-game tentacle cannot move by (no path, a speed,
    // acceleration or recover fraction not above 0); clamps
    // minimumExtension to the path's length.
    std::wstring checkLoaded() override;

    // A new Tentacle made in the creation order, recorded under the spawn
    // index; the caller adds it to the enemy layer. Fatal without a path.
    OqaBase* spawnInGameObject(int32_t* spawnIndex) override;
    // The running game's enemy layer.
    OqaBase* getSpawnedObjectList() override;

    // Shapes the lattice of a tentacle of that length: columns every
    // segment length (by the graphics detail), the picture repeating every
    // width x scaling back from the tip, a taper over the last 256 units and
    // a thicker middle.
    static void buildTentacleSkin(MeshSkin* skin, const Quad* quad, bool bFlipH, bool bFlipV, bool bRotate90,
                                  float length, float scaling);
    // The own lattice over the path (a rectangle of the picture's width
    // without one).
    void rebuildSkin();

    // What the in-game tentacle reads.
    TentacleMotion tentacleMotion() const override;
    bool hasTentaclePath() const override;
    void buildTentaclePath(BezierPath& path) const override;
    float tentaclePictureWidth() const override;
    void makeTentacleSkin(MeshSkin* skin, float length) const override;
    const RailMark* tentacleAppearMark() const override;
    const RailMark* tentacleDisappearMark() const override;

private:
    void clampMinimumExtension();
};
