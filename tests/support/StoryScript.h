#pragma once
// The script of a story scene as its Part gives it, and a check that plays a
// fresh scene at a frame step to its close: every line runs once, in order,
// in the first frame whose clock reaches its time, as the subtitle (new
// glyphs showing it for its display time) or as a new bubble of the speaker
// (mirrored or not, shown for its display time); the scene closes in the
// first frame that reaches its length, and not before.
//
//   expectScript<StoryFinale>(rig, FINALE, 1.0 / 60.0);
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/player/SpeechBubble.h"
#include "game/screens/StoryDialogue.h"
#include "game/screens/StoryOverlay.h"
#include "game/session/AnimatedGlyph.h"
#include "game/session/TextDisplay.h"
#include "support/StoryRig.h"

struct StoryScript {
    // Time, text, display time, a bubble (true) or the subtitle.
    std::vector<StoryLine> lines;
    bool bMirrored;
    double firstAction;
    double length;
};

namespace storyscript {

// The children of a layer that are T, in order.
template <class T>
std::vector<T*> childrenOfType(const OqaBase& layer) {
    std::vector<T*> out;
    for (BasicLink* link = layer.firstChild; link; link = link->next)
        if (auto* t = dynamic_cast<T*>(link)) out.push_back(t);
    return out;
}

// The subtitle shown this frame, or NULL.
inline const AnimatedGlyph* freshSubtitle(const StoryOverlay& scene, double step) {
    auto* glyph = dynamic_cast<const AnimatedGlyph*>(scene.subtitle->firstChild);
    return glyph && glyph->timeInState <= step + 1e-9 ? glyph : nullptr;
}

// The bubble made this frame (the prop layer's last child), or NULL.
inline const SpeechBubble* freshBubble(const StoryOverlay& scene, double seconds, double step) {
    auto* bubble = dynamic_cast<const SpeechBubble*>(scene.propLayer->lastChild);
    return bubble && bubble->displayTime > seconds - step - 1e-6 ? bubble : nullptr;
}

}  // namespace storyscript

template <class Scene>
void expectScript(StoryRig& rig, const StoryScript& script, double step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    Scene scene;
    EXPECT_DOUBLE_EQ(scene.timeline.first(), script.firstAction);
    EXPECT_DOUBLE_EQ(scene.timeline.length(), script.length);
    scene.onActivate(true);
    size_t next = 0;
    while (!scene.bCloseRequested && scene.time < script.length + 1.0) {
        const size_t before = scene.dialogue.shown.size();
        rig.frame(scene, step);
        const double now = scene.time;
        for (size_t i = before; i < scene.dialogue.shown.size(); ++i, ++next) {
            ASSERT_LT(next, script.lines.size()) << "a line too many at " << now;
            const StoryLine& line = script.lines[next];
            SCOPED_TRACE(testing::Message() << "line " << next << " at " << line.time);
            EXPECT_EQ(scene.dialogue.shown[i].textID, line.textID);
            EXPECT_DOUBLE_EQ(scene.dialogue.shown[i].time, now);
            // The first frame that reaches the line's time.
            EXPECT_GE(now + 1e-9, line.time);
            EXPECT_LT(now - step, line.time + 1e-9);
            if (line.bHero) {
                const SpeechBubble* bubble = storyscript::freshBubble(scene, line.seconds, step);
                ASSERT_NE(bubble, nullptr);
                EXPECT_LE(bubble->displayTime, line.seconds + 1e-6);
                EXPECT_FLOAT_EQ(bubble->scale.x, script.bMirrored ? -1.0f : 1.0f);
            } else {
                const AnimatedGlyph* glyph = storyscript::freshSubtitle(scene, step);
                ASSERT_NE(glyph, nullptr);
                EXPECT_NEAR(glyph->endTime + 2.0 * glyph->delay, line.seconds, 1e-6);
            }
        }
        // Closed exactly in the frame that reaches the length.
        EXPECT_EQ(scene.bCloseRequested, now >= script.length) << "at " << now;
    }
    EXPECT_EQ(next, script.lines.size());
    EXPECT_TRUE(scene.bCloseRequested);
}
