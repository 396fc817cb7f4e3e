#pragma once
// A level's formation for the formation tests: a rail trigger spawns a 4 x 3
// grid (240 x 120, waving, held by its program at (0, 120)) and a delay
// group of twelve chicks, one every 0.1 s, whose program flies each in along
// a path from the top left in 1 s and then glues it to its knot of the grid
// in spiral order.
#include <cstdint>

#include "EnemySpawnRig.h"

enum : int32_t {
    FORM_TRIGGER = 900,
    FORM_GRID = 901,
    FORM_GROUP = 902,
    FORM_CHICK = 903,
    FORM_NAVIGATOR = 904,
    FORM_PATH = 905,
    FORM_GOTO = 906,
    FORM_GLUE = 907,
    FORM_GRID_NAVIGATOR = 908,
    FORM_GRID_PLACE = 909,
};

void buildFormationLevel(EnemyLevel& l);
