#pragma once
// A grid strip along x whose width changes linearly from one end to the other
// (tapered beams), drawn as one triangle strip per band of rows; the texture
// may keep its proportions as the width changes.
#include <vector>

#include "engine/gfx/Quad.h"

class TaperMesh : public Quad {
public:
    // The texture's u advances inversely to the local width.
    bool bKeepAspect = false;
    // (numColumns + 1) × (numRows + 1) vertices, row by row.
    std::vector<Vertex> gridVertices;
    int numColumns = 0;
    int numRows = 0;

    TaperMesh(int columns, int rows);
    ~TaperMesh() override = default;

    // Every vertex in the renderable's colour, then each band as its own strip.
    void draw(Renderable* renderable) override;

    void setSourceSkin(const Quad& source);
    // Length along x; widthStart at -x, widthEnd at +x.
    void setShape(float length, float widthStart, float widthEnd);

    Vertex& gridAt(int row, int column) { return gridVertices[static_cast<size_t>(row * (numColumns + 1) + column)]; }
};
