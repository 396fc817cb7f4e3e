#pragma once
// A saucer flown by a chick: fires a pair of green bolts down the screen on
// its autofire timer and releases its chick when shot down.
#include <cstdint>

#include "engine/gfx/MathConstants.h"
#include "game/enemies/UfoSaucer.h"

class UfoSaucerChick : public UfoSaucer {
    OQA_DECLARE_CLASS();

public:
    // The pair fans out this far either side of straight down.
    static constexpr float BOLT_HALF_FAN = PI / 16.0f;
    // Bolt speed at zoom 1.
    static constexpr float BOLT_SPEED = 150.0f;
    static constexpr uint32_t BOLT_BACK_COLOUR = 0x80008000u;
    static constexpr uint32_t BOLT_FRONT_COLOUR = 0xff80ff00u;

    // The chick pictures, numbers, masks, autofire and drops.
    UfoSaucerChick();
    ~UfoSaucerChick() override = default;

    // Sends the chick saucer's set-up to every peer and runs it here.
    void construct();
    // The saucer's set-up and 500 + 200 per planet hit points.
    void local_construct(ReceivedPacket* from) override;
    // The saucer's death; the server releases a chick.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Type 0: two bolts on every peer alike and a zap; any other type nothing.
    void local_attack(ReceivedPacket* from, const Vector& position, int32_t attackType) override;
};
