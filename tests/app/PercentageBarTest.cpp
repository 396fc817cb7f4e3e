// The percentage bar: the filled part uncovers its frame from the left (or
// bottom) edge at its natural size, follows the bar and takes its colour.
#include "app/PercentageBar.h"

#include <gtest/gtest.h>

#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "support/GraphicsScene.h"

namespace {
constexpr uint32_t GREEN = 0xFF00FF00u;
constexpr uint32_t BLACK = 0xFF000000u;

// The cast is unchecked, so this helper holds only while barPart's skin is a Quad, whose size and
// origin the cases below read directly.
const Quad& filled(const PercentageBar& bar) { return *static_cast<const Quad*>(bar.barPart.pSkin); }
}  // namespace

using PercentageBarTest = DrawingTest;

TEST_F(PercentageBarTest, FractionIsClampedAndUncoversTheFrame) {
    std::unique_ptr<Texture> texture = solidTexture(GREEN, false);
    // The skin's full width is the measure for every expected value; heights are compared with it
    // too, so the texture has to be square.
    const float w = static_cast<const Quad*>(texture->skins[0])->size.width;
    ASSERT_GT(w, 0.0f);
    struct Case {
        float set;
        float stored;
        float width;
    };
    // The full bar comes before the half one and the empty one comes last, so each width must be
    // worked out from the whole frame and not from the width left by the previous call.
    const Case cases[] = {{-0.5f, 0.0f, 0.0f}, {1.7f, 1.0f, w}, {0.5f, 0.5f, w / 2}, {0.0f, 0.0f, 0.0f}};
    {
        PercentageBar bar(texture.get(), -1, 0, false);
        EXPECT_EQ(bar.pSkin, nullptr);
        EXPECT_FLOAT_EQ(bar.barPart.position.x, -w / 2);
        for (const Case& c : cases) {
            bar.setFraction(c.set);
            EXPECT_FLOAT_EQ(bar.fraction, c.stored) << c.set;
            EXPECT_FLOAT_EQ(filled(bar).size.width, c.width) << c.set;
            EXPECT_FLOAT_EQ(filled(bar).size.height, w) << c.set;
            // Anchored at its left edge.
            EXPECT_FLOAT_EQ(filled(bar).origin.x, -c.width / 2) << c.set;
        }
        PercentageBar vertical(texture.get(), 0, 0, true);
        EXPECT_EQ(vertical.pSkin, texture->skins[0]);
        // The upright bar starts half a frame below the centre. At 0.25 its height is w / 4 and
        // its origin lies at half of that, -w / 8, while the width stays w.
        EXPECT_FLOAT_EQ(vertical.barPart.position.y, -w / 2);
        vertical.setFraction(0.25f);
        EXPECT_FLOAT_EQ(filled(vertical).size.height, w / 4);
        EXPECT_FLOAT_EQ(filled(vertical).size.width, w);
        EXPECT_FLOAT_EQ(filled(vertical).origin.y, -w / 8);
    }
}

TEST_F(PercentageBarTest, HalfABarDrawsItsLeftHalfAndFollowsTheBar) {
    // With alpha, so that the colour tints it.
    std::unique_ptr<Texture> texture = solidTexture(GREEN, true);
    {
        PercentageBar bar(texture.get(), -1, 0, false);
        bar.bSkipVisibility = true;
        bar.barPart.bSkipVisibility = true;
        bar.setScale(50.0f);
        bar.setFraction(0.5f);
        bar.render();
        EXPECT_TRUE(sameColour(scene->pixelAt(-60, 0), GREEN));
        EXPECT_TRUE(sameColour(scene->pixelAt(-10, 40), GREEN));
        EXPECT_TRUE(sameColour(scene->pixelAt(10, 0), BLACK));
        EXPECT_TRUE(sameColour(scene->pixelAt(60, 0), BLACK));

        scene->beginFrame();
        // Blue multiplied with a green texture leaves nothing in any colour channel, so the pixel
        // that was green turns black.
        bar.color = 0xFF0000FFu;
        bar.render();
        EXPECT_TRUE(sameColour(scene->pixelAt(-60, 0), BLACK, 0));

        scene->beginFrame();
        // White brings back the untinted green, so only bHidden can explain the black pixel; it
        // must also hide the filled part.
        bar.color = 0xFFFFFFFFu;
        bar.bHidden = true;
        bar.render();
        EXPECT_TRUE(sameColour(scene->pixelAt(-60, 0), BLACK));
    }
}

