// Story scenes drawn from the generated data set: the dinner at 50 s (the
// hero's ship at the space burger), the feathers at 12 s (the battleship
// crossing the darkening sun, feathers and the second subtitle) and the
// oracle's briefing at 20 s (the fortune teller, the hero's ship and the
// oracle's bubble). Each frame is saved as a PNG for review.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/screens/AnimatedProp.h"
#include "game/screens/CutsceneShip.h"
#include "game/screens/StoryIntroDinner.h"
#include "game/screens/StoryIntroFeathers.h"
#include "game/screens/StoryOracleBriefing.h"
#include "support/GraphicsScene.h"
#include "support/MenuFrameRig.h"

namespace {

struct StoryFrameRig : MenuFrameRig {
    StoryFrameRig() {
        global->profiles.addProfile(L"Ace");
        global->profiles.setCurrentProfile(0);
    }
    // The scene shown at that time, in frames of that step.
    void play(StoryOverlay* scene, double seconds, double step = 0.5) {
        stack->push(scene);
        frames(static_cast<int>(seconds / step + 0.5), 10.0f, 10.0f, step);
    }
};

}  // namespace

TEST(StoryIntroFrame, DinnerAtFiftySeconds) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    StoryFrameRig rig;
    auto* dinner = new StoryIntroDinner();
    rig.play(dinner, 50.0);
    const GraphicsScene::Snapshot frame = rig.draw("story-intro-dinner-50s.png");
    // The camera rests at (800, 0): the burger at (900, 0) stands 100 right
    // of the centre, the ship at (725, -50) 75 left of it and 50 down.
    EXPECT_GT(litMenuPixels(frame, 60, -40, 140, 40), 1500) << "burger";
    EXPECT_GT(litAround(frame, -75, -50, 20), 200) << "ship";
    // Between the two lines: no subtitle, no bubble.
    EXPECT_LT(whiteMenuPixels(frame, -300, -235, 300, -200), 20) << "subtitle";
}

TEST(StoryIntroFrame, FeathersAtTwelveSeconds) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    StoryFrameRig rig;
    auto* feathers = new StoryIntroFeathers();
    // A burst a frame at most: frames as short as the program's.
    rig.play(feathers, 12.0, 1.0 / 30.0);
    const GraphicsScene::Snapshot frame = rig.draw("story-intro-feathers-12s.png");
    // The battleship has flown 12/25 of its way: (-67.2, 2.88).
    EXPECT_NEAR(feathers->battleship->position.x, -67.2f, 0.1f);
    EXPECT_GT(litAround(frame, -67, 3, 40), 1500) << "battleship";
    // Some eighty feathers by now, pale over the sun and its glow above the
    // subtitle.
    EXPECT_GT(feathers->featherLayer->getChildCount(), 60u);
    EXPECT_GT(countSnapshotPixels(frame, -400, 60, 400, 240,
                                  [](uint32_t c) { return redOf(c) > 180 && greenOf(c) > 180 && blueOf(c) > 180; }),
              5000)
        << "feathers";
    // The second subtitle at the bottom.
    EXPECT_GT(whiteMenuPixels(frame, -300, -235, 300, -200), 300) << "subtitle";
}

TEST(StoryIntroFrame, OracleBriefingAtTwentySeconds) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    StoryFrameRig rig;
    auto* briefing = new StoryOracleBriefing();
    rig.play(briefing, 20.0);
    const GraphicsScene::Snapshot frame = rig.draw("story-oracle-briefing-20s.png");
    // The fortune teller in the middle, the hero's ship at (-150, -100).
    EXPECT_GT(litAround(frame, 0, 0, 30), 800) << "fortune teller";
    EXPECT_GT(litAround(frame, -150, -100, 20), 200) << "ship";
    // The oracle's line of 18.1 opens up and to the left of (-80, 0).
    EXPECT_GT(litMenuPixels(frame, -330, 0, -80, 80), 3000) << "bubble";
}
