#pragma once
// A skin whose picture is stretched over a lattice of knots: laid out as a
// rectangle, an arc, a ring or along a path, shaped column by column and
// deformed by waves every frame. A frozen copy restores the rest shape.
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/VertexBuffer.h"

class BezierPath;
class SkinPath;
class Quad;
class Texture;

class MeshSkin : public Skin {
public:
    // An (x, y) weight pair of the wave's corners.
    struct Pair {
        float x = 0.0f;
        float y = 0.0f;
    };

    // Row-major: knot (r, c) is element r * _knotsX + c. Row 0 is the top
    // edge (+y), column 0 the start (-x).
    std::vector<Vertex> knots;
    // Null: untextured.
    Texture* texture = nullptr;
    float uFrom = 0.0f, vFrom = 0.0f;
    float uTo = 1.0f, vTo = 1.0f;
    // Size of the undeformed picture.
    float meshWidth = 0.0f, meshHeight = 0.0f;
    // The skin size when the lattice was frozen.
    Size savedSize;
    // Empty until freezeGrid.
    std::vector<Vertex> frozenGrid;
    // Per column: the upper and lower half-height scales, the shift along the
    // length (fractions of it; radians for the ring) and the centre point.
    std::vector<float> scaleA;
    std::vector<float> scaleB;
    std::vector<float> offsets;
    std::vector<Vector> centres;
    int32_t _knotsX = 0;
    int32_t _knotsY = 0;
    int32_t strips = 0;
    int32_t spans = 0;

    MeshSkin();
    ~MeshSkin() override;

    // Inside the undeformed picture rectangle.
    bool isPointOver(float x, float y) const override;
    // Every vertex in the renderable's colour, one triangle strip per row.
    void draw(Renderable* renderable) override;
    Vector getBoundsCorner() const override;
    // Picture coordinates onto the lattice (the input z is not used).
    Vector warpPoint(Vector p) const override;
    // Lattice point to picture coordinates; just outside the picture when
    // no cell holds it.
    Vector unwarpPoint(Vector p) const override;

    // Set-up. New dimensions reallocate (fatal below 2 x 2) and drop the
    // frozen copy; the column arrays are always reset.
    void init(int32_t columns, int32_t rows);
    void setFromQuad(const Quad* quad, bool flipU, bool flipV, bool rotate);
    void setSize(float width, float height);
    void setTextureTiling(bool rotated, float offsetU, float offsetV, float lengthX, float lengthY);
    // The picture set by setFromQuad covers its whole texture along the
    // length (x; y when rotated), so tiling repeats it. A frame of an atlas
    // would repeat its neighbours instead.
    bool tilesAlongLength(bool rotated) const;

    // Column shaping, used by the next layout. Column indices are not checked.
    void setAllColumnScales(float s);
    void clearColumnOffsets();
    void setColumnScale(int32_t c, float a, float b);
    void getColumnScale(int32_t c, float* a, float* b) const;
    void scaleColumn(int32_t c, float a, float b);
    void applySineProfile(float from, float to, float amount);
    void applyBulge(float centre, float width, float amount, float fadeInFrom, float fadeInTo, float fadeOutFrom,
                    float fadeOutTo);
    void applyShift(float centre, float width, float amount, float fadeInFrom, float fadeInTo, float fadeOutFrom,
                    float fadeOutTo);
    // x = 1 puts the whole picture below its centre line.
    void applyBalance(float x);
    void applyTaper(float a, float b);
    void applySineWaveScales(float phase, float amplitude, float frequency, bool mirrored);

    // Layouts: write every knot's position.
    // A negative size takes the mesh size.
    void layoutRectangle(float width, float height);
    void layoutArc(float angle);
    void layoutRing(float inner, float outer);
    // Between two distances, clamped to minimum..maximum, extending the path
    // straight past its ends; relative to column 0's point.
    void layoutAlongPath(const BezierPath& path, float from, float to, float minimum, float maximum);
    void layoutAlongPathFraction(const BezierPath& path);
    void layoutAlongEditorPath(const SkinPath& path);
    // Along the cubic curve with control points (0,0,0), p1, p2, p3.
    void layoutAlongCurve(const Vector& p1, const Vector& p2, const Vector& p3);
    // Column c between two vertices: positions, texture coordinates, colours.
    void setColumn(int32_t c, const Vertex& a, const Vertex& b);
    void setColumnLine(int32_t c, const Vector& p, const Vector& q);
    // Knot (r, c) on the cubic through A(t), Q1 + t (Q2 - Q1), B(t),
    // R1 + t (R2 - R1) at fy(r), t = fx(c).
    void layoutBetweenCurves(const Vector a[4], const Vector b[4], const Vector& q1, const Vector& q2,
                             const Vector& r1, const Vector& r2);

    // Deformations of the placed knots; each grows the skin size.
    void applyWave(float phase, float amplitude, float spanX, float spanY, const Pair& wTL, const Pair& wTR,
                   const Pair& wBL, const Pair& wBR);
    // From the undeformed picture point; bias 1 only pushes outwards.
    void applyRadialWave(int32_t bias, const Pair& centre, float centreZ, float phase, float amplitude,
                         float wavelength, float fadeRadius);
    // The same measured from each knot's own position.
    void applyKnotRadialWave(int32_t bias, const Pair& centre, float centreZ, float phase, float amplitude,
                             float wavelength, float fadeRadius);
    void applyPositionWave(float phase, float amplitudeX, float amplitudeY, float lengthX, float lengthY);
    void applyShear(const Vector& centre, float kx, float ky);

    // The current knots become the rest shape; unfreezeGrid restores it
    // (fatal when nothing was frozen).
    void freezeGrid();
    void unfreezeGrid();
    // Copies the knots into the vertex buffer in strip order.
    void buildStripIndices();
    // The origin at fraction f along the column centres.
    void setOriginOnCentreLine(float f);
    // The origin at the keypad point (0..9) of the picture on the lattice.
    void alignOrigin(int32_t code);

    // Column and row fractions (0 for a single column or row).
    float fx(int32_t c) const;
    float fy(int32_t r) const;
    Vertex& knotAt(int32_t r, int32_t c) { return knots[static_cast<size_t>(r * _knotsX + c)]; }
    const Vertex& knotAt(int32_t r, int32_t c) const { return knots[static_cast<size_t>(r * _knotsX + c)]; }
    Vector knotPosition(int32_t r, int32_t c) const;

private:
    // Knot (r, c) on the line from T(c) to B(c).
    void placeColumn(int32_t c, const Vector& top, const Vector& bottom);
    // T(c) and B(c) across a point P heading at angle; centres[c] = P.
    void placeAcross(int32_t c, const Vector& p, float angle);
    // Every column across the point evaluate(c, &angle) gives, relative to
    // column 0's; then the bounds and the origin.
    template <class Evaluate>
    void layoutColumns(Evaluate evaluate);
    // The smooth hump of applyBulge and applyShift at column c; 0 outside.
    float bump(int32_t c, float centre, float width, float amount, float fadeInFrom, float fadeInTo,
               float fadeOutFrom, float fadeOutTo) const;
    // Base point and size from the column centres and the edge rows.
    void updateBounds();
};
