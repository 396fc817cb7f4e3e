/*
 * Replaces the fight's hit points, points and knife speed, and inherits its states and attacks
 * unchanged.
 */
#include "game/bosses/BossSpecialForcesTough.h"

OQA_IMPLEMENT_HASHED_CLASS(BossSpecialForcesTough, 0x2fd6d961u, OQA_PARENT(BossSpecialForcesA),
                           OQA_LINK_FACTORY(BossSpecialForcesTough))

BossSpecialForcesTough::BossSpecialForcesTough() {
    startHitPoints = TOUGH_HIT_POINTS;
    points = TOUGH_HIT_POINTS;
    knifeSpeed = TOUGH_KNIFE_SPEED;
}
