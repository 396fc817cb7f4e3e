#pragma once
// One vertex of an editor path: its position and its tangent (the control
// offset of the curve there), both in the path's local coordinates. Only x
// and y are stored in level files, so a loaded vertex lies at z 0.
#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class EditorBezierVertex : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    Vector vertex;
    Vector tangent;

    EditorBezierVertex();
    ~EditorBezierVertex() override;

    // Store the value, then tell the segments that use the vertex.
    void setVertex(float x, float y, float z);
    void setVertex(const Vector& v) { setVertex(v.x, v.y, v.z); }
    void setTangent(float x, float y, float z);
    void setTangent(const Vector& t) { setTangent(t.x, t.y, t.z); }

    // After OqaBase's: "vertex" and "tangent", each a container of "x", "y".
    void addPropertiesTo(PropertyContainer* container) override;
};
