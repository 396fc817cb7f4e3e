// The galaxy zoom: its music, the two subtitles, the four pointers each with
// a pop, the orange ring round the spot, the star streaks and the close.
#include "game/screens/StoryGalaxyZoom.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/ResourceManager.h"
#include "game/effects/WarningStrip.h"
#include "game/player/SpeechBubble.h"
#include "game/screens/StoryRouteMap.h"
#include "game/hud/TextDisplay.h"
#include "menu/RingTransition.h"
#include "support/LogicalScreen.h"
#include "support/StoryRig.h"

namespace {

template <class T>
std::vector<T*> childrenOf(const OqaBase& layer) {
    std::vector<T*> out;
    for (BasicLink* link = layer.firstChild; link; link = link->next)
        if (auto* t = dynamic_cast<T*>(link)) out.push_back(t);
    return out;
}

}  // namespace

TEST(StoryGalaxyZoom, SubtitlesPointersRingStreaksAndClose) {
    StoryRig rig;
    Sound* pop = rig.game.addSound(L"pop");
    rig.streaks().targetCoverage = 0.0f;
    StoryGalaxyZoom scene;
    EXPECT_EQ(scene.music, rig.game.resources->find(L"musicTheme", false));
    EXPECT_EQ(scene.speaker, nullptr);

    // Nothing before 4.5 s; a subtitle after.
    rig.run(scene, 4.45, 0.05);
    EXPECT_EQ(scene.subtitle->firstChild, nullptr);
    rig.run(scene, 4.55, 0.05);
    EXPECT_NE(scene.subtitle->firstChild, nullptr);
    rig.run(scene, 8.45, 0.05);
    const BasicLink* first = scene.subtitle->firstChild;
    rig.run(scene, 8.55, 0.05);
    EXPECT_NE(scene.subtitle->firstChild, first);

    struct Pointer {
        double time;
        float x, y;
    };
    const Pointer pointers[] = {{9.5, -262, -97}, {12.5, -252, -77}, {15.5, -272, -107}, {20.5, -262, -97}};
    for (const Pointer& p : pointers) {
        SCOPED_TRACE(p.time);
        rig.run(scene, p.time - 0.05, 0.05);
        // Nothing mixes, so plays never end: "pop" allows three at once.
        rig.game.audio->stopAll();
        rig.run(scene, p.time + 0.05, 0.05);
        EXPECT_EQ(rig.game.soundStarts(pop), 1);
        const std::vector<SpeechBubble*> bubbles = childrenOf<SpeechBubble>(*scene.propLayer);
        ASSERT_FALSE(bubbles.empty());
        SpeechBubble* bubble = bubbles.back();
        EXPECT_EQ(bubble->style, 1);
        EXPECT_FLOAT_EQ(bubble->position.x, p.x);
        EXPECT_FLOAT_EQ(bubble->position.y, p.y);
        EXPECT_GT(bubble->displayTime, 2.0);
    }
    // The ring came with the last pointer.
    const std::vector<WarningStrip*> rings = childrenOf<WarningStrip>(*scene.propLayer);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_FLOAT_EQ(rings[0]->position.x, -247.0f);
    EXPECT_FLOAT_EQ(rings[0]->position.y, -99.0f);
    EXPECT_EQ(rings[0]->color & 0x00ffffffu, 0x00ff8000u);

    // Streaks at 23.5 s, the close at 25.5 s.
    rig.run(scene, 23.45, 0.05);
    EXPECT_FLOAT_EQ(rig.streaks().targetCoverage, 0.0f);
    rig.run(scene, 23.55, 0.05);
    EXPECT_FLOAT_EQ(rig.streaks().targetCoverage, 1.0f);
    rig.run(scene, 25.45, 0.05);
    EXPECT_FALSE(scene.bCloseRequested);
    rig.run(scene, 25.55, 0.05);
    EXPECT_TRUE(scene.bCloseRequested);
}

// A peer without a resource service or application object (a bare engine
// that plays a game) plays the star maps through without pictures or sounds.
TEST(StoryGalaxyZoom, StarMapsPlayThroughOnAPeerWithoutResources) {
    LogicalScreen screen(800, 480);
    StoryGalaxyZoom zoom;
    StoryRouteMap map(8, false, nullptr);
    for (Context* scene : {static_cast<Context*>(&zoom), static_cast<Context*>(&map)}) {
        while (!scene->bCloseRequested && scene->time < 30.0) {
            screen.setFrameDelta(0.1);
            scene->tickContext(0.0, 0.0);
        }
        EXPECT_TRUE(scene->bCloseRequested);
    }
    EXPECT_FLOAT_EQ(map.progress.value, map.route.totalLength);
}
