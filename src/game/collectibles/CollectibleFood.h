#pragma once
// A falling food item, kinds 0 to 9: collecting it adds its food value to
// the player's food count (kind 9 also earns a bonus), and the ship eats it
// audibly. It spins as it falls.
#include <cstdint>

#include "game/collectibles/CollectibleGravityBounce.h"

class CollectibleFood : public CollectibleGravityBounce {
    OQA_DECLARE_CLASS();

public:
    // The number of kinds; a kind is 0 to NUM_TYPES - 1.
    static constexpr int32_t NUM_TYPES = 10;
    // The bonus the largest kind gives ("Super size me!").
    static constexpr int32_t SUPER_SIZE_BONUS = 8;

    // Units added to the player's food count.
    int32_t foodValue = 0;
    // 10: no valid kind until constructed.
    int32_t foodKind = 10;
    // Radians per second about z, and the current angle.
    float spin = 0.0f;
    float spinAngle = 0.0f;

    // Draws the spin, then its starting angle, from the program-wide generator.
    CollectibleFood();

    // The falling tick, then the spin on every peer.
    void tick(double time, double delta) override;
    // The falling state, then the kind.
    void netSerializeState(Packet& packet) override;
    // Skin, food value and points by kind; counts the food spawned.
    void netPostReplicate() override;
    // A kind outside the table (one no construct set) refuses from's packet.
    bool acceptsReplicated(ReceivedPacket* from) override;

    // Sender of CollectibleFoodConstructRPC.
    void construct(int32_t kind, const Vector& where);
    using CollectibleGravityBounce::local_construct;
    // Handlers of the records in CollectibleFoodRPCs.h.
    virtual void local_construct(int32_t kind, const Vector& where);
    void local_collect(CollisionCircle* collector) override;

    // The sound (or sound group) name a kind is eaten with.
    static const wchar_t* eatingSoundOf(int32_t kind);
};
