// The career screens' pieces: medal copies and hover, colour swatches with
// their marks, locks and digits, and an unlockable panel that sells once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ProfileData.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "game/screens/ColorSwatch.h"
#include "game/screens/MedalsItem.h"
#include "game/screens/UnlockablePanel.h"
#include "menu/ContextManager.h"
#include "menu/ContextMessageBox.h"
#include "menu/MenuButton.h"
#include "menu/MenuTextChoice.h"
#include "engine/gfx/Texture.h"
#include "fx/FrameSkin.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/SessionInput.h"
#include "support/ShipRig.h"

namespace {

// The rig with the career pictures (16 x 16 frames; the panel is the rig's
// menu picture), the two fonts, input and a screen context with its camera
// as the current context.
struct CareerWorld {
    ShipRig rig;
    SessionInput session{rig.user.logged.engine};
    OqaInput* input = session.input.get();
    std::unique_ptr<Context> screen = std::make_unique<Context>();

    CareerWorld() {
        Oqa& engine = rig.user.logged.engine;
        rig.addFrames(L"medals", 15);
        rig.addFrames(L"gui-game-colorSwatch", 2);
        rig.addFrames(L"mousePointer", 1);
        rig.resources.addResource(L"fontMedium", rig.glyphs.font.get());
        rig.resources.addResource(L"fontSmall", rig.glyphs.font.get());
        engine.currentContext = screen.get();
    }
    ~CareerWorld() {
        Oqa& engine = rig.user.logged.engine;
        engine.currentContext = nullptr;
    }

    ProfileData& profile() { return rig.global->profiles.profiles[rig.global->profiles.currentProfile]; }

    // A pointer that goes down this frame at a world point of the screen.
    void pressAt(const Vector& at) {
        screen->pointerPos = at;
        input->addPointer()->down = 1;
    }
};



}  // namespace

