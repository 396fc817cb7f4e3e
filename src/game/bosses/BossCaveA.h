#pragma once
// The cave boss's fight: 160,000 hit points. It waits far below the field,
// comes in along a wide arc from beyond the left edge 4 s after
// construction, drops a satellite at 9 s, then alternates glides to random
// points of the middle half of the arc (state 3) with its three attacks in
// turn: a spray of pollen (4), a warning line (5) and a crystal thrust from
// the top edge (6), and a fan of crystals from its body (7). The server
// sends each attack and picks the next attack as a glide ends; every peer
// makes the attack's objects alike from the shared generator.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/bosses/BossCave.h"

class BossCaveA : public BossCave {
    OQA_DECLARE_CLASS();

public:
    enum {
        STATE_IDLE = 0,
        STATE_ENTRY = 1,
        STATE_SATELLITE = 2,
        STATE_MOVE = 3,
        STATE_POLLEN = 4,
        STATE_WARNING = 5,
        STATE_THRUST = 6,
        STATE_FAN = 7,
    };
    enum { ATTACK_POLLEN = 0, ATTACK_THRUST = 1, ATTACK_WARNING = 2, ATTACK_FAN = 3 };
    static constexpr int32_t HIT_POINTS = 160000;
    static constexpr double ENTRY_DELAY = 4.0;
    static constexpr int POLLEN_SEEDS = 6;
    static constexpr int FAN_CRYSTALS = 5;
    // The arc's speed, its ends in field widths and its knots' pull.
    static constexpr float ARC_SPEED = 100.0f;
    static constexpr float ARC_END = 0.75f;
    static constexpr float ARC_PULL = 300.0f;
    // The glides stay within this middle part of the arc.
    static constexpr float GLIDE_FROM = 0.25f;
    static constexpr float GLIDE_SPAN = 0.5f;
    // The warning line spans the logical screen's height.
    static constexpr float WARNING_LENGTH = 480.0f;
    static constexpr float QUIET_VOLUME = 0.001f;

    // Which attack follows the next glide: 0 the thrust, 1 the fan, 2 the
    // pollen. The server's alone, never sent.
    int32_t attackCounter = 0;
    // Where on the arc the boss is headed.
    float curveFraction = 0.0f;

    BossCaveA() = default;
    ~BossCaveA() override = default;

    void construct();
    // Every peer: the body's set-up, the hit points, a wait far below the
    // field, state 1 after 4 s.
    void local_construct(ReceivedPacket* from) override;
    // The body's tick; the server picks the next attack when a glide ends.
    void tick(double time, double delta) override;
    // Every peer: the state's move, volume and next state; the server's attack or satellite.
    void local_onStateChange(ReceivedPacket* from) override;
    // Sender of local_attack on every peer (position as halves, z 0).
    void attack(int32_t kind, const Vector& where);
    // Every peer: one of the four attacks; any other kind does nothing.
    void local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) override;
    // The body's state, the state machine, curveFraction as a half.
    void netSerializeState(Packet& packet) override;

private:
    // The arc over the range from .. to, at ARC_SPEED with the easing.
    void appendArcMove(float from, float to, int32_t easing);
    void setEngineVolume(float volume);
};
