/*
 * Turns a pose state into three fixed joint angles in radians and passes them to sendPose.
 */
#include "game/enemies/CrabTentacle5LaunchA.h"

#include "engine/gfx/MathConstants.h"

OQA_IMPLEMENT_HASHED_CLASS(CrabTentacle5LaunchA, 0x38e5e521u, OQA_PARENT(CrabTentacle5Launch),
                           OQA_LINK_FACTORY(CrabTentacle5LaunchA))

void CrabTentacle5LaunchA::applyPose(int32_t poseState) {
    static constexpr float REST[3] = {PI / 4.0f, -PI / 2.0f, -3.0f * PI / 8.0f};
    // From wind-up to throw the second angle goes from -90 to 112.5 degrees, a swing of 202.5.
    static constexpr float THROW[3] = {PI / 4.0f, 5.0f * PI / 8.0f, PI / 2.0f};
    static constexpr float WIND_UP[3] = {-PI / 8.0f, -PI / 2.0f, -PI / 4.0f};
    switch (poseState) {
        case STATE_REST: sendPose(REST); break;
        case STATE_THROW: sendPose(THROW); break;
        case STATE_WIND_UP: sendPose(WIND_UP); break;
        default: break;
    }
}
