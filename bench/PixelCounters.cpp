/*
 * Turns one frame's fragment counts into multiples of the window's area and stores them as
 * benchmark counters.
 */
#include "PixelCounters.h"

#include "engine/gfx/OqaGraphics.h"
#include "support/FragmentCount.h"

void countPixelScreens(benchmark::State& state, OqaGraphics& graphics, const std::function<void()>& drawFrame) {
    const FragmentCount count = countFragments(graphics, drawFrame);
    const double screen = double(graphics.windowWidth) * double(graphics.windowHeight);
    // Both counters stay absent, rather than reading zero, when nothing was counted or an empty
    // window would make the divisor zero.
    if (!count.bCounted || screen <= 0.0) return;
    // At 800 x 480, 768000 shaded fragments give 2.0.
    state.counters["shaded_screens"] = double(count.shaded) / screen;
    state.counters["written_screens"] = double(count.written) / screen;
}
