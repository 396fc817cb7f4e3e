#pragma once
// A picture laid along a terrain strip of a scenery level: one column per
// terrain segment, rooted on the terrain's edge and reaching out along its
// normal (or straight up), with a height profile, tiling and flips chosen by
// skinFlags. Read from level files; nothing is sent during play.
#include <cstdint>
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "game/level/SceneryObject.h"
#include "game/scenery/QuadResourceArg.h"

class EditorTerrain;
class Quad;
class SceneryTerrainDecoSkin;

class SceneryTerrainDeco : public SceneryObject {
    OQA_DECLARE_CLASS();

public:
    enum SkinFlag {
        FLAG_NEGATE = 0x1,
        FLAG_SECOND_EDGE = 0x2,
        FLAG_VERTICAL = 0x4,
        FLAG_RISING = 0x8,
        FLAG_FALLING = 0x10,
        FLAG_FADE_IN = 0x20,
        FLAG_FADE_OUT = 0x40,
        FLAG_THICKNESS = 0x80,
        FLAG_CUT_TEXTURE = 0x100,
        FLAG_ABSOLUTE_U = 0x200,
        FLAG_BULGE_Z = 0x400,
        FLAG_FLIP_V = 0x800,
        FLAG_TURN_TEXTURE = 0x1000,
    };

    // Lattice limits for what a level file may ask.
    static constexpr int32_t MAX_COLUMNS = 4096;
    static constexpr int32_t MAX_ROWS = 64;

    ObjectRef<EditorTerrain> pTerrain{this};
    int32_t skinFlags = 0;
    // Terrain segment of the first column.
    int32_t skinStartingSegmentX = 0;
    // Columns, and knots per column.
    int32_t skinSegmentsX = 0;
    int32_t skinSegmentsY = 0;
    // Not owned; a registered picture.
    Quad* pSkinRefQuad = nullptr;
    // y: offset along the column, scaled by the profile.
    Vector skinNudge;
    // y: fixed offset along the column.
    Vector skinNudgeAbs;
    // x: texture scale along the terrain; y: scale of the column height.
    Vector skinTexScale{1.0f, 1.0f, 1.0f};
    // Depth of the tips and of the roots per unit of height.
    float zSlantLeaf = 0.0f;
    float zSlantRoot = 0.0f;
    // The point from which the decoration is placed.
    Vector anchorPosition;

    SceneryTerrainDeco();
    ~SceneryTerrainDeco() override;

    // The skin draws itself.
    void render() override;
    // The lattice's columns that the skin draws through the camera, a box
    // for every few of them.
    bool getDrawnBoxes(const Camera* camera, std::vector<DrawnBox>* boxes) override;
    // The terrain's deletion removes the decoration; while a level is edited
    // the editor's keys edit it.
    bool handleEvent(Event* event) override;
    // A fresh skin.
    void netPostReplicate() override;
    // Rebuilds and places the decoration.
    void netPostReplicateLate() override;
    void addPropertiesTo(PropertyContainer* container) override;
    // Rebuild and re-place; nothing once the object is to be destroyed.
    void onEdited() override;
    // Slides the anchor along the terrain.
    void moveBy(float dx, float dy, float dz) override;

    // The construct call on every peer; senders assert their arguments.
    void construct(EditorTerrain* terrain, Quad* picture, int32_t segmentsX, int32_t flags);
    void local_construct(ReceivedPacket* from, EditorTerrain* terrain, QuadResourceArg picture, int32_t segmentsX,
                         int32_t flags);

    // The deco's skin; null before netPostReplicate.
    SceneryTerrainDecoSkin* getDecoSkin() const;
    // Column and row counts below 2 become 2, above the limits the limits, logged.
    void clampLattice();
    // A loaded decoration's lattice is brought into range.
    std::wstring checkLoaded() override;
};
