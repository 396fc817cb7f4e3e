#pragma once
// A cave plant placed in a scenery level: its stem path, reference picture,
// size and fruit colour; the in-game plant reads them while it lives.
#include <cstdint>
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "game/level/SceneryObject.h"

class EditorBezierPath;
class Quad;

class EditorCavePlant : public SceneryObject {
    OQA_DECLARE_CLASS();

public:
    // Not owned; a registered picture.
    Quad* pRefQuad = nullptr;
    // The stem; a level without one is refused.
    ObjectRef<EditorBezierPath> pBezier{this};
    float overallScaling = 1.0f;
    // Packed like Renderable::color (bytes red, green, blue, alpha).
    uint32_t fruitColor = 0xFFFFFFFFu;
    int32_t randomSeed = 0;

    EditorCavePlant();
    ~EditorCavePlant() override;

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
};
