#include "engine/gfx/VertexBuffer.h"

#include <new>
#include <vector>

#include "engine/core/DebugFlags.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Texture.h"

OQA_IMPLEMENT_CLASS(VertexBuffer, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(VertexBuffer))

namespace {

constexpr uint32_t WHITE_OVERLAY_COLOR = 0x40FFFFFFu;

}  // namespace

VertexBuffer::VertexBuffer(int32_t count) { resize(count); }

VertexBuffer::~VertexBuffer() { delete[] data; }

void VertexBuffer::resize(int32_t count) {
    if (count == vertexCount) return;
    delete[] data;
    data = nullptr;
    vertexCount = count;
    if (count > 0) {
        data = new (std::nothrow) Vertex[static_cast<size_t>(count)];
        OQA_ASSERT(data != nullptr);
    }
}

void VertexBuffer::markWritten() { ++OQA->vbufferWrites; }

void VertexBuffer::setColor(uint32_t color) {
    for (int32_t i = 0; i < vertexCount; ++i) data[i].color = color;
    markWritten();
}

void VertexBuffer::draw(Texture* texture, int32_t primitiveKind, int32_t startAt, int32_t length) {
    // Nothing to draw, nothing counted.
    if (vertexCount < 1) return;

    // The OpenGL mode, checked before any state changes.
    if (primitiveKind < 0 || primitiveKind > PRIM_TRIANGLE_FAN) OQA_FATAL(L"Unknown primitive type %d", primitiveKind);

    // How many vertices.
    if (length < 0) length = vertexCount - startAt;
    OQA->vertices += length;

    // Without a graphics service there is no context to draw into.
    OqaGraphics* graphics = OQA->pGraphics;
    if (!graphics) return;
    if (texture) texture->prepareForDraw();
    graphics->drawVertices(texture, data + startAt, length, primitiveKind);
    if (!texture) return;

    // Debug overlays of textured geometry.
    if (OQA->debugLevel & DEBUG_WHITE_OVERLAY) {
        // Every vertex gets its own colour back; the overlay is not counted
        // as a write.
        std::vector<uint32_t> savedColors(static_cast<size_t>(vertexCount));
        for (int32_t i = 0; i < vertexCount; ++i) savedColors[static_cast<size_t>(i)] = data[i].color;
        setColor(WHITE_OVERLAY_COLOR);
        draw(nullptr, primitiveKind, startAt, length);
        for (int32_t i = 0; i < vertexCount; ++i) data[i].color = savedColors[static_cast<size_t>(i)];
        --OQA->vbufferWrites;
    }
    if (OQA->debugLevel & DEBUG_OUTLINE) draw(nullptr, PRIM_LINE_STRIP, startAt, length);
}
