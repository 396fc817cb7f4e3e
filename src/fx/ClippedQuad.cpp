#include "fx/ClippedQuad.h"

namespace {

// cut / extent limited to 0..1; 0 for an empty extent.
float cutFraction(float cut, float extent) {
    if (extent == 0.0f) return 0.0f;
    float f = cut / extent;
    if (f < 0.0f) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
    return f;
}

// Position and texture coordinate of a moved toward b by the fraction, along x and u or y and v.
void moveAlongX(Vertex& out, const Vertex& a, const Vertex& b, float f) {
    out.x = a.x + (b.x - a.x) * f;
    out.u = a.u + (b.u - a.u) * f;
}

void moveAlongY(Vertex& out, const Vertex& a, const Vertex& b, float f) {
    out.y = a.y + (b.y - a.y) * f;
    out.v = a.v + (b.v - a.v) * f;
}

}  // namespace

void ClippedQuad::setSource(Quad* source) {
    pSource = source;
    if (!source) return;
    pTexture = source->pTexture;
    uv = source->uv;
    Quad::updateSizeFromTexture();
    // A picture without a texture (a stub) still has its size.
    if (!pTexture) setSize(source->size.width, source->size.height);
    Skin::setOriginAlignment(6);
}

void ClippedQuad::clipHorizontal(float leftCut, float rightCut) {
    if (!pSource || pSource->vertexBuffer.vertexCount < 4) return;
    const Vertex* s = pSource->vertexBuffer.data;
    Vertex* v = vertexBuffer.data;
    const float f = cutFraction(leftCut, pSource->size.width);
    const float g = cutFraction(rightCut, pSource->size.width);
    // Left-top, right-top, left-bottom, right-bottom.
    moveAlongX(v[0], s[0], s[1], f);
    moveAlongX(v[2], s[2], s[3], f);
    moveAlongX(v[1], s[1], s[0], g);
    moveAlongX(v[3], s[3], s[2], g);
    vertexBuffer.markWritten();
}

void ClippedQuad::clipVertical(float topCut, float bottomCut) {
    if (!pSource || pSource->vertexBuffer.vertexCount < 4) return;
    const Vertex* s = pSource->vertexBuffer.data;
    Vertex* v = vertexBuffer.data;
    const float f = cutFraction(topCut, pSource->size.height);
    const float g = cutFraction(bottomCut, pSource->size.height);
    moveAlongY(v[0], s[0], s[2], f);
    moveAlongY(v[1], s[1], s[3], f);
    moveAlongY(v[2], s[2], s[0], g);
    moveAlongY(v[3], s[3], s[1], g);
    vertexBuffer.markWritten();
}
