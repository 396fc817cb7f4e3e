#pragma once
// The fragments a drawing sends through OpenGL's per-fragment tests, counted
// by a GL_SAMPLES_PASSED occlusion query around it: drawn as the engine draws
// (written: the alpha test drops fragments of alpha 0), then drawn again
// with the alpha test off (shaded: every fragment the rasteriser made).
#include <cstdint>
#include <functional>

class OqaGraphics;

struct FragmentCount {
    // False where the context has no occlusion queries.
    bool bCounted = false;
    uint64_t written = 0;
    uint64_t shaded = 0;
};

// draw() draws one whole frame, from setInitialFrameRenderState on; it runs twice.
FragmentCount countFragments(OqaGraphics& graphics, const std::function<void()>& draw);
