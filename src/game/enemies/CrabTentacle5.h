#pragma once
// One arm of the crab boss: an enemy group whose members are its links,
// from the body outwards. It stands where its navigator puts it, hands its
// transform to its first link and bends the chain into poses by ordering
// each link a delayed, eased turn, the outermost first. An arm on the left
// of the boss (x < 0) is the mirror image of a right one.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/enemies/EnemyGroup.h"

class CrabTentacle5 : public EnemyGroup {
    OQA_DECLARE_CLASS();

public:
    // The links' places: link 2 this far along link 1, the next link too
    // (in the scaled frame of the one before).
    static constexpr float LINK_STEP = 75.0f;
    // A pose's turn takes this share of its outer neighbour's duration, and
    // starts this share of that duration later.
    static constexpr double INNER_DURATION_SHARE = 0.75;
    static constexpr double INNER_DELAY_SHARE = 0.125;

    CrabTentacle5() = default;
    ~CrabTentacle5() override = default;

    // Every peer: Enemy's set-up, the navigator at the place and angle, then
    // the links of the arm type (1, 2 or 3; any other builds none). A peer's
    // non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, int32_t armType, Vector where, float angle);
    // Every peer: a turn for each live link, the outermost first at the
    // given speed; the link numbered n from the body gets a1, a2, a3 for n
    // 1 to 3 and a4 beyond. A speed of 0 or less from a peer is malformed.
    void local_setPose(ReceivedPacket* from, float a1, float a2, float a3, float a4, float speed);

    // The first link takes the arm's transform, then the group's tick.
    void tick(double time, double delta) override;
    // The first link on the arm where it stands (the links follow in order).
    void updateLook() override;

    // The mirror side: an arm left of the boss's centre.
    static bool isMirroredAt(const Vector& where) { return where.x < 0.0f; }

protected:
    // local_construct's steps; false when refused.
    bool constructArm(ReceivedPacket* from, int32_t armType, const Vector& where, float angle);
};
