#pragma once
// The engine flame of a spaceship picture: two stretched flame sprites that
// flicker with the thrust and a pool of flame puffs streaming back from the
// nozzle. A member of its owner, which places, ticks and renders it; its two
// colours travel in the owner's replicated state.
#include <cstdint>
#include <memory>

#include "engine/gfx/Renderable.h"
#include "game/effects/ExhaustFlameParticle.h"

class Packet;

class ExhaustFlame : public Renderable {
public:
    static constexpr int DEFAULT_COUNT = 10;

    // The pool; owned, allocated once.
    std::unique_ptr<ExhaustFlameParticle[]> pParticles;
    int count = DEFAULT_COUNT;
    // x scale of the flame sprites: the thrust.
    float widthScale = 1.0f;
    // y scale of the flame sprites: length / sprite height.
    float lengthScale = 1.0f;
    float length = 16.0f;
    // Distance a puff travels: thrust x 100.
    float travel = 100.0f;
    float thrust = 1.0f;
    // Skins "exhaustSpaceship:0" and ":1".
    Renderable flameA;
    Renderable flameB;
    // The air bubbles let out under water.
    OqaBase bubbles;

    ExhaustFlame();
    ~ExhaustFlame() override;

    // Under water the length is halved and the thrust cut to an eighth; a
    // thrust above 1 also stretches the flame.
    void setExhaust(float newLength, float newThrust);
    // Flame A and B take a and b; the puffs b a quarter of the way to white.
    void setColours(uint32_t a, uint32_t b);
    // Every puff hidden with a random age: a fresh start.
    void reset();
    // Restarts one puff at the nozzle; under water it also lets out a bubble.
    void respawn(ExhaustFlameParticle* particle);

    void tick(double time, double delta) override;
    // flameA, flameB, the puffs, then the bubbles.
    void render() override;
    // The (empty) child list, then the two flame colours.
    void netSerializeState(Packet& packet) override;
    // The flame sprites follow this transform.
    void updateVisuals() override;

    // The play field's underwater look; false while no game background exists.
    static bool isUnderwater();

private:
    // The new place, size, path and brightness of a restarted puff.
    void respawnShape(ExhaustFlameParticle* particle);
    // Length, thrust and the values they give, without the stretch of a
    // thrust above 1 when bStretch is clear.
    void applyExhaust(float newLength, float newThrust, bool bStretch);
};
