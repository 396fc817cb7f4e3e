#pragma once
// The level editor's path: a chain of cubic segments through a list of
// vertices, each with a tangent. Evaluated by distance or fraction along its
// curve in three styles, copied into an engine BezierPath for in-game
// objects, and while editing grown, closed, levelled and shaped with keys.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/gfx/VertexBuffer.h"
#include "game/level/A99Object.h"
#include "game/paths/SkinPath.h"

class BezierPath;
class EditorBezierPath;
class EditorBezierSegment;
class EditorBezierVertex;

// The vertex or segment list of a path: a member of the path, not a child,
// that knows its path (the level reader asks whom a vertex belongs to).
class EditorBezierPartList : public OqaBase {
public:
    EditorBezierPath* const owner;
    explicit EditorBezierPartList(EditorBezierPath* path) : owner(path) {}
};

class EditorBezierPath : public A99Object, public SkinPath {
    OQA_DECLARE_CLASS();

public:
    enum Style { STYLE_CURVE = 0, STYLE_LINEAR = 1, STYLE_MIXED = 2 };
    // Most vertices a level file may give a path.
    static constexpr int32_t MAX_LOADED_VERTICES = 1024;
    // Curve samples drawn per segment.
    static constexpr int32_t SAMPLES_PER_SEGMENT = 32;

    // Sum of the live segments' lengths (onEdited).
    float totalLength = 0.0f;
    bool bLooping = false;
    int32_t style = STYLE_CURVE;
    // Children: EditorBezierVertex, then EditorBezierSegment, in path order.
    // Declared in this order so that the segments go first.
    EditorBezierPartList vertices{this};
    EditorBezierPartList segments{this};

    // editorSkin "editor_icons:5"; keeps the inverse transform.
    EditorBezierPath();
    ~EditorBezierPath() override;

    // Point (local) and direction at a distance along the curve; the flags
    // extend an open path straight past its ends. Fatal without a segment.
    // A loop of length 0 gives its start.
    Vector evaluate(float distance, float* angle, bool bExtendBefore, bool bExtendAfter) const;
    // On the chords, with the chord directions.
    Vector evaluateLinear(float distance, float* angle, bool bExtendBefore, bool bExtendAfter) const;
    // On the chords, with the curve's directions.
    Vector evaluateMixed(float distance, float* angle, bool bExtendBefore, bool bExtendAfter) const;
    // By style; another style is fatal.
    Vector evaluateStyle(float distance, float* angle, bool bExtendBefore, bool bExtendAfter) const;
    // The same at fraction x totalLength.
    Vector evaluateFraction(float fraction, float* angle, bool bExtendBefore, bool bExtendAfter) const override;
    float skinPathLength() const override { return totalLength; }
    Vector evaluateLinearFraction(float fraction, float* angle, bool bExtendBefore, bool bExtendAfter) const;
    Vector evaluateMixedFraction(float fraction, float* angle, bool bExtendBefore, bool bExtendAfter) const;
    Vector evaluateStyleFraction(float fraction, float* angle, bool bExtendBefore, bool bExtendAfter) const;
    // The segment holding a distance (wrapped on a loop, a negative distance
    // staying negative; clamped otherwise). With a fraction pointer: the
    // local fraction there, stored and returned; without: the distance used.
    EditorBezierSegment* findSegment(float distance, float* fraction, float* value = nullptr) const;

    // Appends one knot per live vertex to the target, in local coordinates
    // or converted into the running game's play field (control offsets
    // unconverted); a looping path closes the target. The plain path
    // ignores the spawn index.
    virtual void buildBezierPath(int32_t& spawnIndex, BezierPath& target, bool bLocal);

    // Appends a vertex at a local point, joined by a new segment with
    // third-of-chord tangents; returns it.
    EditorBezierVertex* addVertex(const Vector& point);
    // A segment from the last vertex to the first; not on a closed path or
    // below 2 vertices.
    void closeLoop();
    // The last vertex and its segments go; not below 3 vertices.
    void removeLastVertex();
    // y = 0 for every vertex, quarter-chord tangents along x.
    void levelVertices();
    // The vertex (or tangent handle) nearest to the pointer moves there.
    void moveNearestVertex();
    void moveNearestTangent();
    // The first live vertex nearest to the local point (handle points for
    // the second); NULL when none is nearer than 9.998e7 squared units.
    EditorBezierVertex* findNearestVertex(const Vector& point, float* squaredDistance = nullptr) const;
    EditorBezierVertex* findNearestTangentHandle(const Vector& point, float* squaredDistance = nullptr) const;

    // Live children of the lists, in order.
    std::vector<EditorBezierVertex*> liveVertices() const;
    int32_t segmentCount() const { return static_cast<int32_t>(segments.getChildCount()); }
    EditorBezierVertex* vertexAt(int32_t index) const;

    // The dashed curve: 32 world points per segment in `color`, drawn pairwise.
    std::vector<Vertex> curveSamples(uint32_t color);
    // The point of a sample polyline nearest to p: the chord index and the
    // fraction along it.
    static void nearestOnSamples(const std::vector<Vertex>& samples, const Vector& p, int32_t* index,
                                 float* fraction);

    // EditorObject's, then (while editing or with debug bit 256) vertex
    // symbols, tangent lines, the dashed curve and, when inspected, the
    // point nearest to the pointer with its fraction and distance.
    void render() override;
    // The path's keys while editing: A, C, D, L; M and N while moving.
    bool handleEvent(Event* event) override;
    // While editing the home list is the level's path list.
    void netPostReplicate() override;
    // The bounds radius from the vertices when there is no skin.
    void netPostReplicateLate() override;
    // After EditorObject's: "bLooping", "totalLength", "style", "vertices",
    // "segments".
    void addPropertiesTo(PropertyContainer* container) override;
    // EditorObject's, then totalLength from the live segments.
    void onEdited() override;

    // After a level file was read: the lists hold what they should (vertices
    // and segments of this path, at most 1,024 vertices, finite numbers), the
    // segments measured and owned, totalLength recomputed. A level to be
    // played also needs a segment. Why not, or an empty text.
    virtual std::wstring restoreLoaded(bool bForPlay);
    // The path owning a vertex or segment list, or NULL.
    static EditorBezierPath* ownerOfList(const BasicLink* list);

protected:
    // The pointer's world position in the path's context; false without one.
    bool pointerInWorld(Vector* world) const;
    // Event 8 from the path.
    void sendEdited();
    // A new segment between two vertices, measured and appended.
    void appendSegment(EditorBezierVertex* start, EditorBezierVertex* end);
    // Knot and control offset in the play field for a local point and tangent.
    void toPlayField(const Vector& point, const Vector& tangent, Vector* knot, Vector* control);

private:
    Vector evaluateWith(int kind, float distance, float* angle, bool bExtendBefore, bool bExtendAfter) const;
};
