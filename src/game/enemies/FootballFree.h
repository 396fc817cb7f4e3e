#pragma once
// A football that another enemy holds and then kicks: after a delay it
// flies from a kick point on its holder, spinning, to a random place just
// below the play field's bottom edge and is removed there. It can be shot
// down; if its holder goes before the kick it vanishes in a puff.
#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "game/enemies/Enemy.h"

class Packet;

class FootballFree : public Enemy {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_NEW = 0, STATE_HELD = 1, STATE_KICKED = 2 };
    // Units per second of the kicked ball.
    static constexpr float KICK_SPEED = 200.0f;

    ObjectRef<Enemy> holder{this};
    // The kick point in the holder's own coordinates.
    Vector kickOffset;
    // Radians per second about z after the kick (clients only).
    float spin = 0.0f;

    // "football:0", 3000 points, not counted in the statistics.
    FootballFree();
    ~FootballFree() override = default;

    // Sends local_construct to every peer and runs it here.
    void construct(Enemy* newHolder, double kickDelay, const Vector& newKickOffset);
    // Holder, kick point, 3000 hit points, the circle; held, kicked after
    // the delay. A peer's holder that is the ball itself, a negative or
    // non-finite delay or offset is malformed.
    virtual void local_construct(ReceivedPacket* from, Enemy* newHolder, double kickDelay, const Vector& newKickOffset);

    // The navigator's place, the spin; the server's vanish when the holder goes.
    void tick(double time, double delta) override;
    // The kick: the path from the kick point to below the bottom edge.
    void local_onStateChange(ReceivedPacket* from) override;
    // Points to the killer's player, then the puff.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // The puff only.
    void local_vanish() override;
    // Enemy's state, the state, holder, kick point (x, y halves).
    void netSerializeState(Packet& packet) override;

    // The spin of a kick from one point to another: clockwise to the right.
    static float kickSpin(const Vector& from, const Vector& to);

private:
    // Clients: smoke and "pop".
    void puff();
};
