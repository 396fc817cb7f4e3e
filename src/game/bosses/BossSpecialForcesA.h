#pragma once
// The special-forces boss's fight: it drops in from above to a quarter of
// the play field's height above the centre, then repeats: a warning ring
// (state 3), four grenades 0.7 s later (4), a wander (2), a jerk on the
// spot (6), two knives at a player 1 s later (7), a wander (5), and again.
#include <cstdint>

#include "game/bosses/BossSpecialForces.h"

class BossSpecialForcesA : public BossSpecialForces {
    OQA_DECLARE_CLASS();

public:
    enum {
        STATE_START = 0,
        STATE_ENTRY = 1,
        STATE_WANDER_TO_JERK = 2,
        STATE_RING = 3,
        STATE_GRENADES = 4,
        STATE_WANDER_TO_RING = 5,
        STATE_JERK = 6,
        STATE_KNIVES = 7,
    };
    enum { ATTACK_RING = 0, ATTACK_GRENADES = 1, ATTACK_JERK = 2, ATTACK_KNIVES = 3 };
    static constexpr int32_t HIT_POINTS = 80000;
    static constexpr int32_t POINTS = 50000;
    static constexpr float KNIFE_SPEED = 150.0f;
    static constexpr int GRENADES = 4;
    // Each knife this far aside the aiming line.
    static constexpr float KNIFE_OFFSET = 25.0f;
    static constexpr float ENTRY_SPEED = 100.0f;
    static constexpr double GRENADE_DELAY = 0.7;
    static constexpr double WANDER_DELAY = 0.1;
    static constexpr double KNIFE_DELAY = 1.0;
    static constexpr double AFTER_KNIVES_DELAY = 1.0;

    // Not replicated: each peer has it from its class.
    float knifeSpeed = KNIFE_SPEED;

    BossSpecialForcesA();
    ~BossSpecialForcesA() override = default;

    void construct();
    // Every peer: the body's set-up, then state 1 at once.
    void local_construct(ReceivedPacket* from) override;
    void attack(int32_t kind, const Vector& where);
    // Every peer: 0 the warning ring (presentation), 1 four grenades, 2 the
    // jerk, 3 (server) two knives at a random live player; any other does nothing.
    void local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) override;
    // The body's tick; the server leaves states 1, 2 and 5 once the queue is empty.
    void tick(double time, double delta) override;
    void local_onStateChange(ReceivedPacket* from) override;
    // The body's state, then the state machine.
    void netSerializeState(Packet& packet) override;
};
