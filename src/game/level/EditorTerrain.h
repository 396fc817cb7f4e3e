#pragma once
// The ground of a scenery level: a band between an upper edge (row 0) and a
// lower edge (row 1) sampled at equally spaced columns, in the terrain's
// local coordinates. Ships crash into it, collectibles and rocks bounce off it.
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/gfx/VertexBuffer.h"
#include "game/level/A99Object.h"

class EditorTerrain : public A99Object {
    OQA_DECLARE_CLASS();

public:
    bool bUseForCollisions = true;
    // Columns n: the length of every array below.
    int32_t segments = 0;
    // Owned arrays of n entries (NULL without columns); index 0 the upper
    // edge, 1 the lower edge. Lower normals point upwards like the upper ones.
    float* heights[2] = {nullptr, nullptr};
    Vector* normals[2] = {nullptr, nullptr};
    float* headings[2] = {nullptr, nullptr};
    int32_t segmentWidth = 0;
    // segmentWidth × (n − 1): column 0 at −totalWidth / 2.
    float totalWidth = 0.0f;
    float totalHeight = 0.0f;
    // First and last column of the current edit per row; 999999, -1: none.
    int32_t editRange[2][2] = {{0, 0}, {0, 0}};

    // editorSkin "editor_icons:4"; keeps the inverse transform.
    EditorTerrain();
    ~EditorTerrain() override;

    // (column × segmentWidth − totalWidth / 2, heights[row][column], 0); the
    // column is clamped into the terrain.
    Vector getVertex(int32_t row, int32_t column) const;
    Vector getVertexWorld(int32_t row, int32_t column);
    // The column under a world point.
    int32_t getSegmentIndexAt(const Vector& worldPoint);
    int32_t getColumnAtLocalX(float x) const;
    // Strictly inside the band; while editing also within 16 units of the origin.
    bool isPointOver(const Vector& worldPoint) override;
    // Inside the band and moving into the nearer edge: the velocity is
    // reflected off that edge and true returned.
    bool getHeightAt(Vector* velocity, const Vector& worldPoint);
    // Sets a column's edges (−9999 keeps one), keeping the lower edge at or
    // below the upper; returns the highest top and the lowest bottom.
    void setHeights(int32_t column, float top, float bottom, float* highestTop = nullptr,
                    float* lowestBottom = nullptr);
    void updateColumn(int32_t column);

    // Handlers of the records in EditorTerrainRPCs.h.
    void local_construct(ReceivedPacket* from);
    void local_resizeTerrain(int32_t columns, int32_t width);

    // Columns, all six arrays, numbers only, an invertible transform.
    std::wstring checkLoaded() override;
    // A read transform without inverse is kept for checkLoaded to refuse
    // instead of stopping the program.
    void netSerialize(Packet& packet) override;
    // While editing: the outline (upper edge white, lower grey) and, when
    // inspected, a marker on every vertex, red within its edge's edit range.
    void render() override;
    // While editing: A, Z and D drag strokes, Shift+D and focus clear the
    // edit ranges, S (repeating while held) smooths them, Ctrl+S everything.
    bool handleEvent(Event* event) override;
    // The outline as drawn: the upper edge left to right, then the lower
    // edge back, in local coordinates.
    std::vector<Vertex> outlineVertices() const;
    // The column lies in the row's edit range.
    bool inEditRange(int row, int32_t column) const;
    // Every inner column takes the average of its neighbours (the left one
    // already smoothed) within the edit ranges; then the ranges widen by one.
    void smoothEditRanges();
    // The drag stroke between two local pointer positions.
    void dragStroke(const Vector& from, const Vector& to, bool bUpper, bool bLower, bool bWiden);
    // While editing the home list is the level's terrain list.
    void netPostReplicate() override;
    void addPropertiesTo(PropertyContainer* container) override;

private:
    // The transform read from a level file has no inverse.
    bool bSingularTransform = false;

    void freeArrays();
    // Both edit ranges to none, or to all.
    void clearEditRanges();
    void widenEditRanges();
    // The band at a local x: false outside it, else the column, top and bottom.
    bool bandAt(float x, int32_t* column, float* top, float* bottom) const;
};
