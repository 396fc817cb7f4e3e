// The scenery of a game without one answers "none" to what a prefab wave
// asks of the level.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/object/OqaBase.h"
#include "game/framework/Scenery.h"

TEST(Scenery, NoneHasNoRailTriggerAndPlacesNothing) {
    const Scenery& none = Scenery::none();
    EXPECT_EQ(&Scenery::of(nullptr), &none);

    // No trigger of any editor UID, and none due over the whole rail.
    for (const int32_t uid : {0, 1, 40, -1}) EXPECT_FALSE(none.findRailTrigger(uid).has_value()) << uid;
    std::vector<int32_t> due;
    none.forEachDueRailTrigger(0, 1.0e9f, [&](int32_t uid) { due.push_back(uid); });
    EXPECT_TRUE(due.empty());

    // Firing and placing leave the helpers layer as it was.
    Oqa engine{Oqa::BareTag{}};
    OqaBase helpers;
    none.fireRailTrigger(40);
    none.placeCircleHelpers(&helpers, 1.0f);
    EXPECT_EQ(helpers.firstChild, nullptr);
}
