// The tiled starfield: its skins by style, scrolling with wrap-around, the
// tiles it draws over the camera's view, and the frame of a right Shift + F9
// screenshot, black where the stars were.
#include "menu/Starfield.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TimeKeeper.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "platform/WideText.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"
#include "support/ShipRig.h"

namespace {

// Star pictures of 16 x 16 units, one frame each.
struct StarRig : ShipRig {
    StarRig() {
        // The pictures must be registered before a Starfield is made, because its constructor
        // already picks a skin.
        for (const wchar_t* name : {L"starfieldQV1", L"starfieldQV2", L"starfieldQV3", L"starfieldQV4",
                                    L"starfieldQV5", L"starfieldHyperspace"})
            addFrames(name, 1);
        // At detail 0 the hyperspace kind draws nothing, so the rig starts at 1.
        global->config.detailLevel = 1;
    }
    // Frames are stored under the picture's name, a colon and the frame number, as in
    // "starfieldQV1:0". The cast is unchecked, so the name must belong to a skin.
    Skin* skin(const std::wstring& name) const { return static_cast<Skin*>(resources.find(name, false)); }
};

// Tiles drawn by one render inside a context whose camera sees x in
// [-400, 400] and y in [-200, 200] at depth 0.
int tilesDrawn(Starfield& stars) {
    Context context;
    // The half height is the half width times this ratio: 400 * 0.5 = 200.
    context.pCamera->aspectRatio = 0.5f;
    // The engine's current context is swapped for the local one and put back before returning, or
    // it would point at a destroyed object.
    Context* saved = OQA->currentContext;
    OQA->currentContext = &context;
    // The counter keeps running between renders, so the tiles of this one are the difference.
    const int before = OQA->renderablesDrawn;
    stars.render();
    OQA->currentContext = saved;
    return OQA->renderablesDrawn - before;
}

// The data set's default star picture in a real 800 x 480 window, over a
// blue clear colour, with the engine's input and clock for whole frames.
class StarfieldFrame : public testing::Test {
protected:
    std::unique_ptr<GraphicsScene> scene;
    ResourceManager resources;
    std::unique_ptr<Texture> picture;
    std::unique_ptr<Context> root;
    OqaInput* input = nullptr;

    static constexpr uint32_t SKY_BLUE = 0xFFFF0000u;

    void SetUp() override {
        // A skip leaves SetUp before the scene exists, which is why TearDown tests for it first.
        SKIP_WITHOUT_WINDOW();
        const std::string archive = std::string(OQA_APP_DIR) + "/QV5demo.dat";
        ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
        scene = std::make_unique<GraphicsScene>();
        scene->files.useWad(utf8ToWide(archive));
        // Both settings serve to load the picture from the archive and not from a loose file.
        scene->files.bBypassWad = false;
        Oqa& engine = scene->device.engine;
        engine.pResourceManager = &resources;
        picture = std::make_unique<Texture>(L"gfx/starfieldQV5.tga", 0);
        ASSERT_FALSE(picture->skins.empty());
        // This is the name that the default style looks up. It must be registered before the
        // Starfield is made below, and it is the only picture this fixture provides.
        resources.addResource(L"starfieldQV5:0", picture->skins[0]);
        engine.pTimeKeeper = new TimeKeeper();
        engine.frameLimiter.setPeriod(0.001);
        engine.pInput = input = new OqaInput();
        root = std::make_unique<Context>();
        root->clearColor = SKY_BLUE;
        // One test renders the root without ticking it, so the camera gets its tick here.
        root->pCamera->tick(0, 0);
        root->appendChild(new Starfield(false));
    }
    // GoogleTest calls this after a skipped or failed SetUp too, so it must cope with a fixture
    // that is only partly built.
    void TearDown() override {
        if (!scene) return;
        Oqa& engine = scene->device.engine;
        // The root and the picture go first, while the window and the engine they depend on still
        // exist. The scene owns that engine and so goes last, after the engine's pointers have
        // been cleared.
        root.reset();
        picture.reset();
        engine.pResourceManager = nullptr;
        // The input and the clock were made with new in SetUp and are released here; deleting a
        // null pointer does nothing, which covers a SetUp that stopped early.
        delete engine.pInput;
        engine.pInput = nullptr;
        delete engine.pTimeKeeper;
        engine.pTimeKeeper = nullptr;
        scene.reset();
    }

