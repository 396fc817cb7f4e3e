#pragma once
// A path between two other paths: for a spawn index it blends, vertex by
// vertex, from the first bound (fraction 0) towards the second (fraction 1)
// at a fraction chosen by the index: stepping, wrapping, bouncing or random.
// Spawners that ask it for an engine path thus give each spawned object its
// own path between the bounds.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/ObjectReference.h"
#include "game/level/EditorBezierPath.h"

class EditorBezierOffsetter : public EditorBezierPath {
    OQA_DECLARE_CLASS();

public:
    enum Mode { MODE_HOLD = 0, MODE_WRAP = 1, MODE_BOUNCE = 2, MODE_RANDOM_PATH = 3, MODE_RANDOM_VERTEX = 4 };

    // The random step's state and its first value (-1 until drawn); not stored.
    int32_t randomState = 0;
    int32_t seed = -1;
    ObjectRef<EditorBezierPath> pBezier1{this};
    ObjectRef<EditorBezierPath> pBezier2{this};
    int32_t offsetterMode = MODE_HOLD;
    float offsetterStep = 0.1f;
    // Consecutive spawn indices sharing one fraction; below 1 acts as 1.
    int32_t offsetterBatching = 1;

    EditorBezierOffsetter();
    // Lets go of the second bound, then the first.
    ~EditorBezierOffsetter() override;

    // The fraction for a spawn index (random modes draw the seed once with a
    // role and advance the state).
    float fractionFor(int32_t spawnIndex);
    // The random state's next fraction.
    float nextRandomFraction();
    // Both bounds, the second with at least the first's live vertices.
    bool hasBounds() const;
    // One knot per live vertex of the first bound, blended towards the
    // paired vertex of the second; nothing without proper bounds.
    void buildBezierPath(int32_t& spawnIndex, BezierPath& target, bool bLocal) override;

    // While editing, with both bounds of equal vertex counts of 2 and more:
    // the curves built for indices 0 .. 1 / step, as world sample points.
    std::vector<std::vector<Vertex>> previewCurves();
    // The path's drawing, then the preview curves.
    void render() override;
    // Ctrl+L on a path under the pointer makes it the first bound, or the
    // second once there is a first. The path's own keys do not apply.
    bool handleEvent(Event* event) override;
    // After the path's: "pBezier1", "pBezier2", "offsetterMode",
    // "offsetterStep", "offsetterBatching".
    void addPropertiesTo(PropertyContainer* container) override;
    // Batching below 1 taken as 1 (logged); to be played, both bounds.
    std::wstring restoreLoaded(bool bForPlay) override;

private:
    // The batching as it acts.
    int32_t batching() const { return offsetterBatching < 1 ? 1 : offsetterBatching; }
};
