#pragma once
// The object layers of the play field (GameController::layers), children of
// its play-field context in this order, which is also the drawing order: the
// rear scenery, the play, then the front scenery over it.
#include <cstdint>

enum PlayLayer : int32_t {
    LAYER_SCENERY1 = 0,
    LAYER_SCENERY2 = 1,
    // Emptied with the scenery.
    LAYER_LEVEL_HELPERS = 2,
    LAYER_EFFECTS_BACK = 3,
    LAYER_COLLECTIBLES = 4,
    LAYER_ENEMY_BULLETS = 5,
    // Emptied with the enemies at the end of a wave.
    LAYER_WAVE_HELPERS = 6,
    LAYER_ENEMIES = 7,
    LAYER_PLAYER_BULLETS = 8,
    LAYER_EFFECTS_MIDDLE = 9,
    // Made and replicated like the others; nothing uses it.
    LAYER_SPARE = 10,
    LAYER_SATELLITES = 11,
    LAYER_SHIPS = 12,
    LAYER_EFFECTS_FRONT = 13,
    LAYER_SCENERY3 = 14,
    LAYER_SCENERY4 = 15,
};
constexpr int NUM_LAYERS = 16;
