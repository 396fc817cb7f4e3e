#pragma once
// The bits of the engine's debugLevel (Oqa::debugLevel, the console's
// "debug" command): what each frame draws or prints for debugging.
enum DebugFlag : int {
    // The frame timing line.
    DEBUG_FRAME_LINE = 0x01,
    // The clocks, counters, memory and input lines.
    DEBUG_ENGINE_LINES = 0x02,
    DEBUG_GRAPHS = 0x04,
    DEBUG_OUTLINE = 0x08,
    DEBUG_COLLISION_CIRCLES = 0x10,
    DEBUG_BOUNDS_CIRCLES = 0x20,
    DEBUG_WHITE_OVERLAY = 0x40,
    // A renderable whose transform changed this frame gets the white overlay.
    DEBUG_CHANGED_XFORM = 0x80,
    // The game's helpers: paths, grids, navigation, the play field, the
    // campaign counters and the enemies' shapes.
    DEBUG_GAME_HELPERS = 0x100,
    // The network role's statistics display.
    DEBUG_NET_STATISTICS = 0x200,
    // Every flag above: a configured level keeps only these bits.
    DEBUG_ALL_FLAGS = 0x3FF,
};
