#pragma once
// A soap bubble sitting on an enemy: no weapon hurts it, a hit only makes it
// wobble. It bursts once the enemy it is bound to (or, when it was given
// one, its partner) is gone, and meanwhile blinks: up for shownTime, popped
// (hidden, no circle) for poppedTime, first popping `delay` after it was made.
#include "engine/core/object/ObjectReference.h"
#include "fx/InterpolatedValue.h"
#include "game/enemies/Enemy.h"

class BubbleShield : public Enemy {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_UP = 0, STATE_POPPED = 1 };

    // Shortest stay in either state: one engine frame. Shorter times would
    // schedule each state at once from the other's entry without end.
    static constexpr double MIN_STATE_TIME = 0.001;

    ObjectRef<Enemy> boundObject{this};
    ObjectRef<Enemy> partnerObject{this};
    // A partner was given at construction.
    bool bHasPartner = false;
    // Wobble strength: 1 on a hit, back to 0 in one second.
    InterpolatedValue wobble{1, true, false, 1.0f};
    double shownTime = 0.0;
    double poppedTime = 0.0;
    // Uniform scale that gives the bubble its diameter.
    float size = 0.0f;

    // Skin "bubble:0"; not counted in the statistics.
    BubbleShield();
    ~BubbleShield() override;

    // Sends the set-up to every peer and runs it here.
    void construct(Enemy* bound, Enemy* partner, float radius, double delay, double newShownTime,
                   double newPoppedTime);
    // References, times, one hit point, the zero-damage circle, the size and
    // the first pop after `delay`.
    virtual void local_construct(ReceivedPacket* from, Enemy* bound, Enemy* partner, float radius, double delay,
                                 double newShownTime, double newPoppedTime);

    // Follows the navigator with the wobble's squash; the server bursts it
    // when its enemies are gone, else copies the bound enemy's intangibility.
    void tick(double time, double delta) override;
    // The wobble restarts at full strength; clients: "bubbleGlop".
    void local_onZeroDamageTaken(ReceivedPacket* from, GameObject* attacker, const Vector& hitPosition) override;
    // Hidden and without circle while popped; schedules the other state.
    void local_onStateChange(ReceivedPacket* from) override;
    // Clients: "bubblePop" unless it was popped.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // The circles, then the hidden flag of the state.
    void netPostReplicate() override;
    // Enemy's state, the state machine, both references, the partner bit,
    // the two times and the size.
    void netSerializeState(Packet& packet) override;

    // The squash factor of wobble strength w: 1 + 0.1 w sin(32 w).
    static float squash(float w);
    // A state's stay as scheduled: at least MIN_STATE_TIME.
    static double stateTime(double seconds);

private:
    // The first circle, or NULL.
    CollisionCircle* firstCircle() const;
};
