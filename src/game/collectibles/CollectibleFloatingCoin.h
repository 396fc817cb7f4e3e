#pragma once
// A coin that drifts in a straight line and spins, released by things that
// break or are struck. Its types 1, 2 and 3 are the falling coin's 0, 1 and
// 2. It leaves when taken, when out of sight beyond an edge and not coming
// back, or after a minute.
#include <cstdint>

#include "game/collectibles/Collectible.h"

class Texture;

class CollectibleFloatingCoin : public Collectible {
    OQA_DECLARE_CLASS();

public:
    // The lowest and highest type.
    static constexpr int32_t FIRST_TYPE = 1;
    static constexpr int32_t LAST_TYPE = 3;
    // Slower drifts are raised to this speed.
    static constexpr float MIN_SPEED = 10.0f;

    // 4: no valid type until constructed.
    int32_t coinType = 4;
    Texture* pFrames = nullptr;
    float animationPhase = 0.0f;
    Vector velocity;
    // Seconds left.
    double lifetime = 60.0;

    // Finds the "coin" frames and shows the first one.
    CollectibleFloatingCoin();

    // Touch test and drift; the server removes it, clients spin it.
    void tick(double time, double delta) override;
    // Collectible's state, the type, then the velocity (x, y as halves).
    void netSerializeState(Packet& packet) override;
    // Colour, points and size by type.
    void netPostReplicate() override;
    // A type outside the table (one no construct set) refuses from's packet.
    bool acceptsReplicated(ReceivedPacket* from) override;

    // Sender of CollectibleFloatingCoinConstructRPC.
    void construct(int32_t type, const Vector& where, const Vector& newVelocity);
    // Handlers of the records in CollectibleFloatingCoinRPCs.h.
    void local_collect(CollisionCircle* collector) override;
    virtual void local_construct(int32_t type, Vector where, Vector newVelocity);
};
