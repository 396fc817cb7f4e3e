// The speech bubble: display time, size, wrapping, hiding and removal.
#include "game/player/SpeechBubble.h"

#include <gtest/gtest.h>

#include <string>

#include "fx/FrameSkin.h"
#include "fx/TextLine.h"
#include "fx/TextParagraph.h"
#include "support/ShipRig.h"

// The cases fit a tenth of a second per character with a floor of 2.5 s, used when the given
// seconds are zero or negative: ten characters would earn 1.0 s and get 2.5, sixty get 6.0. A
// positive duration is taken as it stands, so two characters with 4 show for 4 s.
TEST(SpeechBubble, DisplayTimeFollowsTheText) {
    ShipRig rig;
    SpeechBubble bubble(0, false);
    EXPECT_EQ(bubble.displayTime, 0.0);
    EXPECT_EQ(bubble.textColour, 0xfff0a800u);
    struct Case {
        std::wstring text;
        double seconds;
        double shown;
    };
    const Case cases[] = {
        {L"Hello pal!", 0, 2.5},
        {std::wstring(60, L'x'), 0, 6.0},
        {std::wstring(30, L'x'), -1, 3.0},
        {L"Hi", 4, 4.0},
    };
    for (const Case& c : cases) {
        // One bubble serves the whole table, so a new text has to replace the time left from the
        // last one: 3.0 after 6.0, not 9.0.
        bubble.setText(c.text, c.seconds, 0);
        EXPECT_NEAR(bubble.displayTime, c.shown, 1e-9) << c.text.size();
    }
    // An empty text hides at once and keeps the old paragraph.
    const TextParagraph* kept = bubble.paragraph;
    // The five seconds lose against the empty text. The last case left 4.0 on the clock, so the
    // zero must come from this call.
    bubble.setText(L"", 5, 0);
    EXPECT_EQ(bubble.displayTime, 0.0);
    EXPECT_EQ(bubble.paragraph, kept);
}

TEST(SpeechBubble, SizeAtLeast40AndAnchoredAtTheLowerLeft) {
    ShipRig rig;
    SpeechBubble bubble(0, false);
    bubble.setText(L"Hi", 0, 0);
    // Fetched once and read again after the second setText, so the test relies on the skin being
    // resized in place.
    const FrameSkin* skin = bubble.getFrameSkin();
    EXPECT_EQ(skin->size.width, 40.0f);
    EXPECT_EQ(skin->size.height, 40.0f);
    // The bubble extends up and right of its position.
    EXPECT_EQ(skin->origin.x, -20.0f);
    // Minus half the 40-unit side, on both axes.
    EXPECT_EQ(skin->origin.y, -20.0f);
    EXPECT_EQ(skin->insets.left, 25);
    EXPECT_EQ(skin->insets.top, 15);
    EXPECT_EQ(skin->insets.bottom, 15);
    EXPECT_EQ(skin->insets.right, 25);

    // The size follows the text plus 20.
    bubble.setText(L"Hello there", 0, 0);
    // The cast drops the fraction as the bubble does: a text 61.7 wide gives 81, not 81.7, which
    // lets the comparison be exact.
    EXPECT_EQ(skin->size.width, float(int(bubble.paragraph->width + 20)));
    EXPECT_GT(skin->size.width, 40.0f);
    EXPECT_EQ(skin->origin.x, -skin->size.width / 2);
}

TEST(SpeechBubble, WrapsAtAThirdOfTheLogicalScreen) {
    ShipRig rig;
    SpeechBubble bubble(0, false);
    // Nine-letter words of 54 units and spaces of 5: four make 231 units,
    // five 290; the wrap width is 800 / 3 - 20 = 246.
    const std::wstring word = L"abcdefghi";
    std::wstring text;
    // The space goes before each word but the first, so no trailing space can disturb the
    // wrapping.
    for (int i = 0; i < 10; ++i) text += (i ? L" " : L"") + word;
    bubble.setText(text, 0, 0);
    // Ten words at four to a line fall into 4, 4 and 2.
    ASSERT_EQ(bubble.paragraph->getLineCount(), 3);
    EXPECT_EQ(bubble.paragraph->getLine(0)->getPiece(0)->text, word + L" " + word + L" " + word + L" " + word);
    EXPECT_EQ(bubble.paragraph->getLine(2)->getPiece(0)->text, word + L" " + word);
    // A given width wins.
    bubble.setText(text, 0, 1024 / 3);
    // 1024 / 3 is integer division, 341. Five words need 290 units and six need 349, so ten words
    // fill two lines of five.
    EXPECT_EQ(bubble.paragraph->getLineCount(), 2);
}

TEST(SpeechBubble, HidesOrAsksForRemovalWhenTimeRunsOut) {
    ShipRig rig;
    OqaBase parent;
    // Made with new because it becomes a child that the parent's tick takes out at the end; the
    // pointer must not be used after that.
    auto* leaving = new SpeechBubble(1, true);
    parent.appendChild(leaving);
    EXPECT_EQ(leaving->textColour, 0xffff00ffu);
    leaving->setText(L"Bye", 0, 0);
    SpeechBubble staying(0, false);
    // With the flag off the bubble hides but asks for no removal, which suits an object living on
    // the stack.
    staying.bDeleteWhenDone = false;
    staying.setText(L"Still here", 0, 0);

    // Both texts are short enough for the 2.5 s floor, so 2.4 s leaves 0.1 s and the later 0.2 s
    // runs past zero.
    parent.tick(0, 2.4);
    staying.tick(0, 2.4);
    EXPECT_FALSE(leaving->bDestroyRequested);
    EXPECT_GT(staying.displayTime, 0.0);
    staying.tick(0, 0.2);
    EXPECT_LE(staying.displayTime, 0.0);
    EXPECT_FALSE(staying.bDestroyRequested);
    // Nothing is drawn once hidden.
    OQA->renderablesDrawn = 0;
    staying.render();
    EXPECT_EQ(OQA->renderablesDrawn, 0);
    parent.tick(0, 0.2);
    EXPECT_EQ(parent.getChildCount(), 0u);
}
