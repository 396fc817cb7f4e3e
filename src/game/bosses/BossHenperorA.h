#pragma once
// The Henperor's fight: it rises from below to the centre of the play field
// and repeats a 14 s cycle there: an electric force field (state 2), five
// warning lines 6 s later (3), five electric beams sweeping round from the
// lines 2 s later (4), and 2 s later a charge that swings the view while the
// solo pilot cries out (5).
#include <cstdint>

#include "game/bosses/BossHenperor.h"

class BossHenperorA : public BossHenperor {
    OQA_DECLARE_CLASS();

public:
    enum {
        STATE_START = 0,
        STATE_ENTRY = 1,
        STATE_FIELD = 2,
        STATE_WARNING = 3,
        STATE_BEAMS = 4,
        STATE_CHARGE = 5,
    };
    enum { ATTACK_FIELD = 0, ATTACK_WARNING = 1, ATTACK_BEAMS = 2 };
    static constexpr int BEAMS = 5;
    static constexpr double ENTRY_DELAY = 4.0;
    static constexpr float ENTRY_SPEED = 100.0f;
    static constexpr double ENTRY_PAUSE = 1.0;
    static constexpr double WARNING_DELAY = 6.0;
    static constexpr double BEAMS_DELAY = 2.0;
    static constexpr double CHARGE_DELAY = 2.0;
    static constexpr double CYCLE_DELAY = 4.0;
    static constexpr float FIELD_RADIUS = 310.0f;
    static constexpr double FIELD_RATE = 0.2;
    static constexpr double BEAM_RATE = 0.5;
    static constexpr double RAMP = 0.25;
    // The logical screen's width: the warning lines' length before the zoom.
    static constexpr float WARNING_LENGTH = 800.0f;
    static constexpr double WARNING_LIFETIME = 2.0;
    static constexpr int32_t FIRST_CRY_TEXT = 1517;
    static constexpr int32_t CRIES = 3;
    static constexpr float SCROLL_SWING_SPEED = 0.25f;

    int32_t reservedCounter = 0;
    // Base angle of the beam attacks, drawn anew in state 3.
    float attackAngle = 0.0f;

    BossHenperorA() = default;
    ~BossHenperorA() override = default;

    // Sender of local_construct on every peer.
    void construct();
    // Every peer: the body's set-up, one play-field height below the centre,
    // state 1 after 4 s.
    void local_construct(ReceivedPacket* from) override;
    // Sender of local_attack on every peer (position as halves, z 0).
    void attack(int32_t kind, const Vector& where);
    // Every peer: 0 the force field, 1 the warning lines (display only), 2
    // the electric beams; any other kind does nothing.
    void local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) override;
    // The body's tick; the server ends the entry once the navigator's queue is empty.
    void tick(double time, double delta) override;
    void local_onStateChange(ReceivedPacket* from) override;
    // The body's state, the state machine, the reserved counter, the attack
    // angle as a half.
    void netSerializeState(Packet& packet) override;

    // Line i of the beams: attackAngle + i x 2 pi / 5.
    float lineAngle(int i) const;
};
