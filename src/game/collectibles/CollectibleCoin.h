#pragma once
// The falling coin: thrown out of a dying enemy, it falls and bounces until
// a ship takes it or it comes to rest. Types 0, 1 and 2 are worth 100,
// 1,000 and 10,000 points. Clients spin it through the "coin" frames.
// Also the value table and the reward that the floating coin shares.
#include <cstdint>

#include "game/collectibles/CollectibleGravityBounce.h"

class Texture;

class CollectibleCoin : public CollectibleGravityBounce {
    OQA_DECLARE_CLASS();

public:
    // The number of types; a type is 0 to NUM_TYPES - 1.
    static constexpr int32_t NUM_TYPES = 3;
    // The colour every coin is drawn in.
    static constexpr uint32_t COIN_COLOUR = 0xff56d1fau;

    // 3: no valid type until constructed.
    int32_t coinType = 3;
    // The spin frames.
    Texture* pFrames = nullptr;
    // Animation phase in [0, 1), different on every peer.
    float animationPhase = 0.0f;

    // Finds the "coin" frames and shows the first one.
    CollectibleCoin();

    // The falling tick; clients then spin the coin.
    void tick(double time, double delta) override;
    // The falling state, then the coin type.
    void netSerializeState(Packet& packet) override;
    // Colour, points and size by type.
    void netPostReplicate() override;
    // A type outside the table (one no construct set) refuses from's packet.
    bool acceptsReplicated(ReceivedPacket* from) override;

    // Sender of CollectibleCoinConstructRPC.
    void construct(int32_t type, const Vector& where);
    using CollectibleGravityBounce::local_construct;
    // Handlers of the records in CollectibleCoinRPCs.h.
    virtual void local_construct(int32_t type, const Vector& where);
    void local_collect(CollisionCircle* collector) override;

    // Shared by both coin classes. value is 0 (100 points), 1 (1,000) or
    // 2 (10,000): colour, points and size.
    static void applyValue(GameObject* coin, int32_t value);
    // The coin's frames and a random phase.
    static Texture* findCoinFrames(GameObject* coin, float* phase);
    // Clients hear the coin where it was taken; every peer counts it.
    static void rewardCollect(const Vector& where);
    // Every peer counts a new coin.
    static void countSpawned();
};
