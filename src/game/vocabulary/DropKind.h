#pragma once
// What an enemy may carry and drop at its death (Enemy::setCarried). Each
// kind is rolled on its own, except DROP_ATOM to DROP_FOOD1: the first of
// those whose roll passes is dropped and the rest of the group is skipped.
#include <cstdint>

enum DropKind : int32_t {
    DROP_ATOM = 0,
    DROP_GIFT = 1,
    DROP_FOOD1 = 2,
    // Drops nothing.
    DROP_NOTHING = 3,
    DROP_KEY = 4,
    DROP_FOOD2 = 5,
    DROP_COIN2 = 6,
    // Coin 0 or 1, rarely 2.
    DROP_RANDOM_COIN = 7,
    DROP_FOOD9 = 8,
    DROP_FOOD8 = 9,
    DROP_FOOD7 = 10,
    DROP_FOOD3 = 11,
    DROP_FOOD4 = 12,
    DROP_FOOD5 = 13,
    DROP_FOOD6 = 14,
    // Food 3 to 6 at random.
    DROP_RANDOM_FOOD = 15,
    DROP_FOOD0 = 16,
};
constexpr int NUM_DROP_KINDS = 17;
