#pragma once
// A popcorn piece: worth 1,000 points and one unit of food, it falls through
// everything (no bounces) and leaves once out of sight. Its shape is one of
// the "popcorn" frames, drawn from the shared generator so every peer shows
// the same one; clients turn it with the running time.
#include <cstdint>

#include "game/collectibles/CollectibleGravityBounce.h"

class Texture;

class CollectiblePopcorn : public CollectibleGravityBounce {
    OQA_DECLARE_CLASS();

public:
    // Collecting it adds one unit of food.
    bool bCountsAsFood = true;
    // The shapes, and which one this piece shows.
    Texture* pFrames = nullptr;
    int32_t frame = 0;
    // Radians per second about z: 0.25 to 1 either way.
    float spin = 0.0f;

    // Finds the frames, draws the spin; no bounces, 1,000 points.
    CollectiblePopcorn();

    // The falling tick; clients then turn it.
    void tick(double time, double delta) override;
    // The falling state, then the frame.
    void netSerializeState(Packet& packet) override;
    // Shows the frame.
    void netPostReplicate() override;

    // Sender of CollectiblePopcornConstructRPC.
    void construct(const Vector& where, float size);
    using CollectibleGravityBounce::local_construct;
    // Handlers of the records in CollectiblePopcornRPCs.h.
    virtual void local_construct(Vector where, float size);
    void local_collect(CollisionCircle* collector) override;

    // The number of shapes (1 without pictures).
    int32_t frameCount() const;
};
