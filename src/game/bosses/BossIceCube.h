#pragma once
// One ice cube of the ice boss's figure: it swirls in from far around its
// place on a part of the figure over eight seconds, fading in over the
// first two, then sits on its place, which the boss moves every frame. It
// can be hit only once it has arrived; each is worth 1,000 points and now
// and then an atom. States 1 flying in, 2 attached.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/enemies/Enemy.h"
#include "game/vocabulary/DamageType.h"

class Packet;
class Texture;

class BossIceCube : public Enemy {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_FLY_IN = 1, STATE_ATTACHED = 2 };
    // The boss's parts: an index names one of these.
    static constexpr int32_t PARTS = 5;
    static constexpr int32_t HIT_POINTS = 1000;
    static constexpr int32_t POINTS = 1000;
    static constexpr int32_t MAX_DAMAGE_PER_HIT = 100;
    // The machine gun's bullets do 0.85 times, the flamethrower's flames 1.25 times.
    static constexpr int32_t RESISTANT_MASK = DAMAGE_BULLET;
    static constexpr int32_t VULNERABLE_MASK = DAMAGE_FIRE;
    static constexpr float ATOM_CHANCE = 0.05f;
    static constexpr double FLY_IN_TIME = 8.0;
    static constexpr float ORBIT_RADIUS = 500.0f;
    static constexpr float CIRCLE_RADIUS = 15.0f;

    // The place in its part's own frame.
    float localPosition[2] = {0.0f, 0.0f};
    int32_t partIndex = 0;
    // Where localPosition lies in the world; the boss refreshes it every frame.
    Vector anchorPosition;
    // "bossIceCube": its frames in atlas order.
    Texture* pFrames = nullptr;
    // This peer's own frame animation.
    float framePhase = 0.0f;
    float frameRate = 0.0f;
    // The fly-in's swirl, from the shared generator.
    float orbitPhase = 0.0f;
    double orbitTimeOffset = 0.0;

    // The first frame at a random turn; the points, masks and the atom.
    BossIceCube();
    ~BossIceCube() override = default;

    // Sends the set-up to every peer.
    void construct(int32_t part, float x, float y, float newScale);
    using Enemy::local_construct;
    // Every peer: the enemy's set-up, the place and size, the swirl, the
    // hit points, the circle (off until it arrives), state 1. A part index
    // outside 0-4 or a non-finite value from a host is malformed.
    virtual void local_construct(ReceivedPacket* from, float x, float y, float newScale, int32_t part);

    // Swirls in, then follows its anchor; presenting peers animate its frames.
    void tick(double time, double delta) override;
    // Arrived: the circle turns on.
    void local_onStateChange(ReceivedPacket* from) override;
    // Points and the drop; presenting peers: sparks and a crack.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // The enemy's state, the state machine, the part index, the place, the
    // anchor, the swirl. A host's part index outside 0-4 is malformed.
    void netSerializeState(Packet& packet) override;

    // The fly-in's offset from the anchor and its alpha, time in state t.
    static Vector flyInOffset(double t, float orbitPhase, double orbitTimeOffset);
    static uint32_t flyInAlpha(double t);
    // The frame of n for the phase.
    static int32_t frameFor(int32_t count, float phase);
};
