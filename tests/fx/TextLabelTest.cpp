// Text labels: timing, fades, deletion, fitting, blocks of coloured pieces
// and drifting pop-ups, on a font made by the test, without a window.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Oqa.h"
#include "engine/gfx/FontQuad.h"
#include "fx/DriftingTextLabel.h"
#include "fx/TextBlockLabel.h"
#include "fx/TextLabel.h"
#include "support/GlyphFont.h"
#include "support/TextureFixtures.h"

namespace {

int alphaOf(const Renderable& r) { return int(r.color >> 24); }

// Glyphs drawn by a render call (the text is shorter than four characters,
// so each glyph is one renderable).
int glyphsDrawn(OqaBase& object) {
    OQA->renderablesDrawn = 0;
    object.render();
    return OQA->renderablesDrawn;
}

struct LabelRig {
    WindowlessTextureEngine engine;
    GlyphFont glyphs{5, 8, 1};
    LabelRig() { glyphs.finish(); }
    FontQuad* font() { return glyphs.font.get(); }
};

}  // namespace

TEST(TextLabel, FadesInAndOut) {
    LabelRig rig;
    TextLabel label(L"Hi", rig.font(), 0xFF8040C0u, 10, 20, 0);
    EXPECT_EQ(label.flags, 5);
    EXPECT_EQ(label.position.x, 10.0f);
    label.showTime = 2;
    label.fadeInTime = 0.5;
    label.fadeOutTime = 0.5;
    struct Step {
        double dt;
        int alpha;
    };
    const Step steps[] = {{0.25, 127}, {0.75, 255}, {0.75, 127}, {0.5, 0}};
    for (const Step& s : steps) {
        label.tick(0, s.dt);
        SCOPED_TRACE(label.age);
        EXPECT_EQ(alphaOf(label), s.alpha);
        EXPECT_EQ(label.color & 0xFFFFFFu, 0x8040C0u);
    }
    // Without fades the alpha is left alone.
    TextLabel plain(L"Hi", rig.font(), 0x12345678u, 0, 0, 0);
    plain.tick(0, 1);
    EXPECT_EQ(plain.color, 0x12345678u);
}

TEST(TextLabel, DelayShowTimeAndDeletion) {
    LabelRig rig;
    OqaBase parent;
    auto* label = new TextLabel(L"Hi", rig.font(), 0xFFFFFFFFu, 0, 0, 0);
    parent.appendChild(label);
    label->delay = 1;
    label->showTime = 2;
    label->bShadow = 0;

    parent.tick(0, 0.5);
    EXPECT_EQ(label->age, 0.0);
    EXPECT_EQ(glyphsDrawn(*label), 0);
    // The tick in which the delay runs out already ages the label by its dt.
    parent.tick(0, 0.75);
    EXPECT_EQ(label->age, 0.75);
    EXPECT_EQ(glyphsDrawn(*label), 2);
    label->bHidden = true;
    EXPECT_EQ(glyphsDrawn(*label), 0);
    label->bHidden = false;

    // Done: without bDeleteWhenDone it stays and draws nothing.
    label->bDeleteWhenDone = 0;
    parent.tick(0, 5);
    parent.tick(0, 1);
    ASSERT_EQ(parent.getChildCount(), 1u);
    EXPECT_EQ(label->age, 2.0);
    EXPECT_EQ(glyphsDrawn(*label), 0);
    // With it, the label goes.
    label->bDeleteWhenDone = 1;
    parent.tick(0, 1);
    EXPECT_EQ(parent.getChildCount(), 0u);
}

TEST(TextLabel, ShadowFollowsTheDetailFlag) {
    LabelRig rig;
    TextLabel label(L"Hi", rig.font(), 0xFFFFFFFFu, 0, 0, 0);
    EXPECT_EQ(glyphsDrawn(label), 2);
    rig.engine.graphics.bHighDetail = true;
    EXPECT_EQ(glyphsDrawn(label), 4);
    label.bShadow = 0;
    EXPECT_EQ(glyphsDrawn(label), 2);
}

