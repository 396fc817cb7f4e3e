#include "menu/RingTransition.h"

#include <algorithm>

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"

RingTransition::RingTransition() { bSkipVisibility = true; }

void RingTransition::tick(double, double delta) {
    const float step = RATE * static_cast<float>(delta);
    if (coverage < targetCoverage) coverage = std::min(coverage + step, targetCoverage);
    else if (coverage > targetCoverage) coverage = std::max(coverage - step, targetCoverage);
}

void RingTransition::render() {
    if (coverage == 0.0f) return;
    const OqaGraphics* graphics = OQA->pGraphics;
    const float hw = static_cast<float>(graphics ? graphics->logicalWidth / 2 : 400);
    const float hh = static_cast<float>(graphics ? graphics->logicalHeight / 2 : 240);
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(coverage, 0.0f, 1.0f) * 255.0f);
    Rect(position.x - hw, position.y + hh, position.x + hw, position.y - hh).drawFilled(alpha << 24);
}
