/*
 * Strips, fans and plain lists are unrolled into one flat list of triangle corners, so a mix of
 * them can leave in a single draw call. add sends what is pending when the state changes, then
 * append copies or moves each corner; flush applies the one remembered state and empties the list.
 * The state cache and the call counter are held by reference and must outlive the batcher.
 */
#include "engine/gfx/DrawBatcher.h"

#include <GL/gl.h>

#include "engine/gfx/GLCheck.h"
#include "engine/gfx/Matrix.h"

namespace {

const Matrix IDENTITY;

}  // namespace

DrawBatcher::DrawBatcher(RenderStateCache& cache_, int32_t& drawCalls_) : cache(cache_), drawCalls(drawCalls_) {}

bool DrawBatcher::canGather(int32_t primitiveKind) {
    return primitiveKind == VertexBuffer::PRIM_TRIANGLES || primitiveKind == VertexBuffer::PRIM_TRIANGLE_STRIP ||
           primitiveKind == VertexBuffer::PRIM_TRIANGLE_FAN;
}

void DrawBatcher::append(const Vertex& v, const Matrix* world) {
    if (!world) {
        gathered.push_back(v);
        return;
    }
    // The same sums, in the same order, as transformPoint.
    const float* m = world->m;
    // Copying the whole vertex first carries over its other fields; the sums replace the position
    // alone.
    Vertex out = v;
    out.x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
    out.y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
    out.z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
    gathered.push_back(out);
}

void DrawBatcher::add(const DrawState& drawState, const Vertex* v, int32_t count, int32_t kind,
                      const Matrix* world) {
    if (count < 3) return;
    // Flush before the assignment below: it applies the member state, which must still be that of
    // the gathered triangles.
    if (!gathered.empty() && !(drawState == state)) flush();
    state = drawState;
    switch (kind) {
        case VertexBuffer::PRIM_TRIANGLES:
            // Left-over vertices are dropped: a count of 7 gives two triangles.
            for (int32_t i = 0; i + 2 < count; i += 3)
                for (int32_t k = 0; k < 3; ++k) append(v[i + k], world);
            break;
        case VertexBuffer::PRIM_TRIANGLE_STRIP:
            // Every other triangle swaps its first two corners, as OpenGL
            // orders a strip, so each keeps its winding.
            for (int32_t i = 0; i + 2 < count; ++i) {
                // Vertices 0 1 2 3 become 0 1 2 and 2 1 3.
                const bool bOdd = (i & 1) != 0;
                append(v[bOdd ? i + 1 : i], world);
                append(v[bOdd ? i : i + 1], world);
                append(v[i + 2], world);
            }
            break;
        case VertexBuffer::PRIM_TRIANGLE_FAN:
            // Five vertices give 0 1 2, 0 2 3 and 0 3 4.
            for (int32_t i = 1; i + 1 < count; ++i) {
                append(v[0], world);
                append(v[i], world);
                append(v[i + 1], world);
            }
            break;
        default:
            break;
    }
}

void DrawBatcher::flush() {
    if (gathered.empty()) return;
    cache.apply(state);
    // The corners are already in world space; another model-view would move them twice.
    cache.loadModelView(IDENTITY.m);
    cache.setVertexArray(gathered.data());
    OQA_GL(glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(gathered.size())));
    ++drawCalls;
    gathered.clear();
}
