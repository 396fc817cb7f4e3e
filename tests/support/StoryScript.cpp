/*
 * Plays a scene one frame at a time and holds what appeared against the script's next line. A
 * growing linesSaid tells that a line was said; new bubbles and subtitles are known by an age of
 * one step at most, so the step given to the helpers must be the one just played. In a frame
 * without a line, both must be absent.
 */
#include "support/StoryScript.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/player/SpeechBubble.h"
#include "game/screens/CutsceneShip.h"
#include "game/screens/StoryOverlay.h"
#include "game/hud/AnimatedGlyph.h"
#include "game/hud/TextDisplay.h"
#include "support/StoryRig.h"

namespace {

constexpr double EPSILON = 1e-6;
// The fortune teller's bubbles stand here.
constexpr float ORACLE_X = -80.0f;
// Text colours: a hero's bubble, an oracle's.
constexpr uint32_t HERO_TEXT = 0xfff0a800u;
constexpr uint32_t ORACLE_TEXT = 0xffff00ffu;

// Bubbles made this frame.
int freshBubbles(const StoryOverlay& scene, double step) {
    int n = 0;
    for (BasicLink* link = scene.propLayer->firstChild; link; link = link->next)
        if (auto* bubble = dynamic_cast<SpeechBubble*>(link); bubble && bubble->timeInState <= step + EPSILON) ++n;
    return n;
}

// Searched from the end of the list, so of several bubbles still on show the hindmost is taken.
SpeechBubble* lastBubble(const StoryOverlay& scene) {
    for (BasicLink* link = scene.propLayer->lastChild; link; link = link->prev)
        if (auto* bubble = dynamic_cast<SpeechBubble*>(link)) return bubble;
    return nullptr;
}

void expectLine(const StoryOverlay& scene, const ExpectedLine& line, int newBubbles, double step) {
    SCOPED_TRACE(testing::Message() << "line at " << line.time);
    // The two checks enclose the line's time in this frame. With steps of 0.5, a line at 5.1
    // belongs to the frame that ends at 5.5: 5.5 is past it and 5.0 is not. A frame later, 5.5 is
    // no longer below 5.1 and the second check fails.
    EXPECT_GE(scene.time + EPSILON, line.time);
    EXPECT_LT(scene.time - scene.delta, line.time + EPSILON);
    if (line.voice == 'S') {
        EXPECT_EQ(newBubbles, 0);
        const AnimatedGlyph* glyph = freshSubtitle(scene, step);
        ASSERT_NE(glyph, nullptr) << "no new subtitle";
        // The glyph's end time lies two delays short of the line's seconds: for 3 s and a delay of
        // 0.1 it must be 2.8.
        EXPECT_NEAR(glyph->endTime + 2.0 * glyph->delay, line.seconds, 1e-9);
        return;
    }
    EXPECT_EQ(newBubbles, 1);
    const SpeechBubble* bubble = lastBubble(scene);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->style, 0);
    EXPECT_FLOAT_EQ(bubble->scale.x, line.bMirrored ? -1.0f : 1.0f);
    // Up to one frame may have been taken off the time already: for 3 s and a frame of 0.5, a
    // value above 2.5 and up to 3 passes.
    EXPECT_GT(bubble->displayTime, line.seconds - scene.delta - EPSILON);
    EXPECT_LE(bubble->displayTime, line.seconds + EPSILON);
    if (line.voice == 'H') {
        ASSERT_NE(scene.speaker, nullptr);
        EXPECT_EQ(scene.speaker->carried.get(), bubble);
        EXPECT_EQ(bubble->textColour, HERO_TEXT);
    } else {
        // An oracle's line may come in a scene without a speaker; the comparison is then with
        // null.
        EXPECT_NE(scene.speaker ? scene.speaker->carried.get() : nullptr, bubble);
        EXPECT_EQ(bubble->textColour, ORACLE_TEXT);
        EXPECT_FLOAT_EQ(bubble->position.x, ORACLE_X);
        EXPECT_FLOAT_EQ(bubble->position.y, 0.0f);
    }
}

}  // namespace

const AnimatedGlyph* freshSubtitle(const StoryOverlay& scene, double step) {
    auto* glyph = dynamic_cast<const AnimatedGlyph*>(scene.subtitle->firstChild);
    return glyph && glyph->timeInState <= step + EPSILON ? glyph : nullptr;
}

void expectScript(StoryRig& rig, StoryOverlay& scene, const ExpectedScript& script, double step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    EXPECT_DOUBLE_EQ(scene.timeline.firstTime(), script.firstAction);
    EXPECT_DOUBLE_EQ(scene.timeline.length(), script.length);

    size_t said = 0;
    // The extra second bounds the loop, so a scene that does not close fails below instead of
    // playing on.
    while (!scene.bCloseRequested && scene.time < script.length + 1.0) {
        rig.frame(scene, step);
        const int bubbles = freshBubbles(scene, step);
        if (scene.linesSaid.size() > said) {
            // One line a frame at most: the scripts keep them seconds apart.
            ASSERT_EQ(scene.linesSaid.size(), said + 1) << "at " << scene.time;
            ASSERT_LT(said, script.lines.size()) << "an extra line at " << scene.time;
            const ExpectedLine& line = script.lines[said];
            EXPECT_EQ(scene.linesSaid[said]->stringID, line.stringID) << "line " << said;
            expectLine(scene, line, bubbles, step);
            ++said;
        } else {
            // Nothing said: no new bubble and no new subtitle.
            EXPECT_EQ(bubbles, 0) << "at " << scene.time;
            EXPECT_EQ(freshSubtitle(scene, step), nullptr) << "at " << scene.time;
        }
    }
    EXPECT_EQ(said, script.lines.size());
    EXPECT_TRUE(scene.bCloseRequested);
    // Closed in the frame that crossed the length.
    EXPECT_GE(scene.time + EPSILON, script.length);
    EXPECT_LT(scene.time - scene.delta, script.length + EPSILON);
}
