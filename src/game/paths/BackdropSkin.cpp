/*
 * Draws a vertical colour gradient as one untextured triangle strip, placed once and recoloured at
 * each draw.
 */
#include "game/paths/BackdropSkin.h"

#include <utility>

#include "engine/gfx/Renderable.h"

BackdropSkin::BackdropSkin(float width, float height, std::vector<Stop> stops_) : stops(std::move(stops_)) {
    size.width = width;
    size.height = height;

    // Two vertices per stop, left then right, top down: one triangle strip.
    vertexBuffer.resize(static_cast<int32_t>(stops.size() * 2));
    Vertex* v = vertexBuffer.data;
    for (size_t i = 0; i < stops.size(); ++i) {
        // With height 200, a stop at 0.25 lies at 100 - 50 = 50.
        const float y = height * 0.5f - height * stops[i].fromTop;
        v[2 * i] = Vertex{0.0f, 0.0f, stops[i].colour, -width * 0.5f, y, 0.0f};
        v[2 * i + 1] = Vertex{0.0f, 0.0f, stops[i].colour, width * 0.5f, y, 0.0f};
    }
    vertexBuffer.markWritten();
}

uint32_t BackdropSkin::tinted(uint32_t colour, uint32_t tint) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t a = colour >> shift & 0xFFu;
        const uint32_t b = tint >> shift & 0xFFu;
        // Rounds down: 128 tinted by 128 gives 16384 / 255 = 64.
        result |= (a * b / 255u) << shift;
    }
    return result;
}

void BackdropSkin::draw(Renderable* renderable) {
    // One stop gives two vertices, too few for a triangle.
    if (stops.size() < 2) return;
    // Untextured, so the tint goes into the vertices themselves.
    Vertex* v = vertexBuffer.data;
    for (size_t i = 0; i < stops.size(); ++i) {
        // Starts from the stop's own colour, so tints do not pile up over repeated draws.
        const uint32_t colour = tinted(stops[i].colour, renderable->color);
        v[2 * i].color = colour;
        v[2 * i + 1].color = colour;
    }
    vertexBuffer.markWritten();
    vertexBuffer.draw(nullptr, VertexBuffer::PRIM_TRIANGLE_STRIP, 0, -1);
}
