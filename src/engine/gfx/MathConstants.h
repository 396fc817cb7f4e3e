#pragma once
// The circle constants of the engine's and the game's float maths: one
// definition, so that every file turns by the same amount.
constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_PI = 6.2831855f;
constexpr float EIGHTH_PI = 0.3926991f;
constexpr float QUARTER_PI = 0.7853982f;
constexpr float THREE_HALF_PI = 4.712389f;
constexpr float FOUR_PI = 12.566371f;
constexpr float SIX_PI = 18.849556f;
constexpr float EIGHT_PI = 25.132742f;
