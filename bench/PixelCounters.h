#pragma once
// The rasteriser's work in one frame, as counters beside its time:
// "shaded_screens", the fragments it shaded (the alpha test off), and
// "written_screens", those that reached the screen (the alpha test on), each
// divided by the window's pixels. Counted after the timing, on two more
// drawings of the frame.
#include <benchmark/benchmark.h>

#include <functional>

class OqaGraphics;

void countPixelScreens(benchmark::State& state, OqaGraphics& graphics, const std::function<void()>& drawFrame);
