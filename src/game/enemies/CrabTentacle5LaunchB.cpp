/*
 * Picks the three joint angles, in radians, that belong to a pose state and sends them with
 * sendPose.
 */
#include "game/enemies/CrabTentacle5LaunchB.h"

#include "engine/gfx/MathConstants.h"

OQA_IMPLEMENT_HASHED_CLASS(CrabTentacle5LaunchB, 0x39893044u, OQA_PARENT(CrabTentacle5Launch),
                           OQA_LINK_FACTORY(CrabTentacle5LaunchB))

void CrabTentacle5LaunchB::applyPose(int32_t poseState) {
    static constexpr float REST[3] = {3.0f * PI / 8.0f, -PI / 2.0f, -PI / 4.0f};
    // The second angle swings 225 degrees, from -90 in the wind-up to 135 here.
    static constexpr float THROW[3] = {PI / 2.0f, 3.0f * PI / 4.0f, PI / 4.0f};
    // Differs from REST only in the first angle, 45 degrees instead of 67.5.
    static constexpr float WIND_UP[3] = {PI / 4.0f, -PI / 2.0f, -PI / 4.0f};
    switch (poseState) {
        case STATE_REST: sendPose(REST); break;
        case STATE_THROW: sendPose(THROW); break;
        case STATE_WIND_UP: sendPose(WIND_UP); break;
        default: break;
    }
}
