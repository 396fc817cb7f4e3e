#pragma once
// The frame's debug overlays, by the bits of the engine's debugLevel: the
// fps line (1), the status lines (2) and the frame-time and memory graphs
// (4), drawn over the console in the console's camera.
#include <string>
#include <vector>

class DebugOverlay {
public:
    // The lines of bits 1 and 2 for the frame just rendered, top first.
    static std::vector<std::wstring> buildLines(int debugLevel);
    // Draws everything debugLevel asks for; the engine frame calls it.
    static void draw();

private:
    static void drawGraphs(float right, float bottom);
};
