#pragma once
// The pilot chicken: a little tougher and worth more, it drops two eggs side
// by side, 20 units apart at its scale, at one shared speed.
#include "game/enemies/Razizor.h"

class RazizorPilot : public Razizor {
    OQA_DECLARE_CLASS();

public:
    RazizorPilot();
    ~RazizorPilot() override = default;

    void local_attack(ReceivedPacket* from, const Vector& position, int32_t attackType) override;
};
