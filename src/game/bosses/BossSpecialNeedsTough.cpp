/*
 * Raises the fight's hit points and points, and inherits its states and attacks unchanged.
 */
#include "game/bosses/BossSpecialNeedsTough.h"

OQA_IMPLEMENT_HASHED_CLASS(BossSpecialNeedsTough, 0x0113d14eu, OQA_PARENT(BossSpecialNeedsA),
                           OQA_LINK_FACTORY(BossSpecialNeedsTough))

BossSpecialNeedsTough::BossSpecialNeedsTough() {
    startHitPoints = TOUGH_HIT_POINTS;
    points = TOUGH_HIT_POINTS;
}
