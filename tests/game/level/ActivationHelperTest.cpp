#include <gtest/gtest.h>

#include "game/controller/GameController.h"
#include "game/level/ActivationHelper.h"
#include "support/GameRig.h"

TEST(ActivationHelper, ReachedOnlyPastItsLength) {
    GameRig rig;
    ActivationHelper mark;
    mark.activationLength = 250.0f;
    struct Case {
        float travelled;
        bool bActivated;
    };
    const Case cases[] = {{0.0f, false}, {249.0f, false}, {250.0f, false}, {250.5f, true}, {9000.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.travelled);
        rig.serverController()->cameraRail.distance = c.travelled;
        rig.onServer([&] { EXPECT_EQ(mark.isActivated(), c.bActivated); });
    }
    // Not an editor object: the owner publishes it.
    EXPECT_EQ(mark.getRuntimeClass()->classID, 0x985d135cu);
    EXPECT_EQ(mark.getRuntimeClass()->parentClass, &OqaBase::classRecord);
}
