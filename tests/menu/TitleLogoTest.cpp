// The title logo: its two discs grow to three times their picture's size in
// the second after the fade-in, spin with the context's time, slant toward
// the camera's eye, and stand one above the other in the logo's frame; the
// fade's alpha reaches all three pictures.
#include "menu/TitleLogo.h"

#include <gtest/gtest.h>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/Context.h"
#include "menu/ContextManager.h"
#include "support/ExpectFatal.h"
#include "support/LanguageRig.h"
#include "support/MenuRig.h"

namespace {

constexpr double TITLE_STEP = 1.0 / 64.0;

// A screen on the rig's stack whose only child is the logo.
struct TitleLogoStage {
    MenuRig rig;
    Context* screen = new Context();
    TitleLogo* logo = new TitleLogo();

    TitleLogoStage() {
        screen->bDeleteOnClose = true;
        screen->appendChild(logo);
        rig.stack->push(screen);
    }
    // Frames of a 64th of a second until the screen's clock shows the time.
    void runUntil(double seconds) {
        while (screen->time < seconds) rig.frame({}, TITLE_STEP);
    }
};

}  // namespace

// Both discs' x and y scale: 3 x the seconds since the fade-in ended, at most 3.
TEST(TitleLogo, TwirlsGrowOverTheSecondAfterTheFadeIn) {
    struct Case {
        double fadeIn;
        double firstStep;  // 0: steps of a 64th
        double at;
        float scale;
    };
    const Case cases[] = {
        // Without a fade-in: 3 x the first step, 1.5 at half a second, 3 from one second on.
        {0.0, 0.02, 0.02, 0.06f}, {0.0, 0.1, 0.1, 0.3f},  {0.0, 0.0, 0.25, 0.75f},
        {0.0, 0.0, 0.5, 1.5f},    {0.0, 0.0, 1.0, 3.0f},  {0.0, 0.0, 4.0, 3.0f},
        // A 1 s fade-in: nothing during the first second, then the same growth.
        {1.0, 0.0, 0.5, 0.0f},    {1.0, 0.0, 1.0, 0.0f},  {1.0, 0.0, 1.5, 1.5f},
        {1.0, 0.0, 2.0, 3.0f},    {1.0, 0.0, 12.0, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fade-in " << c.fadeIn << " at " << c.at);
        TitleLogoStage stage;
        stage.logo->fadeInTime = c.fadeIn;
        if (c.firstStep > 0.0) stage.rig.frame({}, c.firstStep);
        stage.runUntil(c.at);
        ASSERT_DOUBLE_EQ(stage.logo->elapsed, c.at);
        for (const Renderable* disc : {&stage.logo->twirlShadow, &stage.logo->twirl}) {
            EXPECT_FLOAT_EQ(disc->scale.x, c.scale);
            EXPECT_FLOAT_EQ(disc->scale.y, c.scale);
            EXPECT_EQ(disc->scale.z, 1.0f);
        }
        // The title itself keeps its size.
        EXPECT_EQ(stage.logo->logo.scale, Vector(1.0f, 1.0f, 1.0f));
    }
}

// The discs slant by 0.3 pi less the eye's angle up to the logo (the
// default eye stands at (0, 0, -400)), and spin -0.25 radians per second of
// the screen's time.
TEST(TitleLogo, TiltTowardTheEyeAndSpinWithTheContextsTime) {
    struct Case {
        float y;
        double at;
        float tilt;
        float spin;
    };
    const Case cases[] = {
        {0.0f, 1.0, 0.94247782f, -0.25f},
        {0.0f, 4.0, 0.94247782f, -1.0f},
        // The main menu's place, 110 below the top edge: atan(130 / 400) less.
        {130.0f, 2.0, 0.62824592f, -0.5f},
        {-130.0f, 2.0, 1.25670972f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " at " << c.at);
        TitleLogoStage stage;
        stage.logo->position = Vector(0.0f, c.y, 0.0f);
        stage.logo->updateVisuals();
        stage.runUntil(c.at);
        for (const Renderable* disc : {&stage.logo->twirlShadow, &stage.logo->twirl}) {
            EXPECT_FLOAT_EQ(disc->rotation.x, c.tilt);
            EXPECT_EQ(disc->rotation.y, 0.0f);
            EXPECT_FLOAT_EQ(disc->rotation.z, c.spin);
        }
    }
}

// Both discs share rotation and scale; the white one stands 10 units above
// the black one in the logo's frame, so their world transforms differ only
// by that step through the logo's own scale. Every picture follows the logo.
TEST(TitleLogo, WhiteTwirlStandsTenAboveTheBlackOneInTheLogosFrame) {
    struct Case {
        float scale;
        Vector position;
        float step;  // world units between the discs
    };
    const Case cases[] = {{1.0f, Vector(0.0f, 0.0f, 0.0f), 10.0f}, {0.75f, Vector(0.0f, 130.0f, 0.0f), 7.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        TitleLogoStage stage;
        TitleLogo& logo = *stage.logo;
        logo.setScale(c.scale);
        logo.position = c.position;
        logo.updateVisuals();
        stage.runUntil(1.5);

        EXPECT_EQ(logo.twirlShadow.rotation, logo.twirl.rotation);
        EXPECT_EQ(logo.twirlShadow.scale, logo.twirl.scale);
        EXPECT_EQ(logo.twirlShadow.position, Vector(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(logo.twirl.position, Vector(0.0f, 10.0f, 0.0f));
        EXPECT_EQ(logo.twirlShadow.color, 0xFF000000u);
        EXPECT_EQ(logo.twirl.color, 0xFFFFFFFFu);
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE(i);
            const float expected = logo.twirlShadow.Xform.m[i] + (i == 13 ? c.step : 0.0f);
            EXPECT_NEAR(logo.twirl.Xform.m[i], expected, 1e-4f);
        }
        for (const Renderable* picture : {&logo.logo, &logo.twirlShadow, &logo.twirl})
            for (int i = 0; i < 16; ++i) EXPECT_EQ(picture->postXform.m[i], logo.Xform.m[i]);
        // The title's picture at the logo's place and scale.
        EXPECT_FLOAT_EQ(logo.logo.Xform.m[0], c.scale);
    }
}

// The logo's fade reaches the three pictures through their alpha bytes only.
TEST(TitleLogo, TheFadesAlphaReachesAllThreePictures) {
    struct Case {
        double at;
        uint32_t alpha;
    };
    const Case cases[] = {{0.25, 63u}, {0.5, 127u}, {1.0, 255u}, {9.5, 127u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        TitleLogoStage stage;
        TitleLogo& logo = *stage.logo;
        logo.lifetime = 10.0;
        logo.fadeInTime = 1.0;
        logo.fadeOutTime = 1.0;
        stage.runUntil(c.at);
        EXPECT_EQ(logo.color, c.alpha << 24 | 0xFFFFFFu);
        EXPECT_EQ(logo.logo.color, c.alpha << 24 | 0xFFFFFFu);
        EXPECT_EQ(logo.twirl.color, c.alpha << 24 | 0xFFFFFFu);
        EXPECT_EQ(logo.twirlShadow.color, c.alpha << 24);
    }
}

TEST(TitleLogoDeathTest, NeedsItsPictures) {
    LanguageRig rig;
    ResourceManager resources;
    rig.engine().pResourceManager = &resources;
    EXPECT_FATAL(TitleLogo(), regexLiteral("Could not find resource 'logo:0'."));
    rig.engine().pResourceManager = nullptr;
}
