/*
 * Builds a flat textured grid whose width changes evenly from one end to the other. setSourceSkin
 * stores the texture data and fills v and colour in the grid; setShape then sets the positions and
 * u and copies the grid into the vertex buffer. Call them in that order, and call setShape again
 * after a change of source, since only it carries the grid into the buffer.
 */
#include "game/effects/TaperMesh.h"

#include <algorithm>

#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"
#include "game/effects/EffectSkinSource.h"
#include "platform/Color.h"

TaperMesh::TaperMesh(int columns, int rows) : numColumns(std::max(0, columns)), numRows(std::max(0, rows)) {
    // Each row band takes two vertices per column line: 4 columns and 2 rows need 20 vertices from
    // 15 grid points.
    vertexBuffer.resize(numRows * 2 * (numColumns + 1));
    gridVertices.assign(static_cast<size_t>((numColumns + 1) * (numRows + 1)), Vertex{0.0f, 0.0f, WHITE, 0.0f, 0.0f, 0.0f});
    for (int i = 0; i < vertexBuffer.vertexCount; ++i) vertexBuffer.data[i] = gridVertices[0];
}

void TaperMesh::setSourceSkin(const Quad& source) {
    pTexture = source.pTexture;
    texelRect = source.texelRect;
    uv = effectSkinSourceUV(source);
    for (int r = 0; r <= numRows; ++r) {
        const float v = numRows > 0 ? uv.vTop + (uv.vBottom - uv.vTop) * static_cast<float>(r) / static_cast<float>(numRows)
                                    : uv.vTop;
        for (int k = 0; k <= numColumns; ++k) {
            gridAt(r, k).v = v;
            gridAt(r, k).color = WHITE;
        }
    }
}

void TaperMesh::setShape(float length, float widthStart, float widthEnd) {
    const float L = length;
    size.width = L;
    size.height = std::max(widthStart, widthEnd);
    const float texelHeight = static_cast<float>((texelRect.bottom - texelRect.top) / Texture::getTexelsPerUnit());
    const float textureWidth = pTexture ? static_cast<float>(pTexture->width) : 0.0f;
    const float C = static_cast<float>(numColumns), R = static_cast<float>(numRows);

    // Columns from +x (widthEnd) to -x (widthStart).
    float u = 0.0f, previousWidth = 0.0f;
    // With length 100, 4 columns, widthEnd 10 and widthStart 30, column 1 lies at x = 25 and is 15
    // wide.
    for (int k = 0; k <= numColumns; ++k) {
        const float t = numColumns > 0 ? static_cast<float>(k) / C : 0.0f;
        const float x = L * 0.5f - L * t;
        const float w = widthEnd + (widthStart - widthEnd) * t;
        // Keeping the aspect takes priority over tiling. Each step in u shrinks as the previous
        // column widens, so where that column is twice the source's height u advances half as
        // fast.
        if (bKeepAspect) {
            if (k == 0) {
                u = textureWidth != 0.0f ? (L * 0.5f - tileOffset.x) / textureWidth : 0.0f;
            } else if (previousWidth != 0.0f && textureWidth != 0.0f) {
                // A column of no width has no proportion to keep: the next one steps by 0.
                u -= (L / C / textureWidth) * texelHeight / previousWidth;
            }
        } else if (bTiled) {
            u = textureWidth != 0.0f ? (x - tileOffset.x) / textureWidth : 0.0f;
        } else {
            u = uv.uRight + (uv.uLeft - uv.uRight) * t;
        }
        previousWidth = w;
        for (int r = 0; r <= numRows; ++r) {
            Vertex& g = gridAt(r, k);
            g.x = x;
            // Rows run from +w/2 down to -w/2; the check avoids dividing by 0 rows.
            g.y = numRows > 0 ? w * 0.5f - w * static_cast<float>(r) / R : w * 0.5f;
            g.z = 0.0f;
            g.u = u;
        }
    }

    // Band r: rows r and r + 1, column by column.
    Vertex* out = vertexBuffer.data;
    // This order must match draw, which finds band r at r * 2 * (numColumns + 1).
    for (int r = 0; r < numRows; ++r)
        for (int k = 0; k <= numColumns; ++k) {
            *out++ = gridAt(r, k);
            *out++ = gridAt(r + 1, k);
        }
    vertexBuffer.markWritten();
}

void TaperMesh::draw(Renderable* renderable) {
    vertexBuffer.setColor(renderable->color);
    const int band = 2 * (numColumns + 1);
    // One call per band, as a single strip would join the end of one row to the start of the next.
    for (int r = 0; r < numRows; ++r) vertexBuffer.draw(pTexture, VertexBuffer::PRIM_TRIANGLE_STRIP, r * band, band);
}
