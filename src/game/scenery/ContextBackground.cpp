/*
 * The picture behind the play field, chosen by sceneryKind: starfields for 1, water for 2, plain
 * black for 3, a storm for 4, a sky with sparks for 5. Changing the kind builds its backdrop on
 * clients through fillBackdrop; after that tickContents animates only the current kind's layers
 * and renderContents draws them. Layers may be absent, for want of graphics or detail, so their
 * users test the pointers. Scroll speed and direction are kept as plain fields for the network and
 * handed to the starfields as targets to ease towards.
 */
#include "game/scenery/ContextBackground.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Global.h"
#include "app/Unlockable.h"
#include "engine/audio/Sound.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/Skin.h"
#include "engine/net/NetRole.h"
#include "game/framework/FiniteValues.h"
#include "game/level/EditorLevel.h"
#include "game/effects/StormForeground.h"
#include "game/effects/StormRain.h"
#include "game/effects/StormSpark.h"
#include "game/effects/WaterCaustics.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayField.h"
#include "game/paths/BackdropSkin.h"
#include "game/scenery/ContextBackgroundRPCs.h"
#include "menu/Starfield.h"
#include "platform/Color.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(ContextBackground, 0x1CEF93A5u, OQA_PARENT(ContextBlender),
                           OQA_LINK_FACTORY(ContextBackground))

namespace {

// Found with a missing resource reported; nothing without a resource service.
OqaBase* findResource(const wchar_t* name) {
    return OQA->pResourceManager ? OQA->pResourceManager->find(name, true) : nullptr;
}

int halfScreenWidth() { return OQA->pGraphics ? OQA->pGraphics->logicalWidth / 2 : 0; }
int halfScreenHeight() { return OQA->pGraphics ? OQA->pGraphics->logicalHeight / 2 : 0; }

void setAlpha(Renderable* r, float amount) {
    // The fraction is cut off, so 0.5 gives 127. Amounts belong in 0 to 1: the mask keeps only the
    // low byte, and 1.01 would give 257 and wrap to 1.
    const uint32_t alpha = static_cast<uint32_t>(static_cast<int32_t>(amount * 255.0f)) & 0xFFu;
    r->color = (r->color & 0x00FFFFFFu) | alpha << 24;
}

uint32_t blend(uint32_t from, uint32_t to, float t) {
    uint32_t result = 0;
    lerpColor(&result, from, to, t);
    return result;
}

// The sea from its lit surface at the top of the screen to the deep below;
// the depth tint darkens all of it.
const std::vector<BackdropSkin::Stop> kBackdropWater = {
    {0.0f, 0xFFF0C46Au},
    {0.45f, 0xFFC07A24u},
    {1.0f, 0xFF5A2A0Bu},
};
// Three screens of sky, from the night at the edge of space down to the
// warm haze over the ground.
const std::vector<BackdropSkin::Stop> kBackdropEarth = {
    {0.0f, 0xFF1A0B05u}, {0.3f, 0xFF6A2A10u}, {0.65f, 0xFFFFA73Fu}, {0.9f, 0xFFFFE3BFu}, {1.0f, 0xFFA0D9FFu},
};
constexpr int kBackdropEarthScreens = 3;
// The lightning's pale light; its brightness comes from the flash.
const std::vector<BackdropSkin::Stop> kBackdropFlash = {
    {0.0f, 0xB0FFF4EAu},
    {1.0f, 0xB0FFF4EAu},
};
// Rain streaks on the storm's sky, by detail setting.
constexpr int kBackdropRainStreaksHigh = 200;
constexpr int kBackdropRainStreaksLow = 100;

Renderable* makeSceneryBackdrop(float width, float height, const std::vector<BackdropSkin::Stop>& stops,
                                uint32_t colour) {
    // The caller owns the result. The skin is made for this backdrop alone, hence bOwnsSkin.
    auto* backdrop = new Renderable();
    backdrop->bSkipVisibility = true;
    backdrop->pSkin = new BackdropSkin(width, height, stops);
    backdrop->bOwnsSkin = true;
    backdrop->color = colour;
    backdrop->updateVisuals();
    return backdrop;
}

// The y of the loaded scenery level's camera; false without a level.
bool levelCameraY(const PlayField* field, float* y) {
    // On false *y is left as it was, so callers must test the result before using it.
    const EditorLevel* level = field ? field->getSceneryLevel() : nullptr;
    if (!level || !level->pCamera) return false;
    *y = level->pCamera->eye.y;
    return true;
}

}  // namespace

