/*
 * Turns the screen size, the zoom and the view factor into camera distances, and turns the
 * play-field camera's distance back into a world scale and rectangles. At zoom 1 the camera stands
 * half a screen width in front of the field, which makes one world unit one pixel. A zoom change
 * sets the stored zoom at once while the cameras travel by queued moves, so values taken from the
 * zoom lead and values taken from the camera follow. The rectangles are only as fresh as the last
 * updateRectangles(), which has to run again after the camera has moved. Drawing reads all of this
 * and changes none of it.
 */
#include "game/controller/GameView.h"

#include <algorithm>
#include <cstdint>

#include "app/Global.h"
#include "app/Stats.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Skin.h"
#include "engine/net/GameType.h"
#include "engine/net/NetRole.h"
#include "fx/CameraMove.h"
#include "fx/ContextBlender.h"
#include "fx/ShakeCamera.h"
#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleEntry.h"
#include "game/hud/ContextHud.h"
#include "game/level/EditorLevel.h"
#include "game/scenery/ContextBackground.h"
#include "platform/WideText.h"

namespace {

// Both sizes are 0 while there is no graphics object, so the users below must cope with an empty
// screen.
int screenWidth() { return OQA->pGraphics ? OQA->pGraphics->logicalWidth : 0; }
int screenHeight() { return OQA->pGraphics ? OQA->pGraphics->logicalHeight : 0; }

}  // namespace

// Follows the stored zoom and not the camera, so during a zoom move it already gives the final
// bounds. At 1024 x 768 and zoom 1.5 the result is -768, 576, 768, -576.
void GameView::getPlayfieldBounds(float* left, float* top, float* right, float* bottom) const {
    const float w = static_cast<float>(screenWidth() / 2);
    const float h = static_cast<float>(screenHeight() / 2);
    *left = -w * zoom;
    *top = h * zoom;
    *right = w * zoom;
    *bottom = -h * zoom;
}

// Recovers the scale from where the camera really is, so it changes smoothly during a zoom move.
// At width 1024 and eye z -768 it is -768 / -512 / 1 = 1.5. With no play field or no camera, z
// counts as 0 and so does the scale.
float GameView::getWorldScale() const {
    const Context* playfield = controller.getPlayfieldContext();
    const float z = playfield && playfield->pCamera ? playfield->pCamera->eye.z : 0.0f;
    const int half = screenWidth() / 2;
    // Avoids dividing by zero when there is no screen width.
    if (half == 0) return 0.0f;
    return z / -static_cast<float>(half) / viewFactor;
}

// At 1024 x 768 and scale 1 the visible rectangle is -512, 384, 512, -384, the ship's is -492,
// 354, 492, -334, and the outer one is -497, 359, 497, -339.
void GameView::updateRectangles() {
    const int hw = screenWidth() / 2;
    const int hh = screenHeight() / 2;
    const float s = getWorldScale();
    float* visible = visibleRect;
    float* ship = shipRect;
    float* shipOuter = shipRectOuter;
    visible[0] = -static_cast<float>(hw) * s;
    visible[1] = static_cast<float>(hh) * s;
    visible[2] = static_cast<float>(hw) * s;
    visible[3] = -static_cast<float>(hh) * s;
    // The side margins grow in proportion to the scale, the top and bottom ones more slowly: the
    // top margin is 30 units at scale 1 and 45 at scale 2.
    ship[0] = visible[0] + 20.0f * s;
    ship[1] = visible[1] - 15.0f * (s + 1.0f);
    ship[2] = visible[2] - 20.0f * s;
    ship[3] = visible[3] + 25.0f * (s + 1.0f);
    shipOuter[0] = ship[0] - 5.0f;
    shipOuter[1] = ship[1] + 5.0f;
    shipOuter[2] = ship[2] + 5.0f;
    shipOuter[3] = ship[3] - 5.0f;
    // Multiplying moves all four edges outwards only because the rectangle is centred on the
    // origin, with left and bottom negative.
    for (int i = 0; i < 4; i++) visibleRectWide[i] = visible[i] * 1.1f;
}

// Each setter copies exactly four floats and leaves the other rectangles alone: a new ship
// rectangle does not move the outer one with it.
void GameView::setVisibleRect(const float* rect) { std::copy(rect, rect + 4, visibleRect); }
void GameView::setShipRect(const float* rect) { std::copy(rect, rect + 4, shipRect); }
void GameView::setShipRectOuter(const float* rect) { std::copy(rect, rect + 4, shipRectOuter); }
void GameView::setVisibleRectWide(const float* rect) { std::copy(rect, rect + 4, visibleRectWide); }

