/*
 * Draws a rig's game into a real 800 by 480 OpenGL window and reads the pixels back. The
 * constructor puts its own config, graphics, files and resources into the engine, loads the data
 * set and only then lets the client join; the destructor hands the engine back to the rig's own. A
 * test calls one of the draw methods first, then readFrame or save, which take whatever the
 * framebuffer holds.
 */
#include "support/HudFrameRig.h"

#include <SDL.h>

#include <cstring>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/OqaNetwork.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/hud/ContextHud.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "platform/ByteBuffer.h"
#include "platform/WideText.h"
#include "support/DataSetResources.h"
#include "support/PngFile.h"

namespace {

// The video mode has to agree with the 800 and 480 written out in readFrame and save.
const char* const HUD_FRAME_WINDOW_CONFIG =
    "[OqaGraphics]\nvideoModeWidth=800\nvideoModeHeight=480\nbFullScreen=No\nbBilinearFilter=No\n"
    "[OqaInput]\nbTrackKeyboard=No\nbTrackJoystick=No\n[OqaAudio]\nbNoAudio=Yes\n";

}  // namespace

HudFrameRig::HudFrameRig(int32_t gameType, const wchar_t* fontCodePage)
    : rig(GameRig::Setup{.gameType = gameType, .bShellController = false, .joinFrames = 0}) {
    Oqa& engine = rig.engine;
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    config = std::make_unique<MemoryIniFile>(
        ByteBuffer(HUD_FRAME_WINDOW_CONFIG, int(strlen(HUD_FRAME_WINDOW_CONFIG))));
    engine.pUserConfig = config.get();
    graphics = std::make_unique<OqaGraphics>();
    engine.pGraphics = graphics.get();
    graphics->bHighDetail = true;

    const std::wstring archive = utf8ToWide(std::string(OQA_APP_DIR) + "/QV5demo.dat");
    files.useWad(archive);
    files.bBypassWad = false;
    engine.pFileManager = &files;
    engine.pResourceManager = &resources;
    // Kept before the data set's fonts are loaded; the destructor puts this one font back into all
    // the font slots.
    rigFont = GLOBAL->fontSmall;
    GLOBAL->rootContainer = new OqaBase();
    loadDataSetResources(fontCodePage);
    // The rig was set up with joinFrames 0, so the join waits until graphics and resources are in
    // place.
    rig.stepUntilJoined(rig.client);
}

HudFrameRig::~HudFrameRig() {
    Oqa& engine = rig.engine;
    // The worlds end while their pictures and the window are there.
    THEROLE = nullptr;
    delete rig.client;
    // Cleared because the rig outlives this body and must not hold a pointer to a deleted role.
    rig.client = nullptr;
    delete rig.server;
    rig.server = nullptr;
    GLOBAL->fontTiny = GLOBAL->fontSmall = GLOBAL->fontSmallOutline = GLOBAL->fontMedium = GLOBAL->fontLarge = rigFont;
    delete GLOBAL->rootContainer;
    GLOBAL->rootContainer = nullptr;
    engine.pResourceManager = rig.resources;
    engine.pFileManager = &rig.files;
    // The engine points at the rig's graphics again before this one is destroyed, and the window's
    // config stays set until that is done.
    engine.pGraphics = rig.screen.graphics.get();
    graphics.reset();
    engine.pUserConfig = rig.screen.config.get();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GameController* HudFrameRig::gc() const { return GameRig::controllerOf(rig.client); }

ContextHud* HudFrameRig::hud() const { return gc()->getHud(); }

PlayerInfo* HudFrameRig::record() {
    PlayerInfo* p = nullptr;
    rig.onClient([&] { p = static_cast<MyRootObject*>(rig.client->root)->findLocalPlayerInfo(); });
    return p;
}

void HudFrameRig::faceUpAtZoom(float zoom) {
    GameController* server = rig.serverController();
    // The direction is set straight on both controllers, while the zoom goes from the server as a
    // call; the two steps give it time to arrive.
    for (GameController* gc : {server, rig.clientController()}) gc->getScrollDirection().setValue(HALF_PI);
    rig.onServer([&] { GameControllerSetZoomRPC::send(server, zoom, 10.0f); });
    rig.step(2);
}

void HudFrameRig::draw() {
    graphics->clearDevice(0xFF000000u);
    graphics->resetWorldTransform();
    rig.onClient([&] { rig.client->render(); });
    glFinish();
}

void HudFrameRig::drawServerHud() {
    graphics->clearDevice(0xFF000000u);
    graphics->resetWorldTransform();
    rig.onServer([&] { GameRig::controllerOf(rig.server)->getHud()->render(); });
    glFinish();
}

void HudFrameRig::drawHud() {
    graphics->clearDevice(0xFF000000u);
    graphics->resetWorldTransform();
    rig.onClient([&] { hud()->render(); });
    glFinish();
}

std::vector<uint32_t> HudFrameRig::readFrame() const {
    std::vector<uint32_t> pixels(800 * 480);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows come bottom first: the pixel at x 10 in the third row from the bottom is at 2 * 800 +
    // 10 = 1610.
    glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool HudFrameRig::save(const std::string& path) const {
    std::vector<uint32_t> pixels(800 * 480);
    // A row is 800 * 4 = 3200 bytes, a multiple of every pack alignment OpenGL allows (1, 2, 4 or
    // 8), so no padding gets in whatever the setting.
    glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return writePng(path, 800, 480, pixels);
}