// The plain starfield exists on every peer, and the setters below use it without a test. The
// hyperspace one exists only on clients at high detail, starting fully transparent, so each of its
// uses is guarded.
ContextBackground::ContextBackground() : starfield(std::make_unique<Starfield>(false)) {
    clientOnly([&] {
        if (!isHighDetail()) return;
        hyperspaceStarfield = std::make_unique<Starfield>(true);
        setAlpha(hyperspaceStarfield.get(), 0.0f);
    });
}

// The sparks hang in a member of their own and not among this context's children, so they are
// deleted here and ticked and drawn by hand.
ContextBackground::~ContextBackground() { sparks.deleteAllChildren(); }

ContextBackground* ContextBackground::getCurrent() {
    const PlayField* field = PlayField::getCurrent();
    return field ? field->getBackground() : nullptr;
}

float ContextBackground::getHyperspaceVisibility() {
    const ContextBackground* background = getCurrent();
    return background ? background->hyperspaceVisibility() : 0.0f;
}

bool ContextBackground::isUnderwaterScenery() const { return sceneryKind == 2; }

bool ContextBackground::findCameraHeight(float* height) const {
    // This is the background's own camera; the water and sky effects follow the scenery level's
    // camera through levelCameraY.
    if (!pCamera) return false;
    *height = pCamera->eye.y;
    return true;
}

float ContextBackground::hyperspaceVisibility() const { return hyperspaceAmount.value; }

bool ContextBackground::isUnderwater() {
    const ContextBackground* background = getCurrent();
    return background && background->isUnderwaterScenery();
}

// Null while the parent is missing or is not a PlayField; callers have to allow for that.
PlayField* ContextBackground::getPlayField() const { return dynamic_cast<PlayField*>(parent); }

float ContextBackground::getZoomDepthFactor(float zoom) const {
    // Kinds 0 and 1 follow the zoom at half strength: zoom 2 gives 1.5 and zoom 0.5 gives 0.75.
    // The other kinds ignore it.
    return sceneryKind == 0 || sceneryKind == 1 ? (zoom - 1.0f) * 0.5f + 1.0f : 1.0f;
}

void ContextBackground::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    // Locals take the values read, so a failed or non-finite read leaves both fields unchanged;
    // when writing they simply carry the fields out.
    float speed = scrollSpeed;
    float angle = scrollDirection;
    packet.doHalf(&speed);
    packet.doHalf(&angle);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {speed, angle}, L"Background scroll speed or direction out of range.")) return;
    scrollSpeed = speed;
    scrollDirection = angle;
}

void ContextBackground::netPostReplicate() {
    // netSerializeState fills only the fields; this step passes them on to the starfield.
    starfield->speed.setTarget(scrollSpeed);
    starfield->direction.setTarget(scrollDirection);
}

void ContextBackground::local_setSceneryType(int32_t kind) {
    // A new kind empties the foreground.
    if (kind == sceneryKind) return;
    sceneryKind = kind;
    const PlayField* field = getPlayField();
    Context* foreground = field ? field->getForeground() : nullptr;
    // Emptied on every peer and before the new overlay is added, which would otherwise be
    // destroyed with the old one.
    if (foreground) foreground->destroyChildren();

    // The kind's backdrop, then its overlay at high detail; clients only.
    clientOnly([&] {
        fillBackdrop(kind);
        // The backdrop is already filled by now; low detail or a missing foreground costs only the
        // overlay.
        if (!foreground || !isHighDetail()) return;
        if (kind == 2) foreground->appendChild(new WaterCaustics());
        if (kind == 4) foreground->appendChild(new StormForeground());
    });
}

void ContextBackground::fillBackdrop(int32_t kind) {
    // A slot once filled stays for a later return to its kind.
    const OqaGraphics* graphics = OQA->pGraphics;
    // Without graphics there is no screen size to build for, and the slots stay empty.
    if (!graphics) return;
    const float width = static_cast<float>(graphics->logicalWidth);
    const float height = static_cast<float>(graphics->logicalHeight);
    if (kind == 2 && !waterOverlay)
        waterOverlay.reset(makeSceneryBackdrop(width, height, kBackdropWater, 0xFFFFFFFFu));
    if (kind == 4 && !stormLayer) {
        const int streaks = isHighDetail() ? kBackdropRainStreaksHigh : kBackdropRainStreaksLow;
        stormLayer = std::make_unique<StormRain>(width, height, streaks);
    }
    // Dark until the first lightning.
    if (kind == 4 && !stormFlashLayer)
        stormFlashLayer.reset(makeSceneryBackdrop(width, height, kBackdropFlash, 0x00FFFFFFu));
    if (kind == 5 && !earthBackdrop)
        earthBackdrop.reset(makeSceneryBackdrop(width, height * kBackdropEarthScreens, kBackdropEarth, 0xFFFFFFFFu));
}

