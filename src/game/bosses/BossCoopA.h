#pragma once
// The coop boss's fight: 300,000 hit points and a fixed cycle that starts
// 8 s after construction: six bursts of chicks that swirl off the top
// (state 1), four pairs of corn fireworks from the bottom corners (3), eight
// releases of armoured chickens (2), then a blue force field (4), and round
// again. The server sends each attack; every peer makes its objects alike
// from the shared generator, as children of the boss.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/bosses/BossCoop.h"

class BossCoopA : public BossCoop {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_IDLE = 0, STATE_CHICKS = 1, STATE_CHICKENS = 2, STATE_FIREWORKS = 3, STATE_FORCE_FIELD = 4 };
    enum { ATTACK_CHICKS = 0, ATTACK_CHICKENS = 1, ATTACK_FIREWORKS = 2, ATTACK_FORCE_FIELD = 3 };
    static constexpr int32_t HIT_POINTS = 300000;
    static constexpr double START_DELAY = 8.0;
    // Attacks of each repeated state.
    static constexpr int32_t CHICK_BURSTS = 6;
    static constexpr int32_t CHICKEN_RELEASES = 8;
    static constexpr int32_t FIREWORK_LAUNCHES = 4;
    // Made by each attack.
    static constexpr int MINIONS_PER_ATTACK = 4;
    static constexpr int FIREWORKS_PER_ATTACK = 2;
    static constexpr float FORCE_FIELD_RADIUS = 300.0f;
    static constexpr float FORCE_FIELD_LIFT = 100.0f;

    // Attacks made in the current repeated state.
    int32_t attackCounter = 0;
    // Where chicks, chickens and flashes start, from the attack position.
    Vector spawnOffset{10.0f, 60.0f, 0.0f};

    BossCoopA() = default;
    ~BossCoopA() override = default;

    // Sender of local_construct on every peer.
    void construct();
    // Every peer: the body's set-up, the hit points, state 1 after 8 s.
    void local_construct(ReceivedPacket* from) override;
    // Sender of local_attack on every peer (position as halves, z 0).
    void attack(int32_t kind, const Vector& where);
    // Every peer: one of the four attacks; any other kind does nothing.
    void local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) override;
    // Every peer: the cycle's next step, then the server's attack.
    void local_onStateChange(ReceivedPacket* from) override;
    // The body's state, the state machine, the counter.
    void netSerializeState(Packet& packet) override;

private:
    // Repeats the state after the gap while the counter allows `times`
    // entries, else resets it and goes on to the next state.
    void repeatOrGo(int32_t which, int32_t times, double gap, int32_t next, double after);
    void serverAttack(int32_t kind);
    void spawnChicks(ReceivedPacket* from, const Vector& origin);
    void spawnChickens(ReceivedPacket* from, const Vector& origin);
    void launchFireworks(ReceivedPacket* from);
};