void GameView::placeCameras() {
    const float w = static_cast<float>(screenWidth());
    if (ContextBackground* background = controller.getBackground()) {
        const int kind = background->sceneryKind;
        // Scenery kinds 0 and 1 follow the zoom at half strength, other kinds stay at the distance
        // of zoom 1. At width 1024 and zoom 1.5 the factor is 1.25, which puts the background
        // camera at z -640 and the play field's at -768.
        const float factor = kind == 0 || kind == 1 ? (zoom - 1.0f) * 0.5f + 1.0f : 1.0f;
        if (Camera* camera = background->pCamera) camera->eye = Vector(0.0f, 0.0f, w * factor * -0.5f);
    }
    if (Context* playfield = controller.getPlayfieldContext())
        if (Camera* camera = playfield->pCamera) camera->eye = Vector(0.0f, 0.0f, w * zoom * -0.5f);
}

void GameView::setZoom(float newZoom, float speed) {
    // Stored before the cameras arrive, so getZoom() and the bounds report the target from here
    // on.
    zoom = newZoom;
    const float w = static_cast<float>(screenWidth());
    const ContextBackground* background = controller.getBackground();
    const float factor = background ? background->getZoomDepthFactor(newZoom) : 1.0f;
    auto queueMove = [speed](Context* context, float depth) {
        // Only a ShakeCamera takes the move; a missing context, a missing camera or one of another
        // type is passed over.
        auto* camera = context ? dynamic_cast<ShakeCamera*>(context->pCamera) : nullptr;
        if (!camera) return;
        auto* move = new CameraMove(0.0f, 0.0f, depth);
        // Speed is a rate: 2 gives half a second. It must not be 0, which would make the duration
        // infinite.
        move->duration = 1.0 / static_cast<double>(speed);
        // The move becomes a child of the camera, and no pointer to it is kept here.
        camera->addChild(move);
    };
    queueMove(controller.getBackground(), -0.5f * w * factor);
    queueMove(controller.getPlayfieldContext(), -0.5f * w * newZoom);
}

void GameView::shake(float strength, float seconds) {
    clientOnly([&] {
        // The casts give the braced list a single element type. A null context stays null through
        // them and is skipped in the loop.
        for (Context* context : {static_cast<Context*>(controller.getBackground()),
                                 static_cast<Context*>(controller.getPlayfieldContext())})
            if (auto* camera = context ? dynamic_cast<ShakeCamera*>(context->pCamera) : nullptr)
                camera->shake(strength, seconds);
    });
}

void GameView::tickFarViewKey() {
    const OqaInput* input = OQA->pInput;
    if (OQA->bReleaseMode || !input) return;
    const bool bNow = input->keyState[DIK_F1] != 0;
    const bool bBefore = input->previousKeyState[DIK_F1] != 0;
    // Acts only when the key goes down or comes up, so holding it does not add a new move on every
    // tick.
    if (bNow == bBefore) return;
    // Set even when there is no play-field camera to move, so the factor keeps matching the key.
    viewFactor = bNow ? 2.0f : 1.0f;
    Context* playfield = controller.getPlayfieldContext();
    if (!playfield || !playfield->pCamera) return;
    auto* move =
        new CameraMove(0.0f, 0.0f, -0.5f * static_cast<float>(screenWidth()) * viewFactor * zoom);
    // No travel time, because the scale's divisor has already changed: at width 1024 and zoom 1, z
    // becomes -1024 and the scale stays at -1024 / -512 / 2 = 1.
    move->duration = 0.0;
    playfield->pCamera->appendChild(move);
}

// --- Drawing ---

namespace {

// Debug-draws the circles of the live entries whose circle still exists.
void renderCircles(const OqaBase& entries) {
    for (BasicLink* link = entries.firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        CollisionCircleEntry* entry = CollisionCircleEntry::from(link);
        if (CollisionCircle* circle = entry ? entry->circle.get() : nullptr) circle->renderDebug();
    }
}

// The statistics table: the wave's labelled values at x = 0, the planet's
// at -50 and the game's at -100, one row per 10 units downwards.
void renderStatistics(FontQuad* font, const Stats& wave, const Stats& planet, const Stats& game) {
    // The member pointer lets one row read the same counter from all three Stats objects, so
    // another statistic takes just one more row. Each format must hold exactly one %d.
    struct Row {
        const wchar_t* format;
        const Counter Stats::*counter;
    };
    static const Row rows[] = {
        {L"score: %d", &Stats::score},
        {L"shotsFired: %d", &Stats::shotsFired},
        {L"shotsImpacted: %d", &Stats::shotsImpacted},
        {L"missilesUsed: %d", &Stats::missilesUsed},
        {L"livesLost: %d", &Stats::livesLost},
        {L"powerupsSpawned: %d", &Stats::powerupsSpawned},
        {L"powerupsCollected: %d", &Stats::powerupsCollected},
        {L"foodSpawned: %d", &Stats::foodSpawned},
        {L"foodCollected: %d", &Stats::foodCollected},
        {L"coinsSpawned: %d", &Stats::coinsSpawned},
        {L"coinsCollected: %d", &Stats::coinsCollected},
        {L"keysAvailable: %d", &Stats::keysAvailable},
        {L"keysSpawned: %d", &Stats::keysSpawned},
        {L"keysCollected: %d", &Stats::keysCollected},
        {L"enemiesSpawned: %d", &Stats::enemiesSpawned},
        {L"enemiesKilled: %d", &Stats::enemiesKilled},
        {L"largestMultikill: %d", &Stats::largestMultikill},
        {L"wavesFlown: %d", &Stats::wavesFlown},
        {L"satelliteShotsFired: %d", &Stats::satelliteShotsFired},
    };
    float y = 0.0f;
    for (const Row& row : rows) {
        font->drawText(0xFFFFFFFFu, 0, formatString(row.format, (wave.*row.counter).get()), Vector(0.0f, y, 0.0f));
        font->drawText(0xFFFFFFFFu, 0, formatString(L"%d", (planet.*row.counter).get()), Vector(-50.0f, y, 0.0f));
        font->drawText(0xFFFFFFFFu, 0, formatString(L"%d", (game.*row.counter).get()), Vector(-100.0f, y, 0.0f));
        y -= 10.0f;
    }
}

}  // namespace

