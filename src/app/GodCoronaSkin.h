#pragma once
// A glow picture cut into a fan of thin shards around its centre; two cosine
// waves running around the circle vary the shards' lengths, so the rim
// ripples while the middle stays undistorted.
#include <cstdint>
#include <vector>

#include "engine/gfx/Quad.h"

class GodCoronaSkin : public Quad {
public:
    const int32_t shardCount;
    // Per shard: texture-coordinate distance from the frame's centre to its edge.
    std::vector<float> edgeDistances;

    // Vertex 0 the centre, 1..n the shard tips, n + 1 a copy of vertex 1.
    explicit GodCoronaSkin(int32_t shards);
    ~GodCoronaSkin() override;

    // Takes the frame's texture and rectangle and lays out the fan.
    void setTexture(const Quad* frame);
    // The shard tips for phase t.
    void animate(float t);
    // A triangle fan in the renderable's colour.
    void draw(Renderable* renderable) override;

    // The direction of shard i, counted from +x towards +y.
    float shardAngle(int32_t i) const;
};
