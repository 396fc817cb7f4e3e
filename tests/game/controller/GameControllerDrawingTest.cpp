// The game controller's frame, read back: under debug flag 0x100 the
// play-field rectangles, the ground band and (on the server only) the
// statistics table; the second local player's client draws only its HUD.
#include "game/controller/GameController.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Camera.h"
#include "fx/ContextBlender.h"
#include "game/program/GameGlobal.h"
#include "game/session/MyRootObject.h"
#include "support/GameRig.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"

namespace {

// A game drawn in the scene's window: the rig's engine borrows the scene's
// graphics service; the glyph font is the tiny font.
struct DrawnGame {
    std::unique_ptr<GraphicsScene> scene;
    Oqa* sceneEngine = nullptr;
    std::unique_ptr<GlyphFont> glyphs;
    std::unique_ptr<GameRig> game;

    explicit DrawnGame(int gameType) {
        scene = std::make_unique<GraphicsScene>();
        scene->graphics->setInitialFrameRenderState();
        glyphs = std::make_unique<GlyphFont>(5, 8, 1);
        glyphs->finish();
        sceneEngine = OQA;
        GameRig::Setup setup = GameRig::joinByHand(gameType);
        setup.graphics = scene->graphics.get();
        game = std::make_unique<GameRig>(setup);
        game->global->fontTiny = glyphs->font.get();
        EXPECT_TRUE(game->join());
    }
    ~DrawnGame() {
        // The font's cache was filled under the rig's engine: it goes first.
        game->global->fontTiny = nullptr;
        glyphs.reset();
        game->engine.debugLevel = 0;
        game.reset();
        OQA = sceneEngine;
        scene.reset();
    }

    // The controller of the role drawn in a fresh frame at zoom 1, with the
    // play-field rectangles of that zoom.
    void draw(NetRole* role, int debugLevel) {
        GameController* controller = dynamic_cast<MyRootObject*>(role->root)->gameController.get();
        controller->getView().setZoomNow(1.0f);
        Camera* camera = controller->getPlayfieldBlender()->pCamera;
        camera->eye = Vector(0.0f, 0.0f, -400.0f);
        camera->tick(0.0, 0.0);
        const float visible[4] = {-400, 240, 400, -240};
        const float ship[4] = {-380, 210, 380, -190};
        const float outer[4] = {-385, 215, 385, -195};
        const float wide[4] = {-440, 264, 440, -264};
        controller->getView().setVisibleRect(visible);
        controller->getView().setShipRect(ship);
        controller->getView().setShipRectOuter(outer);
        controller->getView().setVisibleRectWide(wide);
        scene->beginFrame();
        game->engine.debugLevel = debugLevel;
        RolePair::as(role, [&] { controller->renderContext(); });
        glFinish();
    }

    // Pixels in the box (logical x and y, y up, bounds included) that pass the test.
    int count(int left, int bottom, int right, int top, const std::function<bool(uint32_t)>& test) const {
        int n = 0;
        for (int y = bottom; y <= top; y++)
            for (int x = left; x <= right; x++) n += test(scene->pixelAt(x, y));
        return n;
    }
};

bool magenta(uint32_t c) { return redOf(c) > 60 && blueOf(c) > 60 && greenOf(c) < 30; }
bool groundRed(uint32_t c) { return redOf(c) > 30 && greenOf(c) < 10 && blueOf(c) < 10; }
bool glyph(uint32_t c) { return blueOf(c) == 200; }

std::vector<uint32_t> readFrame() {
    std::vector<uint32_t> pixels(800 * 480);
    glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace

TEST(GameControllerDrawing, DebugFrameShowsTheRectanglesGroundBandAndServerStatistics) {
    SKIP_WITHOUT_WINDOW();
    DrawnGame drawn(0);

    // The server's controller: the whole overlay, the table included.
    drawn.draw(drawn.game->server, 0x100);
    EXPECT_TRUE(writePng(testOutputPath("game-controller-debug-frame.png"), 800, 480, readFrame()));
    // shipRect's sides at x = -380 and 380 (the lines fall on either side of
    // the pixel edge there), and nothing magenta just inside them.
    EXPECT_GT(drawn.count(379, -180, 380, 200, magenta), 300);
    EXPECT_GT(drawn.count(-381, -180, -380, 200, magenta), 300);
    EXPECT_EQ(drawn.count(-370, -100, -360, 100, magenta), 0);
    // The ground band fills -240 to -215 across the screen, and stops there.
    EXPECT_GT(drawn.count(-300, -238, 300, -217, groundRed), 601 * 20);
    EXPECT_EQ(drawn.count(-300, -212, 300, -205, groundRed), 0);
    // The statistics: labelled wave values from x = 0 down to row 19, the
    // planet's and game's values at -50 and -100.
    EXPECT_GT(drawn.count(0, -190, 150, 0, glyph), 500);
    EXPECT_GT(drawn.count(-50, -190, -45, 0, glyph), 100);
    EXPECT_GT(drawn.count(-100, -190, -95, 0, glyph), 100);
    EXPECT_EQ(drawn.count(0, -230, 150, -200, glyph), 0);

    // The client's controller: the same overlay without the table.
    drawn.draw(drawn.game->client, 0x100);
    EXPECT_GT(drawn.count(379, -180, 380, 200, magenta), 300);
    EXPECT_GT(drawn.count(-300, -238, 300, -217, groundRed), 601 * 20);
    EXPECT_EQ(drawn.count(-120, -190, 150, 0, glyph), 0);

    // With the flag clear nothing of it is drawn.
    drawn.draw(drawn.game->server, 0);
    EXPECT_EQ(drawn.count(379, -180, 380, 200, magenta), 0);
    EXPECT_EQ(drawn.count(-300, -238, 300, -217, groundRed), 0);
    EXPECT_EQ(drawn.count(-120, -190, 150, 0, glyph), 0);
}

TEST(GameControllerDrawing, TheSecondLocalPlayersClientDrawsOnlyItsHud) {
    SKIP_WITHOUT_WINDOW();
    DrawnGame drawn(1);
    for (bool bSecondary : {false, true}) {
        SCOPED_TRACE(bSecondary);
        drawn.game->client->bSecondaryClient = bSecondary;
        drawn.draw(drawn.game->client, 0x100);
        EXPECT_EQ(drawn.count(379, -180, 380, 200, magenta) > 300, !bSecondary);
        EXPECT_EQ(drawn.count(-300, -238, 300, -217, groundRed) > 0, !bSecondary);
    }
}