void GameView::render() {
    // The second local player's window shows only its HUD.
    const NetRole* role = NetRole::getCurrent();
    if (role && role->gameType == GAME_LOCAL_TWO_PLAYERS && role->bSecondaryClient) {
        if (ContextHud* hud = controller.getHud()) hud->renderContext();
        // Leaves before the debug drawing too, so the debug flag has no effect in this window.
        return;
    }

    // The children; the rest only under the debug flag.
    controller.Context::renderContents();
    if (!(OQA->debugLevel & DEBUG_GAME_HELPERS)) return;

    // The level's editor objects, the screen centre and the rail values.
    if (controller.getSceneryLevel()) {
        controller.getSceneryLevel()->renderContext();
        if (ResourceManager* resources = OQA->pResourceManager) {
            Renderable crosshair;
            // The cast is unchecked: the resource of this name has to be a Skin.
            crosshair.pSkin = static_cast<Skin*>(resources->find(L"crosshair:0", true));
            crosshair.updateVisuals();
            crosshair.render();
            // The skin came from the resource manager, so the local object lets go of it before
            // being destroyed at the end of the block.
            crosshair.pSkin = nullptr;
        }
        if (GLOBAL && GLOBAL->fontSmall)
            GLOBAL->fontSmall->drawText(
                0xFFFFFFFFu, 0,
                formatString(L"camera speed: %.1f, accel: %.1f", static_cast<double>(controller.getCameraRail().speed),
                             static_cast<double>(controller.getCameraRail().acceleration)),
                Vector(0.0f, 0.0f, 0.0f));
    }

    // The collision circles in the play field's view.
    Context* playfield = controller.getPlayfieldContext();
    Camera* playfieldCamera = playfield ? playfield->pCamera : nullptr;
    // Has to come before the circles, which are placed in play-field coordinates.
    if (playfieldCamera) playfieldCamera->render();
    renderCircles(*controller.getEnemyCircles());
    renderCircles(*controller.getPlayerCircles());

    // The statistics, on the server only.
    serverOnly([&] {
        if (GLOBAL && GLOBAL->fontTiny)
            renderStatistics(GLOBAL->fontTiny, controller.getAwards().waveStats, controller.getAwards().planetStats,
                             controller.getAwards().gameStats);
    });

    // The screen at the current zoom and the four rectangles.
    if (playfieldCamera) playfieldCamera->render();
    const float hw = static_cast<float>(screenWidth() / 2);
    const float hh = static_cast<float>(screenHeight() / 2);
    const auto outline = [](const float* rect, uint32_t colour) {
        Rect(rect[0], rect[1], rect[2], rect[3]).drawOutline(colour);
    };
    // Drawn from the stored zoom, while the outlines below come from the stored rectangles. The
    // green frame therefore parts from the visible rectangle during a zoom move and meets it again
    // once the camera has arrived and the rectangles are updated.
    Rect(-hw * zoom, hh * zoom, hw * zoom, -hh * zoom).drawOutline(0xFF00FF00u);
    outline(visibleRect, 0xFFFF00FFu);
    outline(shipRect, 0x80FF00FFu);
    outline(shipRectOuter, 0x40FF00FFu);
    outline(visibleRectWide, 0x80FF00FFu);

    // The ground band.
    const float* visible = visibleRect;
    // Fills the full visible width from the ground level down to the lower edge of the view.
    Rect(visible[0], controller.getGroundLevel(), visible[2], visible[3]).drawFilled(0x400000FFu);
}
