#pragma once
// A saucer flown by an alien: no autofire; its navigation program first
// makes it warn with a strip down the screen, then fire a tapered beam
// straight down. Both end with the saucer.
#include <cstdint>

#include "engine/gfx/MathConstants.h"
#include "game/enemies/UfoSaucer.h"

class UfoSaucerAlien : public UfoSaucer {
    OQA_DECLARE_CLASS();

public:
    // The attack types its navigation program sends.
    static constexpr int32_t ATTACK_WARNING = -1;
    static constexpr int32_t ATTACK_BEAM = 0;
    // The beam: straight down, its cone's aperture, life rate (1 / seconds)
    // and the fraction of its life spent opening and closing.
    static constexpr float BEAM_ANGLE = -HALF_PI;
    static constexpr float BEAM_APERTURE = PI / 16.0f;
    static constexpr double BEAM_LIFE_RATE = 2.0;
    static constexpr double BEAM_FADE_FRACTION = 0.25;
    // The warning strip: the logical screen's height at zoom 1, shown for a
    // second, its texture crawling back along it.
    static constexpr float WARNING_LENGTH = 480.0f;
    static constexpr double WARNING_SECONDS = 1.0;
    static constexpr float WARNING_SCROLL = -0.25f;
    static constexpr uint32_t WARNING_COLOUR = 0xffff8000u;

    // The alien pictures, numbers, masks and its coin.
    UfoSaucerAlien();
    ~UfoSaucerAlien() override = default;

    // Sends the alien saucer's set-up to every peer and runs it here.
    void construct();
    // The saucer's set-up and 1500 + 250 per planet hit points.
    void local_construct(ReceivedPacket* from) override;
    // Type 0: the beam on every peer alike; type -1: the clients' warning
    // strip; any other type nothing.
    void local_attack(ReceivedPacket* from, const Vector& position, int32_t attackType) override;
};