TEST(MedalsItem, CopiesByCount) {
    CareerWorld w;
    struct Case {
        int32_t count;
        // Children in list order (drawing order).
        std::vector<uint32_t> colours;
        std::vector<float> scales;
    };
    const Case cases[] = {
        {0, {0x80000000u}, {1}},
        {1, {0xffffffffu}, {1}},
        {5, {0xff666666u, 0xffb2b2b2u, 0xffffffffu}, {0.5f, 0.75f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        MedalsItem medal(3, 0, c.count, 0, 0, 0, 100, 50, 0);
        medal.tick(0, 0.02);
        ASSERT_EQ(medal.getChildCount(), c.colours.size());
        int i = 0;
        for (BasicLink* link = medal.firstChild; link; link = link->next, ++i) {
            auto* copy = static_cast<Renderable*>(static_cast<OqaBase*>(link));
            EXPECT_EQ(copy->color, c.colours[i]) << i;
            EXPECT_FLOAT_EQ(copy->scale.x, c.scales[i]) << i;
            EXPECT_EQ(copy->pSkin, w.rig.frames(L"medals")->skins[3]);
        }
        // At (100, 0.8 x 50), navigable, half-size collision circle.
        EXPECT_FLOAT_EQ(medal.position.x, 100.0f);
        EXPECT_FLOAT_EQ(medal.position.y, 40.0f);
        EXPECT_TRUE(medal.bNavigable);
        EXPECT_FLOAT_EQ(medal.collisionSensitivity, 0.5f);
    }
    // The stack steps by a quarter of the item's radius (16 x 16: 11.31).
    MedalsItem five(12, 2, 5, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(static_cast<Renderable*>(static_cast<OqaBase*>(five.firstChild))->pSkin,
              w.rig.frames(L"medals")->skins[14]);
    Renderable* second = static_cast<Renderable*>(static_cast<OqaBase*>(five.firstChild->next));
    const Renderable* third = static_cast<Renderable*>(static_cast<OqaBase*>(five.firstChild));
    EXPECT_NEAR(second->position.x, 2.828427f, 1e-4f);
    EXPECT_NEAR(second->position.y, -2.828427f, 1e-4f);
    EXPECT_NEAR(third->position.x, -2.828427f, 1e-4f);
    EXPECT_NEAR(third->position.y, -1.4142135f, 1e-4f);
    // The copies move with the item.
    five.position = Vector(200, 0, 0);
    five.updateVisuals();
    EXPECT_NEAR(second->local2world(Vector()).x, 202.828427f, 1e-3f);
}

TEST(MedalsItem, GrowsUnderThePointerUnlessZoomedOut) {
    CareerWorld w;
    MedalsItem medal(0, 0, 1, 0, 0, 0, 0, 0, 0);
    w.screen->pointerPos = Vector(0, 0, 0);
    medal.tick(0, 0.1);
    EXPECT_NEAR(medal.hover, 0.4, 1e-9);
    // 0.75 + 0.25 (1 - 0.6^2)
    EXPECT_NEAR(medal.scale.x, 0.91f, 1e-5f);
    medal.tick(0.1, 0.1);
    medal.tick(0.2, 0.1);
    EXPECT_EQ(medal.hover, 1.0);
    EXPECT_FLOAT_EQ(medal.scale.x, 1.0f);

    // Zoomed out to pan between the sets: hover stays.
    w.screen->pointerPos = Vector(300, 0, 0);
    w.screen->pCamera->eye.z = -800;
    medal.tick(0.3, 0.1);
    EXPECT_EQ(medal.hover, 1.0);
    // Back at one unit per screen unit, away from the item: it shrinks.
    w.screen->pCamera->eye.z = -400;
    medal.tick(0.4, 0.1);
    EXPECT_NEAR(medal.hover, 0.6, 1e-9);
}

TEST(ColorSwatch, ColourDigitsMarksAndClicks) {
    CareerWorld w;
    int32_t target = 7;
    ColorChoiceItem red(true, &target, static_cast<int32_t>(0xff123456u));
    // The same colour in the renderer's order, and its value's six digits.
    EXPECT_EQ(red.color, 0xff563412u);
    EXPECT_EQ(red.colourText(), L"123456");
    ValueChoiceItem plain(true, &target, 3, 0xff0000ffu);
    EXPECT_EQ(plain.colourText(), L"ff0000");
    EXPECT_EQ(plain.markText(), L"");
    // The item's frame and highlight over the swatch picture's two frames, 48 wide.
    const Texture* swatch = w.rig.frames(L"gui-game-colorSwatch");
    EXPECT_EQ(red.getFrameSkin()->source, swatch->skins[0]);
    EXPECT_EQ(red.getHighlightSkin()->source, swatch->skins[1]);
    EXPECT_EQ(red.getFrameWidth(), 48.0f);
    EXPECT_EQ(red.getHighlightSkin()->size.width, 48.0f);

    // A press on it writes the value; it then shows the selection mark.
    w.pressAt(red.position);
    red.tick(0, 0.02);
    EXPECT_EQ(target, static_cast<int32_t>(0xff123456u));
    EXPECT_EQ(red.markText(), std::wstring(1, L'\x01'));
    EXPECT_FALSE(red.bClicked);
}

TEST(ColorSwatch, LockedShowsItsMarkAndTheBoxAndNeverWrites) {
    CareerWorld w;
    ContextManager screens;
    w.rig.global->pContextManager = &screens;
    int32_t target = 7;
    ColorChoiceItem locked(false, &target, static_cast<int32_t>(0xff00ff00u));
    EXPECT_EQ(locked.color, 0xff00ff00u);
    EXPECT_EQ(locked.markText(), std::wstring(1, L'\x0e'));

    w.pressAt(locked.position);
    locked.tick(0, 0.02);
    EXPECT_EQ(target, 7);
    EXPECT_NE(dynamic_cast<ContextMessageBox*>(w.rig.global->getActiveScreen()), nullptr);
    w.rig.global->pContextManager = nullptr;
}

TEST(UnlockablePanel, PricedAtTheKeysSellsOnceThenShowsOn) {
    CareerWorld w;
    ProfileData& profile = w.profile();
    profile.counters[ProfileData::KEYS_COUNTER].set(5);
    profile.unlockableObtained[4] = false;
    profile.unlockableOn[4] = 0;

    UnlockablePanel dear(L"Dear", L"Too much", 5, 6, 0, 0, 0);
    dear.tick(0, 0.02);
    EXPECT_EQ(dear.state, UnlockablePanel::STATE_TOO_DEAR);
    EXPECT_EQ(dear.buyButton, nullptr);

    UnlockablePanel panel(L"Title", L"Hint", 4, 5, 0, 0, 0);
    panel.tick(0, 0.02);
    EXPECT_EQ(panel.state, UnlockablePanel::STATE_AFFORDABLE);
    ASSERT_NE(panel.buyButton, nullptr);
    // Title, description, price and button.
    EXPECT_EQ(panel.getChildCount(), 4u);

    panel.buyButton->bClicked = true;
    panel.tick(0.02, 0.02);
    EXPECT_EQ(profile.counters[ProfileData::KEYS_COUNTER].get(), 0);
    EXPECT_TRUE(profile.unlockableObtained[4]);
    EXPECT_EQ(profile.unlockableOn[4], 1);

    panel.tick(0.04, 0.02);
    EXPECT_EQ(panel.state, UnlockablePanel::STATE_OWNED);
    EXPECT_EQ(panel.buyButton, nullptr);
    MenuTextChoice* choice = nullptr;
    for (BasicLink* link = panel.firstChild; link; link = link->next)
        if (auto* c = dynamic_cast<MenuTextChoice*>(static_cast<OqaBase*>(link))) choice = c;
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(*choice->pValue, 1);
    // Nothing is sold twice.
    panel.tick(0.06, 0.02);
    EXPECT_EQ(profile.counters[ProfileData::KEYS_COUNTER].get(), 0);
}

// Drawn: the medal's name and explanation appear only at full hover.
using MedalsItemFrame = DrawingTest;

TEST_F(MedalsItemFrame, NameAndExplanationOnlyAtFullHover) {
    ScopedFontLanguage western(L"1252");
    ResourceManager resources;
    OQA->pResourceManager = &resources;
    std::unique_ptr<Texture> medals = solidTexture(0xFFFFFFFFu, true);
    resources.addResource(L"medals", medals.get());
    {
        GlyphFont glyphs(5, 8, 1);
        glyphs.finish();
        resources.addResource(L"fontMedium", glyphs.font.get());
        resources.addResource(L"fontSmall", glyphs.font.get());

        MedalsItem medal(0, 0, 1, 0, 0, 0, 0, 0, 0);
        medal.title = L"Name";
        medal.hint = L"Why";
        struct Case {
            double hover;
            bool bTexts;
        };
        const Case cases[] = {{0.0, false}, {0.99, false}, {1.0, true}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.hover);
            medal.hover = c.hover;
            const int before = OQA->vertices;
            medal.render();
            // The one copy's four vertices, then the two lines' glyphs.
            if (c.bTexts) {
                EXPECT_GT(OQA->vertices - before, 4);
            } else {
                EXPECT_EQ(OQA->vertices - before, 4);
            }
        }
    }
    OQA->pResourceManager = nullptr;
}
