#pragma once
// Gathers consecutive triangle draws of one state (texture, blend, texture
// environment) into one vertex array, moved into world space on the CPU, and
// sends them as one draw call. A draw of another state, or any change that
// could alter what the gathered triangles look like, flushes first; the
// drawing order is never changed.
#include <cstdint>
#include <vector>

#include "engine/gfx/RenderStateCache.h"
#include "engine/gfx/VertexBuffer.h"

class Matrix;

class DrawBatcher {
public:
    // Draw calls sent go to drawCalls.
    DrawBatcher(RenderStateCache& cache, int32_t& drawCalls);

    // Primitive kinds that can join a batch: triangles, strips and fans.
    static bool canGather(int32_t primitiveKind);
    // Appends the triangles of vertices[0 .. count - 1] taken as the kind,
    // each moved by world (null: kept as they are); flushes first when the
    // state differs from the gathered one.
    void add(const DrawState& state, const Vertex* vertices, int32_t count, int32_t primitiveKind,
             const Matrix* world);
    // Sends the gathered triangles, if any, under the identity model-view.
    void flush();
    // Forgets the gathered triangles without drawing them (the context is gone).
    void discard() { gathered.clear(); }
    bool isEmpty() const { return gathered.empty(); }

private:
    void append(const Vertex& v, const Matrix* world);

    RenderStateCache& cache;
    int32_t& drawCalls;
    DrawState state;
    std::vector<Vertex> gathered;
};