void ContextBackground::local_setScrollSpeed(bool hyperspace, float speed) {
    // A NaN or infinity taken as a target would spread into every later scroll step, so the old
    // speed is kept.
    if (!std::isfinite(speed)) {
        OQA_LOG(L"Ignoring scroll speed %f.", static_cast<double>(speed));
        return;
    }
    scrollSpeed = speed;
    starfield->speed.setTarget(speed);
    if (hyperspaceStarfield) hyperspaceStarfield->speed.setTarget(speed);
    // Both starfields scroll at the same speed; hyperspace only fades the second one in or out.
    hyperspaceAmount.setTarget(hyperspace ? 1.0f : 0.0f);
}

void ContextBackground::local_setScrollDirection(float angle) {
    if (!std::isfinite(angle)) {
        OQA_LOG(L"Ignoring scroll direction %f.", static_cast<double>(angle));
        return;
    }
    scrollDirection = angle;
    starfield->direction.setTarget(angle);
    if (hyperspaceStarfield) hyperspaceStarfield->direction.setTarget(angle);
}

void ContextBackground::setStarfieldStyle(int32_t style) {
    OQA_ASSERT(style==STARFIELD_DEFAULT);
    SetStarfieldStyleRPC::send(this, style);
}

void ContextBackground::local_setStarfieldStyle(int32_t style) {
    // Only the default style exists; a client ignores another from the server.
    if (style != STARFIELD_DEFAULT) {
        const NetRole* role = NetRole::getCurrent();
        if (role && !role->isServer()) {
            OQA_LOG(L"Ignoring starfield style %d from the server.", style);
            return;
        }
        // Reached in the server role or with no role at all; a client has already logged the style
        // and returned.
        OQA_ASSERT(style==STARFIELD_DEFAULT);
        return;
    }

    // The first background unlockable that is set picks the picture.
    const PlayField* field = getPlayField();
    // 4 stands when there is no play field or none of the four unlockables is set. Otherwise the
    // lowest index wins: with the second and fourth set the picture is 1.
    int32_t picture = 4;
    for (int i = 0; i < 4; i++) {
        if (field && field->getUnlockables()[UNLOCKABLEBACKGROUNDQV1 + i]) {
            picture = i;
            break;
        }
    }
    starfield->setStyle(picture);
}

void ContextBackground::tickContents(double time, double delta) {
    Context::tickContents(time, delta);
    // The server ticks only the children. On clients the hyperspace fade advances under every
    // kind, so hyperspaceVisibility stays current even when no starfield is shown.
    clientOnly([&] {
        // The hyperspace fade.
        hyperspaceAmount.tick(time, delta);
        switch (sceneryKind) {
            case 1:
                // Open space.
                starfield->tick(time, delta);
                if (hyperspaceStarfield) {
                    hyperspaceStarfield->tick(time, delta);
                    setAlpha(hyperspaceStarfield.get(), hyperspaceAmount.value);
                }
                break;
            case 2: {
                // The water darkens from y 240 down to -1200.
                float y = 0.0f;
                if (!levelCameraY(getPlayField(), &y) || !waterOverlay) break;
                // Camera y 240 gives 0, -480 gives 0.5 and -1200 gives 1; the clamp holds the tint
                // steady beyond either end.
                const float d = std::clamp((y - 240.0f) / -1440.0f, 0.0f, 1.0f);
                waterOverlay->color = blend(0xFFFFFFFFu, 0xFF808080u, d);
                break;
            }
            case 4:
                tickStorm(time, delta);
                break;
            case 5:
                tickEarth(time, delta);
                break;
            default:
                break;
        }
    });
}

void ContextBackground::tickStorm(double time, double delta) {
    // Flash and thunder: first after 10 s, then every 5 to 30 s.
    thunderClock += delta;
    if (stormLayer) stormLayer->tick(time, delta);
    // The clock advances only while the storm is the current kind, so leaving the scenery pauses
    // the wait for the next flash.
    if (thunderClock > nextThunderTime) {
        const float r = programRandomFraction();
        const float r2 = programRandomFraction();
        // The value jumps to full first and only then gets 0 as its target, so the flash starts at
        // once and fades. Its speed is drawn between 0.5 and 1.
        flash.setValue(1.0f);
        flash.setTarget(0.0f);
        flash.speed = r * 0.5f + 0.5f;
        // Counted from the present clock, so one long tick brings a single flash and no backlog. A
        // draw of 0.5 waits 17.5 s.
        nextThunderTime = thunderClock + r2 * 25.0 + 5.0;
        // A missing sound leaves the lightning silent but otherwise unchanged.
        if (auto* thunder = static_cast<Sound*>(findResource(L"thunder1"))) playSound(thunder, 1.0f);
    }
    flash.tick(time, delta);
    if (stormFlashLayer) setAlpha(stormFlashLayer.get(), std::clamp(flash.value, 0.0f, 1.0f));
}

