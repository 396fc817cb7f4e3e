#pragma once
// The armoured chicken: tougher, worth more, flapping twice as fast, it rings
// when hit and fires a magenta bolt at a random player's ship, at most 22.5
// degrees off straight down. The server picks the target and makes the bolt,
// which reaches the clients as a new object; every peer plays the zap.
#include "game/enemies/Razizor.h"

class RazizorMetal : public Razizor {
    OQA_DECLARE_CLASS();

public:
    RazizorMetal();
    ~RazizorMetal() override = default;

    void local_attack(ReceivedPacket* from, const Vector& position, int32_t attackType) override;

    // The bolt's heading from a chicken towards a target offset by d: down
    // the screen (down), turned towards d by at most pi/8.
    static float aimAngle(float down, const Vector& d);

private:
    // The server's bolt at a random player's ship; none without one.
    void server_fireBolt(const Vector& position);
};
