// The ship's paint job taken from the current profile: colours turned into
// the renderer's order, paint and shine levels into alphas, and the rare
// paint jobs that replace it.
#include "app/SpaceshipCustomizationData.h"

#include <gtest/gtest.h>

#include "app/RecordBytes.h"
#include "support/ShipRig.h"

namespace {

// The functions under test take only the record to fill, so a test steers them by editing the
// current profile inside `global`. gtest builds a new fixture for each test, so these members
// start anew every time.
struct PaintJobTest : testing::Test {
    UserDataEngine user;
    TestGlobal global;

    // Returns a reference and looks up currentProfile at each call, so a write through it lands in
    // the record that fromProfile reads.
    SpaceshipCustomizationData& profileRecord() {
        return global.profiles.profiles[global.profiles.currentProfile].paintJob;
    }
    void setUnlock(int index, int32_t on) {
        global.profiles.profiles[global.profiles.currentProfile].unlockableOn[index] = on;
    }
};

}  // namespace

TEST_F(PaintJobTest, DefaultsKeepTheirBytes) {
    SpaceshipCustomizationData d;
    d.setDefaults();
    uint8_t bytes[48] = {};
    d.write(RecordBytes(bytes, 48));
    const RecordBytes in(bytes, 48);
    // The record is twelve 32-bit words, 48 bytes in all. Words 2 to 7 alternate a paint job
    // number with its colour, and the last two words are small levels here, not colours.
    const uint32_t expected[12] = {0xff8a8883, 0xffd4b176, 1, 0xff3474b2, 0, 0xff3474b2,
                                   2,          0xff3474b2, 0xff0000ff, 0xff007fff, 2, 3};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(in.getU32(4 * i), expected[i]) << i;
    // Word 10 is the shine level, word 11 the paint intensity.
    EXPECT_EQ(d.specular, 2u);
    EXPECT_EQ(d.paintOpacity, 3u);
}

TEST_F(PaintJobTest, FromProfileSwapsRedAndBlue) {
    profileRecord().setDefaults();
    SpaceshipCustomizationData r;
    SpaceshipCustomizationData::fromProfile(&r);
    // Red and blue trade places while alpha and green stay put: the stored 0xff8a8883 becomes
    // 0xff83888a.
    EXPECT_EQ(r.bodyColor, 0xff83888au);
    EXPECT_EQ(r.cockpitColor, 0xff76b1d4u);
    EXPECT_EQ(r.fuselagePaintjob, 1);
    EXPECT_EQ(r.podsPaintjob, 0);
    EXPECT_EQ(r.wingPaintjob, 2);
    // Intensity 3: alpha 199 on the three paint colours.
    EXPECT_EQ(r.fuselageColor, 0xc7b27434u);
    EXPECT_EQ(r.podsColor, 0xc7b27434u);
    EXPECT_EQ(r.wingColor, 0xc7b27434u);
    EXPECT_EQ(r.exhaustColor1, 0xffff0000u);
    EXPECT_EQ(r.exhaustColor2, 0xffff7f00u);
    // Shine 2: white at alpha 96, twice.
    EXPECT_EQ(r.specular, 0x60ffffffu);
    EXPECT_EQ(r.paintOpacity, 0x60ffffffu);
}

TEST_F(PaintJobTest, LevelsGiveAlphas) {
    // Paint at level 0 still has alpha 32, while shine at level 0 has none. Of the levels out of
    // range, 9 is taken as 4, but 0xFFFFFFFF gives the alphas of level 0, as a signed reading of
    // it (-1) would.
    struct Case {
        uint32_t level;
        uint32_t paintAlpha;
        uint32_t shineAlpha;
    };
    // Levels from a damaged file are brought into 0..4.
    const Case cases[] = {{0, 32, 0},    {1, 87, 48},   {2, 143, 96},          {3, 199, 144},
                          {4, 255, 191}, {9, 255, 191}, {0xFFFFFFFFu, 32, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        profileRecord().setDefaults();
        profileRecord().paintOpacity = c.level;
        profileRecord().specular = c.level;
        SpaceshipCustomizationData r;
        SpaceshipCustomizationData::fromProfile(&r);
        EXPECT_EQ(r.fuselageColor >> 24, c.paintAlpha);
        EXPECT_EQ(r.wingColor >> 24, c.paintAlpha);
        // The shine colour is white with only its alpha varying: level 2 gives 96, which is 0x60,
        // so 0x60ffffff. Both fields get it, so paintOpacity in the result no longer holds the
        // paint level that the profile keeps under that name.
        EXPECT_EQ(r.specular, (c.shineAlpha << 24) | 0xffffffu);
        EXPECT_EQ(r.paintOpacity, r.specular);
    }
}

TEST_F(PaintJobTest, RarePaintJobsWinInTheirOrder) {
    profileRecord().setDefaults();
    struct Case {
        bool gold, white, black;
        uint32_t hull;
        int32_t pods;
        uint32_t shine2;
    };
    // Black beats white and white beats gold, whatever else is unlocked. With none of them the
    // ordinary profile colours come through, as in the last row.
    const Case cases[] = {
        {true, true, true, 0xff000000u, 0, 0xffffffffu},
        {true, true, false, 0xffffffffu, 2, 0xffffffffu},
        {true, false, false, 0xff1882d5u, 1, 0xff79e4ffu},
        {false, false, true, 0xff000000u, 0, 0xffffffffu},
        {false, false, false, 0xff83888au, 0, 0x60ffffffu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gold << c.white << c.black);
        // The flags stay in the profile between rounds, so each round sets all three.
        setUnlock(28, c.gold);
        setUnlock(29, c.white);
        setUnlock(30, c.black);
        SpaceshipCustomizationData r;
        SpaceshipCustomizationData::effectiveFromProfile(&r);
        EXPECT_EQ(r.bodyColor, c.hull);
        EXPECT_EQ(r.podsPaintjob, c.pods);
        EXPECT_EQ(r.paintOpacity, c.shine2);
    }
    // The whole White Knight look.
    setUnlock(30, 0);
    // The gold flag is still off from the last case, so white is the only one left on.
    setUnlock(29, 1);
    SpaceshipCustomizationData w;
    SpaceshipCustomizationData::effectiveFromProfile(&w);
    const uint32_t words[12] = {w.bodyColor,     w.cockpitColor,
                                uint32_t(w.fuselagePaintjob), w.fuselageColor,
                                uint32_t(w.podsPaintjob),     w.podsColor,
                                uint32_t(w.wingPaintjob),     w.wingColor,
                                w.exhaustColor1, w.exhaustColor2,
                                w.specular,      w.paintOpacity};
    // Here the last two words differ: specular is 0 while paintOpacity is opaque white. Code that
    // fills one from the other, as the ordinary paint job allows, would break this look.
    const uint32_t expected[12] = {0xffffffff, 0xffffffff, 1, 0xff808080, 2, 0xff404040,
                                   1,          0xff808080, 0xff808080, 0xffffffff, 0, 0xffffffff};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(words[i], expected[i]) << i;
}
