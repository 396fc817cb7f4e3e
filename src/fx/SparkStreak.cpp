#include "fx/SparkStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Skin.h"

SparkStreak::SparkStreak(Skin* skin, uint32_t colour, float x, float y, float z, float length_, float angle_,
                         double rate_)
    : startZ(z), angle(angle_), length(length_), rate(rate_) {
    startPosition[0] = x;
    startPosition[1] = y;
    direction = Vector(std::cos(angle_), std::sin(angle_), 0.0f);
    bSkipVisibility = true;
    if (skin != pSkin) {
        pSkin = skin;
        updateVisuals();
    }
    rotation.z = angle_;
    updateVisuals();
    color = colour;
    setScale(0.0f);
}

void SparkStreak::tick(double time, double delta) {
    // The state machine's clock.
    OqaBase::tick(time, delta);

    // Head and tail along the course, each easing out.
    const float s = static_cast<float>(timeInState * rate);
    const float h = std::min(1.0f, std::max(0.0f, s));
    const float w = std::min(1.0f, std::max(0.0f, s - 0.25f));
    const float head = length * (1.0f - (1.0f - h) * (1.0f - h));
    const float tail = 1.25f * length * (1.0f - (1.0f - w) * (1.0f - w));

    // The streak spans head to tail; a skin without width gives no length.
    const Vector newPosition(startPosition[0] + direction.x * head, startPosition[1] + direction.y * head,
                             startZ + direction.z * head);
    const float skinWidth = pSkin ? pSkin->size.width : 0.0f;
    const float sx = skinWidth != 0.0f ? (head - tail) / skinWidth : 0.0f;
    const Vector newScale(sx, std::max(0.25f, sx * 0.5f), 1.0f);
    setTransform(nullptr, &newPosition, nullptr, &newScale, nullptr);

    // The tail has overtaken the head.
    if (tail > head) bDestroyRequested = true;
}