    // Star pixels (brighter than a dark grey) and sky pixels among the
    // width x height words.
    struct Census {
        int stars = 0;
        int sky = 0;
        int black = 0;
    };
    // Pure sky adds up to 255, below the star limit of 288, so it counts as sky and not as a star.
    // A dark grey of 50 in each channel adds up to 150 and falls in none of the classes, so the
    // three counts need not add up to the number of pixels. The margins also leave room for the
    // small colour shifts of a JPEG.
    static Census census(const uint32_t* pixels, int count) {
        Census c;
        for (int i = 0; i < count; ++i) {
            const uint32_t p = pixels[i];
            if (redOf(p) + greenOf(p) + blueOf(p) > 3 * 96) ++c.stars;
            if (blueOf(p) > 200 && redOf(p) < 40 && greenOf(p) < 40) ++c.sky;
            if (redOf(p) + greenOf(p) + blueOf(p) < 3 * 12) ++c.black;
        }
        return c;
    }
    // The F9 screenshots in the user folder.
    std::set<std::string> screenshots() const {
        std::set<std::string> names;
        // With an error code the iterator does not throw on a folder that cannot be opened; the
        // result is then an empty set.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(scene->home->userDataFolder(), ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("QV5demo ", 0) == 0 && entry.path().extension() == ".jpg") names.insert(name);
        }
        return names;
    }
};

}  // namespace

TEST(Starfield, StartsWithTheDefaultPictureFacingUp) {
    StarRig rig;
    Starfield stars(false);
    // Styles count from 0, so 4 is the fifth picture.
    EXPECT_EQ(stars.style, 4);
    EXPECT_EQ(stars.pSkin, rig.skin(L"starfieldQV5:0"));
    // The angle is a quarter turn in radians, which points up.
    EXPECT_FLOAT_EQ(stars.direction.value, 1.5707964f);
    EXPECT_FLOAT_EQ(stars.speed.value, 0.0f);
    EXPECT_TRUE(stars.bSkipVisibility);
}

