#pragma once
// The jellyfish boss's fight: 120,000 hit points, four tentacles on the
// left of the bell, a satellite at the right edge at the start, and a cycle
// of nine states that repeats until it dies: rise to its rest point and
// hover (1), fan the tentacles (2), four volleys 1 s apart (3), leave
// upwards (4), send eight small jellyfish across while it sweeps the field
// (5), come in from the right (6), swing the tentacles forward (7), eight
// spread volleys 0.5 s apart (8), leave upwards (9). A volley state returns
// through state 0, so that the return to it is a change again.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "game/bosses/BossJellyfish.h"

class BossJellyfishTentacle;

class BossJellyfishA : public BossJellyfish {
    OQA_DECLARE_CLASS();

public:
    enum {
        STATE_VOLLEY_RETURN = 0,
        STATE_RISE = 1,
        STATE_FAN = 2,
        STATE_VOLLEYS = 3,
        STATE_LEAVE = 4,
        STATE_SWEEP = 5,
        STATE_RETURN = 6,
        STATE_SWING = 7,
        STATE_SPREAD_VOLLEYS = 8,
        STATE_LEAVE_AGAIN = 9,
    };
    static constexpr int TENTACLES = 4;
    static constexpr int32_t HIT_POINTS = 120000;
    static constexpr int32_t VOLLEYS = 4;
    static constexpr int32_t SPREAD_VOLLEYS = 8;
    static constexpr int MINIONS = 8;
    // The tentacles' fire and reach order: 1, 3, 4, 2.
    static constexpr int TENTACLE_ORDER[TENTACLES] = {0, 2, 3, 1};

    // (w/8, 0, 0) and (w/4, h/5, 0) of the logical screen.
    Vector restPointA;
    Vector restPointB;
    // In creation order; a peer naming anything but a tentacle is malformed.
    ObjectRef<BossJellyfishTentacle> tentacles[TENTACLES] = {ObjectRef<BossJellyfishTentacle>{this},
                                                             ObjectRef<BossJellyfishTentacle>{this},
                                                             ObjectRef<BossJellyfishTentacle>{this},
                                                             ObjectRef<BossJellyfishTentacle>{this}};
    int32_t volleyCounter = 0;

    BossJellyfishA();
    ~BossJellyfishA() override = default;

    void construct();
    // Every peer: the body's set-up, the hit points, the tentacles, the
    // entry satellite, then state 1 at once.
    void local_construct(ReceivedPacket* from) override;
    void local_onStateChange(ReceivedPacket* from) override;
    // The body's state, the state machine, the four tentacles, the counter.
    void netSerializeState(Packet& packet) override;

protected:
    // Every live tentacle, in the fire order, reaches as asked.
    void restPose();
    // Server: each live tentacle fires from its fire point (angle pi).
    void volley(int32_t mode);
};
