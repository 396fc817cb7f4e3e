/*
 * Lays the cell quads of a split picture edge to edge in one vertex buffer, then draws each with
 * its own texture. The grid needs its dimensions first, then its quads, then build, before it can
 * be drawn. Cell i holds vertices i * 4 to i * 4 + 3, and build and draw both rely on that.
 */
#include "engine/gfx/SkinGrid.h"

#include "engine/gfx/Quad.h"
#include "engine/gfx/Renderable.h"
#include "platform/Color.h"

namespace {

void setGridVertex(Vertex& v, float x, float y, float u, float tv) {
    v.u = u;
    v.v = tv;
    v.color = WHITE;
    v.x = x;
    v.y = y;
    v.z = 0.0f;
}
}  // namespace

void SkinGrid::setDimensions(int32_t newColumns, int32_t newRows) {
    columns = newColumns;
    rows = newRows;
    cellCount = columns * rows;
    // Pointers already stored keep their index, not their cell: index 3 is column 0, row 1 with 3
    // columns, but column 1, row 1 with 2.
    cells.resize(cellCount > 0 ? static_cast<size_t>(cellCount) : 0u, nullptr);
    vertexBuffer.resize(cellCount * 4);
}

void SkinGrid::setCell(int32_t column, int32_t row, Quad* quad) {
    cells[static_cast<size_t>(row * columns + column)] = quad;
}

void SkinGrid::build() {
    // The whole size: the first row's widths, the first column's heights.
    // Later rows and columns are not compared with them.
    float totalW = 0.0f;
    for (int32_t c = 0; c < columns; ++c) totalW += cells[static_cast<size_t>(c)]->size.width;
    float totalH = 0.0f;
    for (int32_t r = 0; r < rows; ++r) totalH += cells[static_cast<size_t>(r * columns)]->size.height;
    size.width = totalW;
    size.height = totalH;

    // Row by row from the top left, centred on (0, 0); each row steps down
    // by the height of its last cell.
    float y = totalH * 0.5f;
    for (int32_t r = 0; r < rows; ++r) {
        // Widths 256 and 44 give -150 here, so the second cell spans 106 to 150.
        float x = -totalW * 0.5f;
        float rowH = 0.0f;
        for (int32_t c = 0; c < columns; ++c) {
            const int32_t i = r * columns + c;
            const Quad* cell = cells[static_cast<size_t>(i)];
            const float w = cell->size.width;
            const float h = cell->size.height;
            const UVRect& t = cell->uv;
            Vertex* v = vertexBuffer.data + i * 4;
            // Strip order: the triangles 0 1 2 and 1 2 3 share a diagonal.
            setGridVertex(v[0], x, y, t.uLeft, t.vTop);
            setGridVertex(v[1], x + w, y, t.uRight, t.vTop);
            setGridVertex(v[2], x, y - h, t.uLeft, t.vBottom);
            setGridVertex(v[3], x + w, y - h, t.uRight, t.vBottom);
            x += w;
            rowH = h;
        }
        y -= rowH;
    }
    vertexBuffer.markWritten();
}

void SkinGrid::draw(Renderable* renderable) {
    // Replaces the white that build wrote.
    vertexBuffer.setColor(renderable->color);
    for (int32_t i = 0; i < cellCount; ++i) {
        // The texture is read from the quad at each draw, so the quads must outlive build.
        vertexBuffer.draw(cells[static_cast<size_t>(i)]->pTexture, VertexBuffer::PRIM_TRIANGLE_STRIP, i * 4, 4);
    }
}
