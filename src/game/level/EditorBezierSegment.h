#pragma once
// One cubic piece of an editor path between two of its vertices. It measures
// itself with 32 curve points whenever a vertex tells it of a change.
#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "game/level/EditorBezierVertex.h"

class EditorBezierPath;

class EditorBezierSegment : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Curve points of a measurement.
    static constexpr int LENGTH_SAMPLES = 32;

    ObjectRef<EditorBezierVertex> v1{this};
    ObjectRef<EditorBezierVertex> v2{this};
    // The owning path; not owned.
    EditorBezierPath* pPath = nullptr;
    // Curve length; not stored.
    float length = 0.0f;

    EditorBezierSegment();
    // Lets go of v2, then v1.
    ~EditorBezierSegment() override;

    // Sends the setup call; local_setup is its handler.
    void setup(EditorBezierPath* path, EditorBezierVertex* start, EditorBezierVertex* end);
    void local_setup(EditorBezierPath* path, EditorBezierVertex* start, EditorBezierVertex* end);

    // Polyline through v1 and 32 curve points; 0 without both vertices.
    void rebuildLength();
    // The cubic point at t clamped to 0..1; the origin without both vertices.
    Vector getPoint(float t) const;
    // The chord point v1 + (v2 - v1) t, t clamped to 0..1.
    Vector getChordPoint(float t) const;
    // Curve direction at t: towards the curve point 1/128 further on, or the
    // end tangent's direction at the end (0 for a zero tangent).
    float getAngle(float t) const;
    float getChordAngle() const;
    // The Hermite form of the same curve, t not clamped.
    Vector pointHermite(float t) const;

    // A vertex notice re-measures.
    bool handleEvent(Event* event) override;
    void netPostReplicate() override;
    // After OqaBase's: "v1", "v2" and "pPath".
    void addPropertiesTo(PropertyContainer* container) override;

private:
    bool hasVertices() const { return v1.get() && v2.get(); }
};
