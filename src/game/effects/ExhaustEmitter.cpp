/*
 * Keeps a fixed array of puffs in motion, each flying straight from a nozzle line and fading with
 * its age. A puff whose age reaches 1 is restarted in place with the emitter's current position,
 * angle, speed and colour, so changes by the owner show only on puffs restarted afterwards.
 */
#include "game/effects/ExhaustEmitter.h"

#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "game/effects/EffectRandom.h"
#include "engine/gfx/Skin.h"

namespace {

// The pools live wherever their owners do; none on a peer without resources.
Skin* exhaustEmitterPuffSkin() {
    return OQA->pResourceManager ? static_cast<Skin*>(OQA->pResourceManager->find(L"particleExhaust:0", true))
                                 : nullptr;
}

}  // namespace

// A negative count becomes 0. Both initialisers read the parameter because pParticles is declared
// before count and is therefore set first.
ExhaustEmitter::ExhaustEmitter(int count_)
    : pParticles(new ExhaustParticle[count_ > 0 ? count_ : 0]), count(count_ > 0 ? count_ : 0) {
    Skin* puff = exhaustEmitterPuffSkin();
    for (int i = 0; i < count; ++i) {
        ExhaustParticle& p = pParticles[i];
        p.bSkipVisibility = true;
        p.pSkin = puff;
        // Gives each puff a valid rate and velocity; reset then hides it until its age runs out in
        // tick.
        respawn(&p);
    }
    reset();
}

ExhaustEmitter::~ExhaustEmitter() = default;

void ExhaustEmitter::respawn(ExhaustParticle* p) {
    p->age = 0.0f;
    // One random s from -1 to 1 sets place, size and life together. In the middle the rate is 4
    // and the scale full, for a life of 0.25 s; at either edge the rate is 8 and the scale half,
    // for 0.125 s.
    const float s = 2.0f * randomUnit() - 1.0f;
    p->rate = 4.0f + 4.0f * std::fabs(s);
    p->setScale((0.5f + 0.5f * std::cos(s * PI / 2.0f)) * size);
    p->velocity = Vector(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f);
    // With width 8 the puffs start up to 4 units to either side of the centre.
    const float across = width * 0.5f * s;
    p->position = Vector(position.x + std::cos(angle + PI / 2.0f) * across,
                         position.y + std::sin(angle + PI / 2.0f) * across, 0.0f);
    p->updateVisuals();
    p->color = colour;
    p->bHidden = false;
}

void ExhaustEmitter::reset() {
    for (int i = 0; i < count; ++i) {
        pParticles[i].bHidden = true;
        pParticles[i].age = randomUnit();
    }
}

void ExhaustEmitter::tick(double, double delta) {
    const float dt = static_cast<float>(delta);
    for (int i = 0; i < count; ++i) {
        ExhaustParticle& p = pParticles[i];
        p.position = p.position + p.velocity * dt;
        p.updateVisuals();
        // Uses the age before this step; the restart comes last, so a new puff shows at its
        // starting place in the full emitter colour for one frame.
        const int alpha = static_cast<int>(255.0f - 255.0f * p.age);
        p.color = (p.color & 0x00ffffffu) | (static_cast<uint32_t>(alpha < 0 ? 0 : alpha) << 24);
        p.age += p.rate * dt;
        if (p.age >= 1.0f) respawn(&p);
    }
}

void ExhaustEmitter::render() {
    for (int i = 0; i < count; ++i) pParticles[i].render();
}
