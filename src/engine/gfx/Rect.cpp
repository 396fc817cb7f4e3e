/*
 * Clamps points to a rectangle and draws rectangles and lines at once: the draw methods list
 * corners with colours, and drawCorners turns them into a temporary vertex buffer and submits it
 * as the wanted primitive kind.
 */
#include "engine/gfx/Rect.h"

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/VertexBuffer.h"

namespace {

struct Corner {
    float x, y;
    uint32_t color;
};

// A temporary buffer of the corners at z 0, drawn untextured with the
// identity world transform.
template <int N>
void drawCorners(const Corner (&corners)[N], int primitiveKind) {
    VertexBuffer buffer(N);
    for (int i = 0; i < N; ++i) buffer.data[i] = Vertex{0.0f, 0.0f, corners[i].color, corners[i].x, corners[i].y, 0.0f};
    buffer.markWritten();
    // Corners are already in world units, so a transform left over from an earlier object would
    // move them.
    if (OQA->pGraphics) OQA->pGraphics->resetWorldTransform();
    buffer.draw(nullptr, primitiveKind, 0, -1);
}

}  // namespace

void Rect::clampPoint(float* pX, float* pY) const {
    if (left > *pX) {
        *pX = left;
    }
    if (*pX > right) {
        *pX = right;
    }
    if (bottom > *pY) {
        *pY = bottom;
    }
    if (*pY > top) {
        *pY = top;
    }
}

void Rect::drawFilled(uint32_t color) const {
    const Corner corners[] = {{left, top, color}, {right, top, color}, {left, bottom, color}, {right, bottom, color}};
    drawCorners(corners, VertexBuffer::PRIM_TRIANGLE_STRIP);
}

void Rect::drawOutline(uint32_t color) const {
    // A line strip does not close itself, so the first corner is repeated as the fifth.
    const Corner corners[] = {
        {left, top, color}, {right, top, color}, {right, bottom, color}, {left, bottom, color}, {left, top, color}};
    drawCorners(corners, VertexBuffer::PRIM_LINE_STRIP);
}

void Rect::drawLine(uint32_t startColor, uint32_t endColor) const {
    // 0 is also packed transparent black, so a line cannot be made to fade to exactly that value.
    if (endColor == 0) endColor = startColor;
    const Corner corners[] = {{left, top, startColor}, {right, bottom, endColor}};
    drawCorners(corners, VertexBuffer::PRIM_LINE_STRIP);
}
