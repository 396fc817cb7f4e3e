#pragma once
// The gift box: a power-up with a bow, in the colours of the weapon it
// carries. It drifts against the scroll direction; taking it switches the
// ship to that weapon at the same power level, or raises the level by one
// when the ship already has it.
#include <cstdint>

#include "engine/gfx/Renderable.h"
#include "game/collectibles/Collectible.h"
#include "game/vocabulary/WeaponType.h"

class Texture;

class CollectibleGift : public Collectible {
    OQA_DECLARE_CLASS();

public:
    // The number of types; a type is 0 to NUM_TYPES - 1.
    static constexpr int32_t NUM_TYPES = NUM_WEAPON_TYPES;

    // Box and bow frames, in step.
    Texture* boxFrames = nullptr;
    Texture* bowFrames = nullptr;
    // Drawn over the box; owned, not a child, not replicated.
    Renderable bow;
    // The frame animation's phase in [0, 1); differs between peers.
    float phase = 0.0f;
    // No valid type until constructed.
    int32_t weaponType = WEAPON_NONE;
    // World units per second.
    Vector velocity;

    // The first frames of box and bow, a random phase.
    CollectibleGift();

    // Touch test and drift; the server removes it once gone out of sight,
    // clients animate box and bow.
    void tick(double time, double delta) override;
    // On clients the box's and the bow's frames, the bow on the box.
    void updateLook() override;
    // The box, then the bow.
    void render() override;
    // Collectible's state, the weapon type, the velocity (x, y as halves).
    void netSerializeState(Packet& packet) override;
    // Box and bow in the weapon's colours.
    void netPostReplicate() override;
    // A type outside the table (one no construct set) refuses from's packet.
    bool acceptsReplicated(ReceivedPacket* from) override;
    // The weapon change and its bonuses for the collector's player.
    void local_collect(CollisionCircle* collector) override;

    // Sender and handler of the construct record in CollectibleGiftRPCs.h.
    void construct(int32_t type, const Vector& where);
    virtual void local_construct(int32_t type, const Vector& where);

    // The colours of a weapon type 0-12: the box's and the bow's.
    static uint32_t boxColourOf(int32_t type);
    static uint32_t bowColourOf(int32_t type);

private:
    // The phase moved on by delta; the box's frame and the bow's with it.
    void showFrames(double delta);
};