void ContextBackground::tickEarth(double time, double delta) {
    // The backdrop slides with the level's camera; sparks rise above -432.
    float y = 0.0f;
    if (!levelCameraY(getPlayField(), &y)) return;
    // Camera y 720 gives 0, y 0 gives 0.5 and y -720 gives 1. It is left unclamped here because
    // the spark test needs the raw value; each use that needs a bound clamps it.
    const float d = (y - 720.0f) / -1440.0f;
    const int hw = halfScreenWidth();
    const int hh = halfScreenHeight();
    if (earthBackdrop) {
        const float h = static_cast<float>(hh);
        // Despite its name w is half the backdrop's height, and h is half the screen's. With h 360
        // and w 1080 the backdrop moves from -720 at d 0 to 720 at d 1, so at either end its edge
        // meets the screen's edge and no gap shows.
        const float w = earthBackdrop->pSkin ? earthBackdrop->pSkin->size.height * 0.5f : 0.0f;
        earthBackdrop->position = Vector(0.0f, (h - w) + 2.0f * (w - h) * std::clamp(d, 0.0f, 1.0f), 0.0f);
        earthBackdrop->updateVisuals();
    }
    // At most one spark is added per tick, and the next follows 0.05 to 0.2 s later.
    if (isHighDetail() && d < 0.8f && time > nextSparkTime) {
        const float r1 = programRandomFraction();
        const float r2 = programRandomFraction();
        // The second colour is reached at d 0.5, camera y 0, and held from there on.
        const uint32_t colour = blend(0x80FF0000u, 0x80FFCDA1u, std::clamp(2.0f * d, 0.0f, 1.0f));
        // The draw from 0 to 1 is spread over the full width around the centre: 0.25 with a half
        // width of 640 gives -320. The height below works the same way.
        const float x = 2.0f * static_cast<float>(hw) * r1 - static_cast<float>(hw);
        const float sy = 2.0f * static_cast<float>(hh) * r2 - static_cast<float>(hh);
        const float length = programRandomFraction() * 700.0f + 100.0f;
        auto* skin = static_cast<Skin*>(findResource(L"spark:0"));
        sparks.appendChild(new StormSpark(skin, colour, x, sy, 0.0f, length, HALF_PI, 4.0));
        nextSparkTime = time + programRandomFraction() * 0.15 + 0.05;
    }
    // Outside the condition above, so sparks already in flight go on when no new ones are made.
    sparks.tick(time, delta);
}

void ContextBackground::renderContents() {
    // The debug view: what the camera sees at depth 0, in red.
    {
        ClientOnlyBlock block;
        // Needs a client, a build not in release mode, the held key and a camera. The return then
        // replaces the whole normal picture, even when there is no context to draw the rectangle
        // with.
        if (block.runs() && !OQA->bReleaseMode && OQA->pInput && OQA->pInput->isKeyPressed(DIK_F3) && pCamera) {
            if (OQA->pGraphics && OQA->pGraphics->glContext)
                pCamera->getVisibleRect(0.0f, pCamera->eye.x, pCamera->eye.y, pCamera->eye.z).drawFilled(0x80FF0000u);
            return;
        }
    }

    // The children, then the kind's picture.
    Context::renderContents();
    switch (sceneryKind) {
        case 1:
            starfield->render();
            if (hyperspaceStarfield) hyperspaceStarfield->render();
            break;
        case 2:
            if (waterOverlay) waterOverlay->render();
            break;
        case 3:
            if (OQA->pGraphics && OQA->pGraphics->glContext) OQA->pGraphics->clearDevice(0xFF000000u);
            break;
        case 4:
            if (stormLayer) stormLayer->render();
            // Drawn over the rain, and skipped while its alpha is 0, which is most of the time
            // between flashes. At low detail the thunder still sounds but no flash is shown.
            if (stormFlashLayer && isHighDetail() && (stormFlashLayer->color >> 24) != 0) stormFlashLayer->render();
            break;
        case 5:
            if (earthBackdrop) earthBackdrop->render();
            // After the backdrop, which would otherwise cover the sparks.
            sparks.render();
            break;
        default:
            break;
    }
}
