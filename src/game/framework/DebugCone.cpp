/*
 * Computes the three corners in world coordinates on the CPU, then draws them as a single triangle
 * coloured per vertex.
 */
#include "game/framework/DebugCone.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/VertexBuffer.h"

namespace {
constexpr uint32_t DEBUG_CONE_APEX_COLOUR = 0x20ffff00u;
constexpr uint32_t DEBUG_CONE_FAR_COLOUR = 0x40ffffffu;
}  // namespace

void drawDebugCone(const Vector& apex, float direction, float aperture, float length) {
    OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!graphics || !graphics->glContext) return;
    VertexBuffer buffer(3);
    // Laid out along the x axis first, then turned by direction: aperture PI/2 and length 10 put
    // the far corners at (7.07, 7.07) and (7.07, -7.07).
    const float corners[3][2] = {{0.0f, 0.0f},
                                 {length * std::cos(aperture / 2.0f), length * std::sin(aperture / 2.0f)},
                                 {length * std::cos(-aperture / 2.0f), length * std::sin(-aperture / 2.0f)}};
    const float c = std::cos(direction), s = std::sin(direction);
    for (int i = 0; i < 3; ++i) {
        Vertex& v = buffer.data[i];
        v.u = v.v = 0.0f;
        v.color = i == 0 ? DEBUG_CONE_APEX_COLOUR : DEBUG_CONE_FAR_COLOUR;
        v.x = apex.x + corners[i][0] * c - corners[i][1] * s;
        v.y = apex.y + corners[i][0] * s + corners[i][1] * c;
        v.z = apex.z;
    }
    buffer.markWritten();
    // The corners are already in world units, so a transform left by earlier drawing would move
    // them a second time.
    graphics->resetWorldTransform();
    buffer.draw(nullptr, VertexBuffer::PRIM_TRIANGLES);
}
