/*
 * Starts the generator from state zero and pins its first three draws, which the braced list
 * evaluates left to right.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/level/TrivialMember.h"

TEST(TrivialMember, DrawsTheUpperBitsOfEachNewState) {
    TrivialMember random;
    random.state = 0;
    const std::vector<int32_t> draws = {random.draw(), random.draw(), random.draw()};
    EXPECT_EQ(draws, (std::vector<int32_t>{38, 7719, 54006}));
}
