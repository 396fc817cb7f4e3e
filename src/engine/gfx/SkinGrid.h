#pragma once
// A picture split over several textures, drawn as one skin: a grid of cell
// quads laid edge to edge, all in one vertex buffer, one draw per cell.
#include <cstdint>
#include <vector>

#include "engine/gfx/Skin.h"

class Quad;

class SkinGrid : public Skin {
public:
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t cellCount = 0;
    // Row by row: cell (column c, row r) at r * columns + c. The array is the
    // grid's; the quads belong to the textures that made them.
    std::vector<Quad*> cells;

    SkinGrid() = default;
    ~SkinGrid() override = default;

    // New cells are null; the vertex buffer gets 4 vertices per cell and
    // loses its contents.
    void setDimensions(int32_t newColumns, int32_t newRows);
    void setCell(int32_t column, int32_t row, Quad* quad);
    // Size from the first row's widths and the first column's heights, then
    // the cells' vertices row by row from the top left. Every cell must be set.
    void build();

    // The renderable's colour into every vertex, then one triangle strip per
    // cell with the cell's texture.
    void draw(Renderable* renderable) override;
};
