#pragma once
// The ring of an invulnerable ship: drawn behind it, protects it, and is
// removed by the server when its time is up. On the clients it pulses
// around the ship in its player's colour and, in its last pi/8 second,
// grows to 850 units while it fades out. The server never draws it.
#include "game/attachments/Addon.h"

class MeshSkin;
class Packet;

class AddonRing : public Addon {
    OQA_DECLARE_CLASS();

public:
    // Seconds of invulnerability left.
    double remaining = 0.0;
    // The radii of the last layout, before its wave; not replicated.
    float outerRadius = 0.0f;
    float innerRadius = 0.0f;

    // The owned ring mesh of "ringA:0", three repeats around.
    AddonRing();
    ~AddonRing() override = default;

    // Handlers of the records in AddonRingRPCs.h.
    virtual void local_construct(PlayerInfo* owner, double seconds);

    // The time runs out on every peer and the server removes the ring at 0;
    // the clients lay it out and keep it on the owner's ship.
    void tick(double time, double delta) override;
    // GameObject's state, then remaining.
    void netSerializeState(Packet& packet) override;
    // The colour: the owner's.
    void netPostReplicate() override;

    // NULL on a peer without pictures.
    MeshSkin* mesh() const;
};
