#pragma once
// Interleaved vertices in client memory (GL_T2F_C4UB_V3F), drawn with
// glInterleavedArrays and glDrawArrays. The owners write the vertices in place.
#include <cstdint>

#include "engine/core/object/OqaBase.h"

class Texture;

// One vertex, 24 bytes, the layout OpenGL calls GL_T2F_C4UB_V3F.
struct Vertex {
    float u, v;
    // Bytes red, green, blue, alpha: 0xAABBGGRR read as a little-endian word.
    uint32_t color;
    float x, y, z;
};
static_assert(sizeof(Vertex) == 24, "GL_T2F_C4UB_V3F vertex must be 24 bytes");

class VertexBuffer : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    enum PrimitiveKind {
        PRIM_POINTS = 0,
        PRIM_LINES = 1,
        PRIM_LINE_STRIP = 2,
        PRIM_TRIANGLES = 3,
        PRIM_TRIANGLE_STRIP = 4,
        PRIM_TRIANGLE_FAN = 5,
    };

    // Owned; null while vertexCount is 0 or less.
    Vertex* data = nullptr;
    int32_t vertexCount = 0;

    // The array is allocated but not initialised.
    explicit VertexBuffer(int32_t count = 0);
    ~VertexBuffer() override;
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // A new uninitialised array when the count changes; free when it does not.
    void resize(int32_t count);
    // Counts one rewrite of the contents in the frame statistics.
    void markWritten();
    // Writes the colour into every vertex and counts one rewrite.
    void setColor(uint32_t color);
    // Draws vertices startAt .. startAt + length - 1 (length -1: up to the
    // end) as the given primitive kind, textured when texture is not null.
    // A kind outside 0..5 is a fatal error.
    void draw(Texture* texture, int32_t primitiveKind, int32_t startAt = 0, int32_t length = -1);
};
