#pragma once
// A one-shot lightning strike along a path: a warning beam shows the path
// for a second, then every player circle near the path is hit once and the
// thunder removes itself. No picture, hit points or circles of its own; not
// counted in the statistics.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/enemies/Enemy.h"
#include "game/paths/BezierPath.h"

class Packet;

class Thunder : public Enemy {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_SETUP = 0, STATE_WARNING = 1, STATE_STRIKE = 2 };
    // From the last set-up call to the warning, and the warning's length.
    static constexpr double SETUP_DELAY = 0.1;
    static constexpr double WARNING_TIME = 1.0;
    // Path samples this far apart; a circle grown by the reach counts.
    static constexpr float SAMPLE_STEP = 36.0f;
    static constexpr float REACH = 16.0f;

    BezierPath path;

    Thunder();
    ~Thunder() override = default;

    // Senders: the editor's set-up (its UID, ignored) and the boss's two knots.
    void construct(int32_t editorUID);
    void setPath(const Vector& point1, const Vector& control1, const Vector& point2, const Vector& control2);
    // The warning 0.1 s later.
    virtual void local_construct(int32_t editorUID);
    // Appends the two knots, then the warning 0.1 s later. A peer's
    // non-finite knot or a path past the segment cap is malformed.
    virtual void local_setPath(ReceivedPacket* from, Vector point1, Vector control1, Vector point2, Vector control2);
    // 1: clients' warning beam, the strike a second later; 2: the server's
    // hits and removal, clients' lightning, flash, shake and sound.
    void local_onStateChange(ReceivedPacket* from) override;
    // Enemy's state, the state machine, the path. A peer's non-finite knot
    // is malformed.
    void netSerializeState(Packet& packet) override;

private:
    // Server: each listed player circle near the path once.
    void server_strike();
};
