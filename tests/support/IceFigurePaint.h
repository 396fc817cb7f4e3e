#pragma once
// The ice boss's figure painted into the data set's blank stand-in of
// "bossIceLUT" (16 x 16 frames side by side), so that a boss made in a test
// has cubes to build itself from.
#include <cstdint>

class GameRig;

// A square block of the frame made white with the alpha.
void paintIceBlock(GameRig& rig, int frame, int left, int top, int size, uint32_t alpha);

// A 4 x 4 block of the body (8 cubes) and 2 x 2 ones of the limbs and the
// bending limb (2 cubes each; the bending limb's twice): 16 cubes.
void paintIceFigure(GameRig& rig);
constexpr int ICE_FIGURE_CUBES = 16;
