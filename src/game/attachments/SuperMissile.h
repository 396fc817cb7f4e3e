#pragma once
// The super weapon's missile: launched at the ship, it flies straight at
// the middle of the field (the world origin), speeding up, and explodes on
// the server's tick that finds it within 64 units of it. No hit test, no
// time limit. The clients animate it and draw its exhaust.
#include "game/effects/ExhaustEmitter.h"
#include "game/framework/GameObject.h"

class PlayerInfo;
class Texture;

class SuperMissile : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // It explodes closer than this to the origin (squared: 64 units).
    static constexpr float EXPLODE_RANGE2 = 4096.0f;

    // Units per second squared.
    float acceleration = 150.0f;
    ExhaustEmitter exhaust{20};
    // "superMissile": the frames; the first is the initial skin.
    Texture* animation = nullptr;
    // 0..1, three cycles a second.
    float animationPhase = 0.0f;
    // Units per second.
    float speed = 25.0f;

    SuperMissile();
    ~SuperMissile() override = default;

    // The flight on every peer, the explosion on the server, the frames and
    // the exhaust on the clients, then the object tick.
    void tick(double time, double delta) override;
    // The exhaust, then the missile.
    void render() override;
    // GameObject's state, then the speed as a half.
    void netSerializeState(Packet& packet) override;

    // Handlers of the records in SuperMissileRPCs.h.
    // The owner, the place (z 0), the heading at the origin, one more
    // missile used.
    virtual void local_construct(PlayerInfo* owner, Vector at);
    void local_explode();
};
