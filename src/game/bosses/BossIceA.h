#pragma once
// The ice boss's fight: the figure stands at its home point, hands out a
// satellite at the left edge and calls a ring of lightning that converges
// on its home point 7 s after construction (state 2); then it wanders
// slowly (1) and calls, in turn, a stream of frozen chicks (5), a volley of
// ice rocks (4) and a curtain of falling lightning (3), each followed by a
// wander, until its last cube is broken. The server sends each attack and
// picks the next one as a wander ends; every peer makes the attack's
// objects alike from the shared generator, as children of the boss.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/bosses/BossIce.h"

class BossIceA : public BossIce {
    OQA_DECLARE_CLASS();

public:
    enum {
        STATE_IDLE = 0,
        STATE_WANDER = 1,
        STATE_RING = 2,
        STATE_CURTAIN = 3,
        STATE_ROCKS = 4,
        STATE_CHICKS = 5,
    };
    enum { ATTACK_RING = 0, ATTACK_CURTAIN = 1, ATTACK_ROCKS = 2, ATTACK_CHICKS = 3 };
    static constexpr double FIRST_ATTACK_DELAY = 7.0;
    static constexpr int RING_STRIKES = 8;
    static constexpr int CURTAIN_STRIKES = 6;
    static constexpr int ROCKS = 10;
    static constexpr int CHICKS = 20;
    static constexpr double CURTAIN_SEPARATION = 0.25;
    static constexpr double ROCK_SEPARATION = 0.5;
    static constexpr double CHICK_SEPARATION = 0.25;
    // The ring's strikes start this far beyond the play field's edges.
    static constexpr float RING_MARGIN = 50.0f;

    // (0, 0.05 x the logical screen's height): the start and where the ring converges.
    Vector homePosition;
    // Which attack follows the next wander: 0 the chicks, 1 the rocks, 2
    // the curtain. The server's alone, never sent.
    int32_t attackCounter = 0;

    BossIceA();
    ~BossIceA() override = default;

    void construct();
    // Every peer: the figure and its cubes, home, state 2 after 7 s, the
    // entry satellite at the left edge from the shared generator.
    void local_construct(ReceivedPacket* from) override;
    // The figure's tick; the server picks the next attack when a wander ends.
    void tick(double time, double delta) override;
    // Every peer: the wander or the attack's timer; the server's attack.
    void local_onStateChange(ReceivedPacket* from) override;
    // Sender of local_attack on every peer (position as halves, z 0).
    void attack(int32_t kind, const Vector& where);
    // Every peer: one of the four attacks; any other kind does nothing.
    void local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) override;
    // The figure's state, then the state machine.
    void netSerializeState(Packet& packet) override;

private:
    void lightningRing(ReceivedPacket* from);
    void lightningCurtain(ReceivedPacket* from);
    void iceRocks(ReceivedPacket* from);
    void frozenChicks(ReceivedPacket* from);
};
