#pragma once
// A cave plant placed in a scenery level: a stem along its path with a head
// at the end and leaves along it, all drawn by this object; its fruit is the
// in-game plant, which reads the size, colour and head place from here.
#include <cstdint>
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Renderable.h"
#include "game/enemies/CavePlantPlacement.h"
#include "game/level/SceneryObject.h"
#include "game/level/TrivialMember.h"

class EditorBezierPath;
class Packet;
class Quad;
class Skin;
class Texture;

class EditorCavePlant : public SceneryObject, public CavePlantPlacement {
    OQA_DECLARE_CLASS();

public:
    // Frames of the "cavePlant" texture.
    enum Frame : int32_t { FRAME_STEM = 0, FRAME_HEAD = 1, FRAME_LEAF = 2, FRAME_FRUIT = 4 };

    // The leaf layout's own sequence, restarted from randomSeed at every rebuild.
    TrivialMember leafRandom;
    // Not owned; "cavePlant" when the pictures are loaded.
    Texture* texture = nullptr;
    // Not owned; a registered picture, or the plant's own stem (frame 0 of
    // its texture).
    Quad* pRefQuad = nullptr;
    // The stem; a level without one is refused.
    ObjectRef<EditorBezierPath> pBezier{this};
    float overallScaling = 1.0f;
    // Packed like Renderable::color (bytes red, green, blue, alpha).
    uint32_t fruitColor = 0xFFFFFFFFu;
    // A fresh one from the program's generator for every new plant.
    int32_t randomSeed = 0;
    // Not children: drawn after the stem by render.
    Renderable head;
    OqaBase leaves;

    // Owns its lattice skin.
    EditorCavePlant();
    ~EditorCavePlant() override;

    // The stem (and markers while editing); while editing the fruit
    // preview at the head; then the head and the leaves.
    void render() override;
    // A: a new randomSeed; Ctrl+L takes the path under the pointer.
    bool handleEvent(Event* event) override;
    // The own stem picture has no resource name where its texture is split
    // over tiles (a tile's cell): it is written as none, and none reads back
    // as the own stem.
    void netSerialize(Packet& packet) override;
    // A fresh lattice skin.
    void netPostReplicate() override;
    void netPostReplicateLate() override;
    void onEdited() override;
    // The picker sets pRefQuad.
    OqaBase** getEditableResource(RuntimeClass** resourceClass) override;
    // Stem, head and leaves from the settings. Without a path the stem is a
    // rectangle and head and leaves keep what they were.
    void rebuild();
    // The texture's frame; NULL when missing.
    Skin* frame(int32_t index) const;
    // Frame 0 as one quad (the cell of a frame split over one tile); NULL
    // without the texture.
    Quad* ownStem() const;

    // After EditorObject's: "pRefQuad", "pBezier", "overallScaling",
    // "fruitColor", "randomSeed".
    void addPropertiesTo(PropertyContainer* container) override;
    // A plant without a stem would fail its spawn's assertion.
    std::wstring checkLoaded() override;
    // A new CavePlant made in the creation order, recorded under the spawn
    // index; the caller adds it to the enemy layer. Fatal without a stem.
    OqaBase* spawnInGameObject(int32_t* spawnIndex) override;
    // The running game's enemy layer.
    OqaBase* getSpawnedObjectList() override;

    // The world position of the local point (half the picture's width, 0);
    // the origin without a stem path.
    Vector getRefQuadHalfHeight();
    // The stem path's heading at its end; 0 without a path.
    float getPathEnd() const;

    // What the in-game plant reads.
    uint32_t plantFruitColor() const override { return fruitColor; }
    Vector plantHeadPoint() override { return getRefQuadHalfHeight(); }
    float plantHeadAngle() const override { return getPathEnd(); }
    float plantScaling() const override { return overallScaling; }
};
