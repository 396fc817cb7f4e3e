// A bonus popup glides in from one panel width beyond its resting place
// over half a second, mirrored on the right-hand side, and squeezes a title
// that the value leaves too little room for.
#include <gtest/gtest.h>

#include "engine/gfx/Quad.h"
#include "game/hud/BonusPopup.h"
#include "support/GameRig.h"

TEST(BonusPopup, SlidesInFromTheEdgeOfItsSide) {
    GameRig rig(GameRig::Setup{.joinFrames = 0});
    Quad* panel = rig.addQuad(L"hud:3", 210.0f, 28.0f);
    struct Case {
        int side;
        double seconds;
        float x;
    };
    // Base x -400 (side -1) or 400 (side +1); k = 1 - (1 - 2t)^2.
    const Case cases[] = {
        {-1, 0.0, -610.0f}, {-1, 0.25, -452.5f}, {-1, 0.5, -400.0f}, {-1, 2.0, -400.0f},
        {1, 0.0, 610.0f},   {1, 0.125, 518.125f}, {1, 0.5, 400.0f},
    };
    for (const Case& c : cases) {
        BonusPopup popup(L"Extra life!", L"", 0xFF20C0E0u, c.side);
        EXPECT_EQ(popup.pSkin, panel);
        EXPECT_EQ(popup.color, 0xFF20C0E0u);
        popup.basePosition = Vector(400.0f * float(c.side), 190.0f, 0.0f);
        popup.tick(0.0, c.seconds);
        EXPECT_NEAR(popup.position.x, c.x, 1e-3f) << c.side << " at " << c.seconds;
        EXPECT_EQ(popup.position.y, 190.0f);
        EXPECT_EQ(popup.scale.x, float(-c.side));
        EXPECT_EQ(popup.scale.y, 1.0f);
    }
}

TEST(BonusPopup, FollowsItsBasePositionOnceIn) {
    GameRig rig(GameRig::Setup{.joinFrames = 0});
    rig.addQuad(L"hud:3", 210.0f, 28.0f);
    BonusPopup popup(L"Extra life!", L"1,000", 0xFFFFFFFFu, -1);
    popup.basePosition = Vector(-400.0f, 190.0f, 0.0f);
    popup.tick(0.0, 0.6);
    popup.basePosition = Vector(-400.0f, 160.0f, 0.0f);
    popup.tick(0.6, 0.02);
    EXPECT_EQ(popup.position.x, -400.0f);
    EXPECT_EQ(popup.position.y, 160.0f);
}

TEST(BonusPopup, TitleRoomBesideTheValue) {
    struct Case {
        float titleWidth, valueWidth, scale;
    };
    const Case cases[] = {
        {202.0f, 0.0f, 1.0f},            // an empty value leaves 202 units
        {404.0f, 0.0f, 0.5f},
        {203.0f, 0.0f, 202.0f / 203.0f},
        {104.0f, 98.0f, 1.0f},           // 204 - (98 + 2)
        {208.0f, 98.0f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BonusPopup::titleScale(c.titleWidth, c.valueWidth), c.scale)
            << c.titleWidth << " beside " << c.valueWidth;
}
