#include "LevelRecipe.h"

namespace levelgen {

namespace {

// Colours as the renderer stores them: 0xAABBGGRR.
const std::vector<LevelRecipe> kLevelRecipes = {
    // Water: from the surface down into the deep over seaweed and rocks.
    {L"water", "./levels/water.lev", LevelRecipe::FLOOR, 240.0f, -1400.0f, 40.0f, 50.0f, 1100.0f, 0,
     0xffa08a70u, 0xffb0a888u, 0xff50b040u, true, 0xff5a3a20u, L"circleBlur:0", 0xc0b070ffu, 2, L"underwaterRock:0",
     0xff7a8a90u, nullptr, 0, 0,
     {L"CUTSCENEPLANETWATERARRIVE5", nullptr, nullptr, nullptr, L"CUTSCENEPLANETWATERARRIVE1", nullptr, nullptr,
      nullptr, nullptr, nullptr},
     2, 6, LevelRecipe::CAST_WATER},
    // Cave: a black tunnel between floor and ceiling.
    {L"cave", "./levels/cave.lev", LevelRecipe::TUNNEL, 0.0f, -200.0f, 30.0f, 55.0f, 1150.0f, 0, 0xff60708au,
     0xff8090a8u, 0xff906050u, false, 0u, L"flareSmall:0", 0xe0ffe080u, 3, L"underwaterRock:0", 0xff506070u, nullptr, 0,
     0,
     {L"CUTSCENEPLANETCAVEARRIVE1", nullptr, nullptr, L"BUBBLESUCKER", nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr},
     4, 7, LevelRecipe::CAST_CAVE},
    // Storm: open ground swept by the storm.
    {L"storm", "./levels/storm.lev", LevelRecipe::SURFACE, 0.0f, 120.0f, 40.0f, 60.0f, 1300.0f, 0, 0xffa0a8a8u,
     0xffc8d0d0u, 0xff90a0a0u, true, 0xff505858u, L"flare4:0", 0xa0ffd0a0u, 1, L"underwaterRock:0", 0xffb0b8c0u,
     L"circleBlur:0", 0x60a0a0a0u, 1,
     {nullptr, L"CUTSCENEWIN2X7", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, 3, 5, LevelRecipe::CAST_STORM},
    // Earth: down from the sky to the surface.
    {L"earth", "./levels/earth.lev", LevelRecipe::SURFACE, 800.0f, -960.0f, 30.0f, 55.0f, 1150.0f, 7, 0xff5080a8u,
     0xff6090b8u, 0xff40a050u, true, 0xff405060u, L"flareBig:0", 0x804080ffu, 1, L"underwaterRock:0", 0xff506878u,
     L"circleBlur:0", 0x90ffffffu, 2,
     {L"BUBBLEEARTH0", nullptr, L"BUBBLEEARTH2", nullptr, L"BUBBLEEARTH5", nullptr, nullptr, L"BUBBLEEARTH8",
      nullptr, nullptr},
     1, 8, LevelRecipe::CAST_EARTH},
};

}  // namespace

const std::vector<LevelRecipe>& levelRecipes() { return kLevelRecipes; }

}  // namespace levelgen
