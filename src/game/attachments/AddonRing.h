#pragma once
// The ring of an invulnerable ship: drawn behind it, protects it, and is
// removed by the server when its time is up.
#include "game/attachments/Addon.h"

class Packet;

class AddonRing : public Addon {
    OQA_DECLARE_CLASS();

public:
    // Seconds of invulnerability left.
    double remaining = 0.0;

    AddonRing();
    ~AddonRing() override = default;

    // Handlers of the records in AddonRingRPCs.h.
    virtual void local_construct(PlayerInfo* owner, double seconds);

    void tick(double time, double delta) override;
    // GameObject's state, then remaining.
    void netSerializeState(Packet& packet) override;
};
