#pragma once
// The crab boss's fight: 275,000 hit points, four throwing arms, and a
// movement program that drops it in from above the play field and then
// loops it slowly left and right in the upper half for good. Its states
// alternate a golden force field around the body (2, the server's) with a
// barrage from the arms (1), one every 26 s.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/bosses/BossCrab5.h"

class CrabTentacle5Launch;

class BossCrab5A : public BossCrab5 {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_IDLE = 0, STATE_BARRAGE = 1, STATE_FIELD = 2 };
    static constexpr int TENTACLES = 4;
    static constexpr int32_t HIT_POINTS = 275000;
    // The arms' layout (three links and a tip).
    static constexpr int32_t ARM_TYPE = 2;
    // Each arm's barrage: three throws, one step every 3 s, one ball each,
    // the arms 1 s apart.
    static constexpr int32_t THROWS = 3;
    static constexpr float SWING_SPEED = 1.0f / 3.0f;
    static constexpr int32_t CARGO_BALL = 1;
    static constexpr double ARM_STAGGER = 1.0;
    static constexpr double BARRAGE_SECONDS = 22.0;
    static constexpr double FIELD_SECONDS = 4.0;
    static constexpr double FIRST_FIELD = 2.0;
    // The golden field: radius, life rate (5 s) and fade share.
    static constexpr float FIELD_RADIUS = 400.0f;
    static constexpr double FIELD_RATE = 0.2;
    static constexpr double FIELD_FADE = 0.35;

    // Right upper, left upper, right lower, left lower; a peer naming
    // anything but a throwing arm is malformed.
    ObjectRef<CrabTentacle5Launch> tentacles[TENTACLES] = {
        ObjectRef<CrabTentacle5Launch>{this}, ObjectRef<CrabTentacle5Launch>{this},
        ObjectRef<CrabTentacle5Launch>{this}, ObjectRef<CrabTentacle5Launch>{this}};

    BossCrab5A() = default;
    ~BossCrab5A() override = default;

    // Sender of local_construct on every peer.
    void construct();
    // Every peer: the body's set-up, the hit points, the arms, the movement
    // program, then the first field after 2 s.
    void local_construct(ReceivedPacket* from) override;
    void local_onStateChange(ReceivedPacket* from) override;
    // The damage-stage group's state, the state record, the four arms.
    void netSerializeState(Packet& packet) override;
};
