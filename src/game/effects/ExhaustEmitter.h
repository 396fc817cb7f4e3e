#pragma once
// A pool of puffs streaming from a nozzle line: a member of its owner,
// which places and points it, ticks it inside its presentation block and
// renders it. The puffs are respawned in place; nothing is allocated after
// construction.
#include <cstdint>
#include <memory>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"
#include "game/effects/ExhaustParticle.h"

class ExhaustEmitter : public OqaBase {
public:
    // Centre of the nozzle line, world units.
    Vector position;
    // Scale of the puffs.
    float size = 1.0f;
    // Direction the puffs fly, radians.
    float angle = 0.0f;
    // Length of the nozzle line across the direction.
    float width = 8.0f;
    // Units per second.
    float speed = 100.0f;
    // Colour of new puffs.
    uint32_t colour = 0xffffffffu;
    std::unique_ptr<ExhaustParticle[]> pParticles;
    int count = 0;

    // Every puff starts hidden with a random age, so the stream begins
    // within the first quarter second instead of all at once.
    explicit ExhaustEmitter(int count);
    ~ExhaustEmitter() override;

    // Restarts one puff somewhere on the nozzle line; edge puffs are smaller
    // and die sooner.
    void respawn(ExhaustParticle* particle);
    // Every puff hidden with a random age.
    void reset();

    // Moves and fades every puff; the children are not ticked.
    void tick(double time, double delta) override;
    // The puffs in pool order.
    void render() override;
};
