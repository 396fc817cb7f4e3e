#pragma once
// A corn cob flown along a path like a rocket, trailing glints: armed after
// its first second, it bursts into 32 popcorn pieces when its path is used
// up (no points) or when it is shot down (points). Every peer makes the
// pieces alike, so they share UIDs and places.
#include "engine/core/math/Vector.h"
#include "game/enemies/Enemy.h"

class CollectiblePopcorn;

class CornFirework : public Enemy {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_LAUNCHED = 0, STATE_ARMED = 1 };

    // Seconds since the last glint, and between glints.
    double sparkTimer = 0.0;
    double sparkInterval = 0.05;
    // The burst ring is 4 times this wide.
    float explosionSize = 0.0f;
    // The creator's aim point; kept and replicated, not read here.
    Vector targetPosition;

    // Seconds in the launched state before it may burst.
    static constexpr double ARMING_TIME = 1.0;

    // "corn:0", 6000 points.
    CornFirework();
    ~CornFirework() override = default;

    // Sends the set-up to every peer and runs it here.
    void construct(float newScale, const Vector& target, float newExplosionSize);
    // Scale, aim point, burst size, 3000 hit points, four circles.
    virtual void local_construct(ReceivedPacket* from, float newScale, Vector target, float newExplosionSize);
    // A new, unregistered piece of the burst.
    virtual CollectiblePopcorn* createPopcornPiece();
    // Every peer: 32 pieces; the server removes it; clients flash, ring and
    // pop. Once: a host's repeated call bursts nothing more.
    void local_explode();

    // Follows the navigator; the server arms it and bursts it at the path's
    // end; clients trail glints.
    void tick(double time, double delta) override;
    // Enemy's state, the state machine, the burst size, the aim point.
    void netSerializeState(Packet& packet) override;
    // Arming changes nothing to see.
    void local_onStateChange(ReceivedPacket*) override {}
    // Points to the killer's player, then the burst.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;

    // The burst ring's full radius for a burst size.
    static float ringRadius(float size) { return 4.0f * size; }

private:
    // local_explode has run.
    bool bBurst = false;

    // Server, before the navigator moves it: arming and the burst.
    void server_decide();
};
