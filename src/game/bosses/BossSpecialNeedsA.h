#pragma once
// The special-needs boss's fight: it appears above the top edge with a cry
// and a shake, swoops across the play field twice dropping droppings while
// on it (state 1), settles near the centre (2), rings the centre (3), fires
// sixteen droppings round (4), then wanders for good with a dropping every
// quarter second while on the field (5).
#include <cstdint>

#include "game/bosses/BossSpecialNeeds.h"

class BossSpecialNeedsA : public BossSpecialNeeds {
    OQA_DECLARE_CLASS();

public:
    enum {
        STATE_START = 0,
        STATE_SWOOPS = 1,
        STATE_SETTLE = 2,
        STATE_RING = 3,
        STATE_ROUND = 4,
        STATE_WANDER = 5,
    };
    enum { ATTACK_DROPPING = 0, ATTACK_RING = 1, ATTACK_ROUND = 2 };
    static constexpr int32_t HIT_POINTS = 100000;
    static constexpr int32_t POINTS = 75000;
    static constexpr double ENTRY_DELAY = 4.0;
    static constexpr double DROP_GAP = 0.25;
    static constexpr int ROUND_DROPPINGS = 16;
    static constexpr float DROPPING_SPEED = 150.0f;
    static constexpr float ROUND_SPEED = 100.0f;
    static constexpr float DROPPING_SCALE = 2.0f;
    static constexpr float SWOOP_SPEED = 200.0f;
    // How far beyond the side edges the swoops start and end.
    static constexpr float SWOOP_MARGIN = 170.0f;
    static constexpr double ROUND_DELAY = 1.0;
    static constexpr double WANDER_DELAY = 3.0;

    int32_t reservedCounter = 0;
    // Game time of the next dropping check in states 1 and 5.
    double nextDropTime = 0.0;

    BossSpecialNeedsA();
    ~BossSpecialNeedsA() override = default;

    void construct();
    // Every peer: the body's set-up, one play-field height above the centre,
    // the cry and a 4 s shake, state 1 after 4 s.
    void local_construct(ReceivedPacket* from) override;
    void attack(int32_t kind, const Vector& where);
    // Every peer: 0 one dropping in a shared random direction, 1 the ring
    // (presentation), 2 sixteen droppings round; any other kind does nothing.
    void local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) override;
    // The body's tick; the server drops droppings in states 1 and 5, leaves
    // states 1 and 2 once the queue is empty and keeps state 5 wandering.
    void tick(double time, double delta) override;
    void local_onStateChange(ReceivedPacket* from) override;
    // The body's state, the state machine, the reserved counter.
    void netSerializeState(Packet& packet) override;
};
