#pragma once
// The circle constants of the engine's and the game's float maths: one
// definition, so that every file turns by the same amount.
constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_PI = 6.2831855f;