TEST(Starfield, StyleSelectsThePicture) {
    StarRig rig;
    struct Case {
        bool hyperspace;
        int32_t first;
        int32_t style;
        const wchar_t* skin;
    };
    // Each case sets a first style and then the tested one, so a kept skin can be told from a
    // changed one. Style 4 starts from 0, because it is the default and would otherwise show no
    // change. After {2, 7} the style reads 7 while the skin is still that of style 2.
    const Case cases[] = {
        {false, 4, 0, L"starfieldQV1:0"},        {false, 4, 1, L"starfieldQV2:0"},
        {false, 4, 2, L"starfieldQV3:0"},        {false, 4, 3, L"starfieldQV4:0"},
        {false, 0, 4, L"starfieldQV5:0"},
        // Out of range: stored, the skin kept.
        {false, 2, 7, L"starfieldQV3:0"},        {false, 1, -1, L"starfieldQV2:0"},
        // The hyperspace kind shows its own picture whatever the style.
        {true, 4, 0, L"starfieldHyperspace:0"}, {true, 4, 7, L"starfieldHyperspace:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Starfield stars(c.hyperspace);
        stars.setStyle(c.first);
        stars.setStyle(c.style);
        EXPECT_EQ(stars.style, c.style);
        EXPECT_EQ(stars.pSkin, rig.skin(c.skin));
    }
}

TEST(Starfield, ScrollWrapsAtTheSkinSize) {
    StarRig rig;
    struct Case {
        float direction;
        double seconds;
        float x, y;
    };
    // Worked through at 40 units per second: 0.5 s moves 20, and 20 - 16 = 4; downwards, 0.25 s
    // moves -10, and -10 + 16 = 6; to the right, 0.125 s moves 5.
    const Case cases[] = {
        // Up at 40 per second: y grows by 40 per second and wraps at 16.
        {1.5707964f, 0.25, 0.0f, 10.0f},
        {1.5707964f, 0.5, 0.0f, 4.0f},
        // Down: the offset wraps to a non-negative value.
        {4.712389f, 0.25, 0.0f, 6.0f},
        // Right.
        {0.0f, 0.125, 5.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Starfield stars(false);
        // setValue takes effect at once, without the easing that setTarget starts, so the first
        // tick already moves at full speed.
        stars.speed.setValue(40.0f);
        stars.direction.setValue(c.direction);
        // Steps of 0.125 s run until the given time, two for 0.25 s. The small margin keeps
        // rounding from adding one more.
        for (double t = 0; t < c.seconds - 1e-9; t += 0.125) stars.tick(t, 0.125);
        EXPECT_NEAR(stars.offsetX, c.x, 1e-3);
        EXPECT_NEAR(stars.offsetY, c.y, 1e-3);
        // The offset must stay in the half-open range from 0 to 16, the size of one picture.
        EXPECT_GE(stars.offsetX, 0.0f);
        EXPECT_LT(stars.offsetX, 16.0f);
        EXPECT_GE(stars.offsetY, 0.0f);
        EXPECT_LT(stars.offsetY, 16.0f);
    }
}

TEST(Starfield, SpeedAndDirectionEaseInFourSeconds) {
    StarRig rig;
    Starfield stars(false);
    stars.speed.setTarget(100.0f);
    stars.direction.setTarget(0.0f);
    // Twenty steps of 0.1 s are 2 s, half of the easing, so both values must be half way: 50 of
    // 100, and half of the quarter turn. The first argument stays 0, so the progress comes from
    // the step length alone.
    for (int i = 0; i < 20; i++) stars.tick(0, 0.1);
    EXPECT_NEAR(stars.speed.value, 50.0f, 1e-3);
    EXPECT_NEAR(stars.direction.value, 1.5707964f / 2, 1e-3);
    for (int i = 0; i < 20; i++) stars.tick(0, 0.1);
    EXPECT_NEAR(stars.speed.value, 100.0f, 1e-3);
    EXPECT_NEAR(stars.direction.value, 0.0f, 1e-3);
}

TEST(Starfield, TilesCoverTheView) {
    StarRig rig;
    struct Case {
        float scale;
        float offsetX, offsetY;
        int tiles;
    };
    // A count is the span divided by the tile size, plus one. Rows from -208 to 192 give 400 / 16
    // + 1 = 26 and columns from -416 to 384 give 800 / 16 + 1 = 51. An offset moves the grid
    // towards the negative side, and one more row or column is needed to cover the view. At scale
    // 2 the rows give 416 / 32 + 1 = 14.
    const Case cases[] = {
        // Rows from -208 to 192, columns from -416 to 384.
        {1.0f, 0.0f, 0.0f, 26 * 51},
        // Rows from -218 to 198.
        {1.0f, 0.0f, 10.0f, 27 * 51},
        // Columns from -419 to 397.
        {1.0f, 3.0f, 0.0f, 26 * 52},
        // 32-unit tiles: rows from -224 to 192, columns from -416 to 384.
        {2.0f, 0.0f, 0.0f, 14 * 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiles);
        Starfield stars(false);
        stars.setScale(c.scale);
        // The offsets are set directly and no tick follows, so the grid stays exactly where the
        // case puts it.
        stars.offsetX = c.offsetX;
        stars.offsetY = c.offsetY;
        EXPECT_EQ(tilesDrawn(stars), c.tiles);
    }
}

TEST(Starfield, HiddenAtAlphaZeroAndHyperspaceAtLowDetail) {
    StarRig rig;
    Starfield clear(false);
    // The colour is still white and only the alpha byte is 0, so it is alpha that hides the stars.
    clear.color = 0x00FFFFFFu;
    EXPECT_EQ(tilesDrawn(clear), 0);

    Starfield hyperspace(true);
    EXPECT_GT(tilesDrawn(hyperspace), 0);
    // The same object is drawn again after the change, so the detail level must be read at each
    // render and not stored at construction.
    rig.global->config.detailLevel = 0;
    EXPECT_EQ(tilesDrawn(hyperspace), 0);
    // The ordinary kind must still draw at detail 0.
    Starfield normal(false);
    EXPECT_GT(tilesDrawn(normal), 0);
}

TEST_F(StarfieldFrame, RightShiftAsF9GoesDownDrawsBlackInsteadOfStars) {
    struct Case {
        const char* what;
        int shiftKey;
        bool bF9Now, bF9Before;
        bool bBlack;
    };
    const Case cases[] = {
        {"F9 alone", 0, true, false, false},
        {"right Shift as F9 goes down", DIK_RSHIFT, true, false, true},
        {"right Shift, F9 held from before", DIK_RSHIFT, true, true, false},
        {"right Shift alone", DIK_RSHIFT, false, false, false},
        {"left Shift as F9 goes down", DIK_LSHIFT, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The input object lasts through the whole loop, so keys left from the previous case must
        // be cleared.
        input->keyState[DIK_RSHIFT] = input->keyState[DIK_LSHIFT] = 0;
        if (c.shiftKey) input->keyState[c.shiftKey] = 1;
        input->keyState[DIK_F9] = c.bF9Now;
        // No engine frame runs here to carry key states over, so the previous state is set by
        // hand. F9 counts as going down when it is set now and was not set before.
        input->previousKeyState[DIK_F9] = c.bF9Before;
        scene->beginFrame();
        root->render();
        // The drawing must be complete before the pixels are read.
        glFinish();
        const GraphicsScene::Snapshot shot = scene->snapshot();
        const Census seen = census(shot.pixels.data(), int(shot.pixels.size()));
        if (c.bBlack) {
            // The whole view, sky included, black.
            EXPECT_EQ(seen.black, 800 * 480);
            const std::string png = testOutputPath("starfield-right-shift-f9.png");
            EXPECT_TRUE(writePng(png, shot.width, shot.height, shot.pixels)) << png;
        } else {
            // Tiles over the whole view: stars, no sky.
            EXPECT_GT(seen.stars, 500);
            // The clear colour would show through any gap between the tiles.
            EXPECT_EQ(seen.sky, 0);
        }
    }
}

TEST_F(StarfieldFrame, TheScreenshotOfThatFrameShowsNoStars) {
    // F9 alone, released, then with right Shift held: two screenshots.
    struct Step {
        bool bShift, bF9;
    };
    // The second frame of each press holds F9 and must take nothing, so six frames give two
    // screenshots, from the first and the fifth. The release between them is needed for the second
    // press to count.
    const Step steps[] = {{false, true}, {false, true}, {false, false}, {true, false}, {true, true}, {true, true}};
    std::vector<std::string> taken;
    for (const Step& step : steps) {
        const std::set<std::string> before = screenshots();
        // Whole engine frames run here, so the keys are set in the live table and a press arises
        // from one step to the next, not from a previous state set by hand.
        input->liveKeyState[DIK_RSHIFT] = step.bShift;
        input->liveKeyState[DIK_F9] = step.bF9;
        scene->device.engine.frame(root.get());
        // New files are found by comparing the folder before and after the frame, which also keeps
        // the names in the order of the steps.
        for (const std::string& name : screenshots())
            if (!before.count(name)) taken.push_back(name);
    }
    // Both entries are indexed below, so any other count must end the test here.
    ASSERT_EQ(taken.size(), 2u);

    // The first with stars, the second black all over.
    for (size_t i = 0; i < 2; ++i) {
        const bool bStars = i == 0;
        SCOPED_TRACE(taken[i]);
        const std::string bytes = readFileBytes(scene->home->userDataFolder() + taken[i]);
        ImageCodec codec;
        ASSERT_TRUE(codec.decodeJPG(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size())));
        ASSERT_EQ(codec.width, 800);
        ASSERT_EQ(codec.height, 480);
        const Census seen = census(codec.pixels, codec.width * codec.height);
        EXPECT_EQ(seen.sky, 0);
        if (bStars) {
            EXPECT_GT(seen.stars, 500);
        } else {
            // Black must cover the whole picture in the saved file too, which shows that the
            // screenshot holds the blacked-out frame and not an earlier one.
            EXPECT_EQ(seen.stars, 0);
            EXPECT_EQ(seen.black, 800 * 480);
        }
        // writePng is given its rows from the bottom up, as the snapshots of the other test are,
        // while the decoded picture starts at the top. The rows are therefore copied in reverse,
        // from row 479 down to row 0.
        std::vector<uint32_t> rowsBottomUp;
        for (int y = codec.height - 1; y >= 0; --y)
            rowsBottomUp.insert(rowsBottomUp.end(), codec.pixels + y * codec.width, codec.pixels + (y + 1) * codec.width);
        const std::string png = testOutputPath(bStars ? "screenshot-f9.png" : "screenshot-right-shift-f9.png");
        EXPECT_TRUE(writePng(png, codec.width, codec.height, rowsBottomUp)) << png;
    }
}
