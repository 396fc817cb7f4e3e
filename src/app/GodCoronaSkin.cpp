/*
 * Builds and deforms a triangle fan that shows one picture frame as a rippling glow. setTexture
 * fixes the texture coordinates and measures each shard's reach, animate turns those reaches into
 * tip positions for a phase, and draw colours and submits the same buffer. Until setTexture has
 * run, the reaches are zero and animate folds the tips onto the centre.
 */
#include "app/GodCoronaSkin.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"
#include "platform/Color.h"

GodCoronaSkin::GodCoronaSkin(int32_t shards) : shardCount(shards), edgeDistances(shards, 0.0f) {
    OQA_ASSERT(shards > 0);
    vertexBuffer.resize(shards + 2);
    for (int32_t i = 0; i < shards + 2; ++i) vertexBuffer.data[i] = Vertex{0.0f, 0.0f, 0u, 0.0f, 0.0f, 0.0f};
}

GodCoronaSkin::~GodCoronaSkin() = default;

float GodCoronaSkin::shardAngle(int32_t i) const {
    return static_cast<float>(i) / static_cast<float>(shardCount) * TWO_PI;
}

void GodCoronaSkin::setTexture(const Quad* frame) {
    // The frame's texture and rectangle; the quad recomputes itself.
    OQA_ASSERT(frame && frame->pTexture);
    pTexture = frame->pTexture;
    texelRect = frame->texelRect;
    uv = pTexture->pixelRectToUV(texelRect);
    updateSizeFromTexture();

    // The centre.
    const float cu = (uv.uLeft + uv.uRight) / 2.0f;
    const float cv = (uv.vTop + uv.vBottom) / 2.0f;
    Vertex* v = vertexBuffer.data;
    v[0] = Vertex{cu, cv, WHITE, 0.0f, 0.0f, 0.0f};

    // Each shard reaches the frame's edge; angles count upwards while
    // texture rows count downwards, so top and bottom swap.
    const RectF rect{uv.uLeft, uv.vBottom, uv.uRight, uv.vTop};
    const Vector centre(cu, cv, 0.0f);
    for (int32_t i = 0; i < shardCount; ++i) {
        const float theta = shardAngle(i);
        const Vector edge = Global::rayToRectEdge(rect, centre, theta);
        const float d = std::hypot(edge.x - cu, edge.y - cv);
        edgeDistances[i] = d;
        // Positions stay zero until animate fills them. Sine is subtracted because v grows
        // downwards: a shard at a quarter turn samples the frame's top edge.
        v[i + 1] = Vertex{cu + std::cos(theta) * d, cv - std::sin(theta) * d, WHITE, 0.0f, 0.0f, 0.0f};
    }

    // The closing vertex.
    v[shardCount + 1] = v[1];
    vertexBuffer.markWritten();
}

void GodCoronaSkin::animate(float t) {
    const float width = pTexture ? static_cast<float>(pTexture->width) : 0.0f;
    Vertex* v = vertexBuffer.data;
    for (int32_t i = 0; i < shardCount; ++i) {
        const float theta = shardAngle(i);
        // The wave factor stays within 0.625 and 1.375, and whole multiples of theta make both
        // waves meet after a full turn. The width turns texture distance into pixels: 0.5 on a
        // 256-pixel texture gives 128 before the waves.
        const float r = width *
                        (1.0f + 0.25f * std::cos(5.0f * theta + t) + 0.125f * std::cos(16.0f * theta + t)) *
                        edgeDistances[i];
        v[i + 1].x = std::cos(theta) * r;
        v[i + 1].y = std::sin(theta) * r;
        v[i + 1].z = 0.0f;
    }
    // Copied again after the tips move, or the last shard would end at an old position.
    v[shardCount + 1] = v[1];
    vertexBuffer.markWritten();
}

void GodCoronaSkin::draw(Renderable* renderable) {
    vertexBuffer.setColor(renderable->color);
    vertexBuffer.draw(pTexture, VertexBuffer::PRIM_TRIANGLE_FAN, 0, -1);
}