TEST(TextLabel, FitToWidthSqueezesWideTexts) {
    WindowlessTextureEngine engine;
    GlyphFont glyphs(5, 8, 0);
    glyphs.finish();
    // 40 letters of 5: 200 wide.
    const std::wstring text(40, L'A');
    struct Case {
        float maxWidth;
        bool uniform;
        float x, y;
    };
    const Case cases[] = {{150, false, 0.75f, 1.0f}, {150, true, 0.75f, 0.75f}, {200, true, 1.0f, 1.0f},
                          {250, false, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        TextLabel label(text, glyphs.font.get(), 0xFFFFFFFFu, 0, 0, 0);
        label.fitToWidth(c.maxWidth, c.uniform);
        EXPECT_FLOAT_EQ(label.scale.x, c.x) << c.maxWidth;
        EXPECT_FLOAT_EQ(label.scale.y, c.y) << c.maxWidth;
    }
}

TEST(TextBlockLabel, LinesCentredPiecesColouredAndTimed) {
    LabelRig rig;
    TextLabel model(L"AB|\x1e{ff0000}CD\x1e{000001}EF", rig.font(), 0xFF00FF00u, 100, 50, 0);
    model.flags = 0x4 | 0x10;
    model.showTime = 1;
    model.fadeOutTime = 0.5;
    model.bShadow = 0;
    OqaBase parent;
    auto* block = new TextBlockLabel(model, 1000, -1);
    parent.appendChild(block);

    // Lines "AB" (12 with trailing spacing) and "CDEF" (24); height 2 x 8.
    EXPECT_EQ(block->width, 24.0f);
    EXPECT_EQ(block->height, 16.0f);
    EXPECT_EQ(block->position.x, 100.0f);
    ASSERT_EQ(block->getChildCount(), 3u);
    struct Expected {
        const wchar_t* text;
        float x, y;
        uint32_t colour;
    };
    // The block's middle on its position: the top line at y 8, each line centred on x 0.
    const Expected expected[] = {
        {L"AB", -6, 8, 0xFF00FF00u},
        {L"CD", -12, 0, 0xFF0000FFu},
        {L"EF", 0, 0, 0xFF00FF00u},
    };
    for (int i = 0; i < 3; ++i) {
        const auto* piece = static_cast<TextLabel*>(block->getChild(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(piece->text, expected[i].text);
        EXPECT_EQ(piece->position.x, expected[i].x);
        EXPECT_EQ(piece->position.y, expected[i].y);
        EXPECT_EQ(piece->color, expected[i].colour);
        EXPECT_EQ(piece->flags, 3);
        EXPECT_EQ(piece->showTime, 1.0);
        EXPECT_EQ(piece->fadeOutTime, 0.5);
        // The pieces follow the block: their world place includes its position.
        EXPECT_EQ(piece->postXform.m[12], 100.0f);
        EXPECT_EQ(piece->postXform.m[13], 50.0f);
    }
    // The block itself (it has no skin) and its six glyphs.
    EXPECT_EQ(glyphsDrawn(*block), 7);

    // Moving the block moves the pieces.
    block->position.x = 0;
    block->updateVisuals();
    EXPECT_EQ(static_cast<TextLabel*>(block->getChild(0))->postXform.m[12], 0.0f);

    // The pieces end together; on the next tick they go, and the block with them.
    parent.tick(0, 0.5);
    parent.tick(0, 0.5);
    ASSERT_EQ(parent.getChildCount(), 1u);
    EXPECT_EQ(block->getChildCount(), 3u);
    parent.tick(0, 0.1);
    EXPECT_EQ(parent.getChildCount(), 0u);
}

TEST(DriftingTextLabel, MovesFadesAndGoes) {
    LabelRig rig;
    OqaBase parent;
    auto* label = new DriftingTextLabel(rig.font(), L"+50", 0xFFFFFFFFu, 0, 0, 0, 10, 20, 0, 1.0);
    parent.appendChild(label);
    EXPECT_EQ(label->flags, 0x84);
    EXPECT_EQ(label->bShadow, 0);
    EXPECT_EQ(label->fadeOutTime, 0.25);

    parent.tick(0, 0.5);
    EXPECT_EQ(alphaOf(*label), 255);
    EXPECT_FLOAT_EQ(label->position.x, 5.0f);
    EXPECT_FLOAT_EQ(label->position.y, 10.0f);
    parent.tick(0, 0.3);
    // 0.2 / 0.25 x 255, truncated (the sum of the steps may fall just short).
    EXPECT_NEAR(alphaOf(*label), 204, 1);
    parent.tick(0, 0.2);
    EXPECT_EQ(alphaOf(*label), 0);
    ASSERT_EQ(parent.getChildCount(), 1u);
    parent.tick(0, 0.1);
    EXPECT_EQ(parent.getChildCount(), 0u);
}
