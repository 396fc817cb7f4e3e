/*
 * Swings a Bezier move from side to side with a cosine. After the base step has given place and
 * heading, the phase advances, the place is shifted at right angles to the heading, and the
 * heading is then turned by a share of the swing. The phase carries over between steps.
 */
#include "game/navigation/NavGotoBezierWobble.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/gfx/MathConstants.h"
#include "game/navigation/NavGotoBezierWobbleRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavGotoBezierWobble, 0x6f7d6266, OQA_PARENT(NavGotoBezier),
                           OQA_LINK_FACTORY(NavGotoBezierWobble))

namespace {

float wrap(float x) {
    // fmod keeps the sign of x, so a negative angle needs a full turn added: -PI/2 becomes 3/2 PI.
    float r = std::fmod(x, TWO_PI);
    if (x < 0.0f) r += TWO_PI;
    return r;
}
}  // namespace

void NavGotoBezierWobble::netSerializeState(Packet& packet) {
    NavGotoBezier::netSerializeState(packet);
    packet.doHalf(&wobbleAmplitude);
    packet.doHalfDouble(&wobbleFrequency);
    packet.doHalf(&wobbleTilt);
    packet.doHalf(&wobblePhase);
}

void NavGotoBezierWobble::step(double time, double delta) {
    NavGotoBezier::step(time, delta);
    float a = targetAngle;
    wobblePhase = static_cast<float>(double(wobblePhase) + delta * wobbleFrequency);
    const float w = std::cos(wobblePhase);
    // Across the path.
    const float o = wobbleAmplitude * w;
    targetPosition.x += std::cos(a + HALF_PI) * o;
    targetPosition.y += std::sin(a + HALF_PI) * o;
    // The heading turns by up to a quarter turn, the shorter way.
    float g = a + w * HALF_PI;
    a = wrap(a);
    g = wrap(g);
    // Wrapped angles can lie on either side of zero: a = 0.1 and g = 6.2 differ by 6.1, but
    // raising a by a full turn leaves about -0.18, the short way.
    if (g - a > PI)
        a += TWO_PI;
    else if (a - g > PI)
        a -= TWO_PI;
    targetAngle = a + wobbleTilt * (g - a);
}

void NavGotoBezierWobble::local_construct2(bool bTimeBased_, float speed_, float amplitude, double frequency,
                                           float phase, float tilt) {
    local_construct(nullptr, bTimeBased_, speed_);
    wobbleAmplitude = amplitude;
    wobbleFrequency = frequency;
    wobblePhase = phase;
    wobbleTilt = tilt;
}
