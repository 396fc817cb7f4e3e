/*
 * Runs and draws the in-game display for the player record that findLocalPlayer returns; with
 * none, tickContents and renderContents leave at once. The constructor builds bars, labels and
 * crosshair from registered resources, then placeElements works out the side and the positions
 * that depend on it. Ticking turns game state into shown state (counting score, heat fills, popup
 * scroll, damage level), and rendering reads that together with live counters. Popups, bars and
 * message lines are not children of the context, so this code ticks and draws them itself.
 * Positions are measured from the screen's centre, with y growing upwards.
 */
#include "game/hud/ContextHud.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "app/PercentageBar.h"
#include "app/Stats.h"
#include "app/Unlockable.h"
#include "engine/audio/Sound.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/object/BasicLink.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/FontLanguage.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/GameType.h"
#include "engine/net/NetRole.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerControls.h"
#include "game/framework/PlayerInfo.h"
#include "game/hud/BonusPopup.h"
#include "game/player/PlayerObject.h"
#include "game/weapons/Weapon.h"
#include "platform/Color.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(ContextHud, 0xEABB58A6u, OQA_PARENT(Context), OQA_LINK_FACTORY(ContextHud))

namespace {

constexpr int INPUT_MODE_TOUCH = 2;

// Without graphics the size counts as 0, so the layout code needs no check of its own.
int screenWidth() { return OQA->pGraphics ? OQA->pGraphics->logicalWidth : 0; }
int screenHeight() { return OQA->pGraphics ? OQA->pGraphics->logicalHeight : 0; }

// The caller names the font by member pointer, so the null check on GLOBAL sits in one place. The
// result can be null, and drawing code has to test it.
FontQuad* globalFont(FontQuad* Global::*font) { return GLOBAL ? GLOBAL->*font : nullptr; }

OqaBase* findResource(const wchar_t* name) {
    return OQA->pResourceManager ? OQA->pResourceManager->find(name, false) : nullptr;
}

// The cast gives null both for an unknown name and for a resource of another type; stampSkin then
// draws nothing.
Skin* findSkin(const wchar_t* name) { return dynamic_cast<Skin*>(findResource(name)); }

// A bar over a registered texture with enough frames; NULL otherwise.
std::unique_ptr<PercentageBar> makeBar(const wchar_t* name, int32_t background, int32_t bar, bool vertical) {
    auto* texture = dynamic_cast<Texture*>(findResource(name));
    // The higher of the two frame numbers must exist. A background of -1 drops out of the
    // comparison: heat bar 4 passes -1 and 4, so its texture needs at least 5 frames.
    if (!texture || static_cast<int32_t>(texture->skins.size()) <= std::max(background, bar)) return nullptr;
    return std::make_unique<PercentageBar>(texture, background, bar, vertical);
}

int32_t readingDirection() { return FontLanguage::getRightToLeft() ? -1 : 1; }

// The near-side alignment flag of the reading direction, and the far one.
int nearAlign() { return FontLanguage::getRightToLeft() ? 8 : 2; }
int farAlign() { return FontLanguage::getRightToLeft() ? 2 : 8; }

std::wstring text(int id) { return OQA->pLanguage ? OQA->pLanguage->getText(id) : std::wstring(); }

// Draws the skin once through a stamp.
void stampSkin(Skin* skin, const Vector& position, const Vector& scale, int scaleMode) {
    if (!skin) return;
    Renderable stamp;
    stamp.pSkin = skin;
    stamp.position = position;
    stamp.scale = scale;
    stamp.scaleMode = scaleMode;
    // The visuals are derived from the fields above, so this comes after them and before the
    // render.
    stamp.updateVisuals();
    stamp.render();
}

// Draws a text through a stamp at the position in the colour.
void stampText(FontQuad* font, uint32_t colour, int flags, const std::wstring& line, const Vector& position) {
    Renderable stamp;
    stamp.color = colour;
    stamp.position = position;
    stamp.updateVisuals();
    font->drawTextWith(&stamp, flags, line);
}

// The power level of the ship's primary weapon; 0 without one.
int32_t weaponPower(const PlayerObject* ship) {
    return ship && ship->primaryWeapon ? ship->primaryWeapon->powerLevel : 0;
}

}  // namespace

ContextHud::ContextHud()
    : messageLine1(globalFont(&Global::fontMedium), true, 0x14, 0.0f, 105.0f, 0.0f),
      messageLine2(globalFont(&Global::fontLarge), true, 0x14, 0.0f, 50.0f, 0.0f),
      messageLine3(globalFont(&Global::fontMedium), true, 0x14, 0.0f, 10.0f, 0.0f),
      messageLine9(globalFont(&Global::fontSmall), false, 0x24, 0.0f, static_cast<float>(-(screenHeight() / 2)), 0.0f),
      destructionLabel(L"", globalFont(&Global::fontSmall), 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f) {
    // The title's two lines (a chapter's or a wave's, "Game Over!") name
    // their first frames in the log.
    messageLine1.shownName = L"Title line";
    messageLine2.shownName = L"Title";
    // The members.
    for (int k = 0; k < 5; k++) heatBars[k] = makeBar(L"hudHeat", -1, k, false);
    progressBar = makeBar(L"percentageBar", 0, 1, false);
    destructionBar = makeBar(L"hudDestruction", 0, 1, true);
    // The label is a member refilled by tickDestructionMeter, so it has to outlive each text it
    // shows.
    destructionLabel.bDeleteWhenDone = 0;

    // The side, the touch buttons and the bars.
    placeElements();

    // The crosshair for finger steering.
    crosshair.pSkin = findSkin(L"crosshair:0");
    // The top byte is alpha: 0x80 of 0xFF draws the crosshair about half transparent.
    crosshair.color = 0x8000FF80u;
}

// Defined here because the header only forward-declares PercentageBar, and unique_ptr needs the
// complete type to delete it.
ContextHud::~ContextHud() = default;

// Derives the side first, since the positions below are mirrored with it. The results are stored,
// so a change of screen size, role, reading direction or firing method shows in them only after
// another call. Bars that were not built are skipped.
void ContextHud::placeElements() {
    const int w = screenWidth();
    const int W2 = w / 2;
    const int H2 = screenHeight() / 2;

    // The side of the corner elements.
    const NetRole* role = NetRole::getCurrent();
    const int32_t gameType = currentGameType();
    const bool bSecond = role && role->bSecondaryClient;
    side = computeSide(bSecond, readingDirection(), GLOBAL ? GLOBAL->config.touchFiringMethod : 0, gameType);
    // Popups already shown move with the column, or they would hang off the
    // far edge mirrored the wrong way.
    for (BasicLink* link = popupList.firstChild; link; link = link->next)
        static_cast<BonusPopup*>(link)->side = side;

    // The touch buttons.
    const int E = gameType == GAME_LOCAL_TWO_PLAYERS ? 60 : 30;
    // The buttons stand across from the corner panel. With W2 = 400 and side = -1 the panel is at
    // x = -400, while pause lands at (100 - 400) * -1 = 300 and missile and fire at 370. Pause and
    // missile are E below the top edge, fire is E above the bottom.
    touchPauseButtonPos = Vector(static_cast<float>((100 - W2) * side), static_cast<float>(H2 - E), 0.0f);
    touchMissileButtonPos = Vector(static_cast<float>((30 - W2) * side), static_cast<float>(H2 - E), 0.0f);
    touchFireButtonPos = Vector(static_cast<float>((30 - W2) * side), static_cast<float>(E - H2), 0.0f);

    // The progress bar, top centre.
    if (progressBar) {
        progressBar->position = Vector(0.0f, static_cast<float>(H2 - 15), 0.0f);
        progressBar->updateVisuals();
    }

    // The message lines stay when emptied; line 9 wraps short of the corners.
    messageLine9.wrapWidth = static_cast<float>(w - 400);
    // The lines are members of the HUD; with the flag left on, TextDisplay::tick would request
    // their deletion once a text ran out.
    for (TextDisplay* line : {&messageLine1, &messageLine2, &messageLine3, &messageLine9})
        line->bDeleteWhenEmpty = false;

    // The heat bars share position and scale.
    for (auto& bar : heatBars) {
        if (!bar) continue;
        // This is 168 units in from the side's edge: with w = 800 and side = -1, -400 + 168 =
        // -232. The five bars lie on top of each other, and heatFraction staggers their fills.
        bar->position = Vector(static_cast<float>((w * side) / 2 - 168 * side), static_cast<float>(H2 - 16), 0.0f);
        bar->scale = Vector(static_cast<float>(-side), 1.0f, 1.0f);
        bar->updateVisuals();
    }

    // The destruction bar on the side's edge, mirrored with it.
    if (destructionBar) {
        destructionBar->position = Vector(static_cast<float>((W2 - 10) * side), 0.0f, 0.0f);
        destructionBar->scale = Vector(static_cast<float>(-side), 1.0f, 1.0f);
        destructionBar->updateVisuals();
    }

    // The destruction label's alignment.
    destructionLabel.flags = side < 0 ? 0x12 : 0x18;
    destructionLabel.bShadow = 0;
}

// The product starts at -1 (left) for the first player reading left to right; being the second
// player or reading right to left each flips it. The firing mode that flips it again depends on
// the game: 2 with two local players, 1 otherwise. A first player with mode 1 in a network game,
// left to right, thus gets +1.
int32_t ContextHud::computeSide(bool bSecondLocalPlayer, int32_t direction, int32_t firingMode, int32_t gameType) {
    int32_t s = bSecondLocalPlayer ? 1 : -1;
    s *= direction;
    if (gameType == GAME_LOCAL_TWO_PLAYERS ? firingMode == 2 : firingMode == 1) s = -s;
    return s;
}

// Bar k starts to fill at heat 0.1 * k and is full at 0.96 + 0.01 * k, so the bars start one after
// another but finish almost together. At gauge 0.5 bar 0 shows 0.5 / 0.96 = 0.52 and bar 4 shows
// 0.1 / 0.6 = 0.17. The clamp holds bars not yet reached at 0.
float ContextHud::heatFraction(float gauge, int k) {
    const float heat = 1.0f - gauge;
    const float f = (heat - 0.1f * static_cast<float>(k)) / (0.96f - 0.09f * static_cast<float>(k));
    return std::clamp(f, 0.0f, 1.0f);
}

// The 0.025 keeps small damage visible: 800 per second gives 0.125. The meter is full from 7800
// per second.
float ContextHud::destructionLevelFor(float rate) { return std::min(rate / 8000.0f + 0.025f, 1.0f); }

std::wstring ContextHud::fitName(FontQuad* font, const std::wstring& name, float maxWidth) {
    if (!font) return name;
    // Goes in as the width limit and comes back as the number of characters that fit. If 12 of 20
    // fit, the result is those 12 and the dots, which come on top of maxWidth.
    int hit = static_cast<int>(maxWidth);
    float width = 0.0f, height = 0.0f;
    font->measureText(name, false, &hit, &width, &height);
    if (hit >= static_cast<int>(name.size())) return name;
    return name.substr(0, static_cast<size_t>(hit)) + L"...";
}

TextDisplay* ContextHud::getMessageLine(int32_t messenger) {
    switch (messenger) {
        case MESSENGER_1:
            return &messageLine1;
        case MESSENGER_2:
            return &messageLine2;
        case MESSENGER_3:
            return &messageLine3;
        case MESSENGER_TIP:
            return &messageLine9;
        default:
            return nullptr;
    }
}

void ContextHud::addBonusPopup(const std::wstring& title, const std::wstring& subtitle, uint32_t colour) {
    // The list owns the popup until tickPopups deletes it. Appending keeps the oldest first, which
    // the scrolling there relies on. The popup gets its place on its next tick.
    popupList.appendChild(new BonusPopup(title, subtitle, colour, side));
}

// The counter aims 3 past the score, and the cap hides the excess: with a score of 100, a counter
// at 98.6 shows 98 and one at 102.4 shows 100. A score that drops is shown at once.
int32_t ContextHud::shownScore(const PlayerInfo* player) const {
    return std::min(static_cast<int32_t>(displayedScore.value), player->score);
}

Vector ContextHud::screenToHud(const Vector& screen) const {
    return pCamera ? pCamera->screenToWorld(screen.x, screen.y, 0.0f) : screen;
}

// The play field is written only after the role and root checks pass, so callers set their pointer
// to null beforehand. It may be filled in even when no player is found.
PlayerInfo* ContextHud::findLocalPlayer(PlayField** playField) const {
    NetRole* role = NetRole::getCurrent();
    if (!role || role->isServer()) return nullptr;
    GameRoot* root = GameRoot::getCurrent();
    if (!root) return nullptr;
    if (playField) *playField = root->getPlayField();
    return root->findLocalPlayerInfo();
}

void ContextHud::tickContents(double time_, double delta_) {
    PlayField* pf = nullptr;
    PlayerInfo* player = findLocalPlayer(&pf);
    if (!player) return;
    PlayerObject* ship = player->pPlayerObject.get();

    // The context's own children.
    Context::tickContents(time_, delta_);

    // The crosshair follows the aim.
    crosshair.position = player->controls.ownerAim;
    crosshair.updateVisuals();

    // The scoreboard column changes every 3 s.
    scoreboardColumn = static_cast<int32_t>(time / 3.0) % 3;

    // Bonus popups.
    tickPopups(time_, delta_);

    // The shown score counts toward score + 3.
    const float target = static_cast<float>(player->score + 3);
    if (displayedScore.to != target) displayedScore.setTarget(target);
    displayedScore.tick(time_, delta_);

    // Heat gauge.
    if (ship) {
        // An overheated ship greys all the bars, while their fills still follow the gauge.
        const uint32_t colour = ship->isOverheated() ? 0xFF808080u : 0xFFFFFFFFu;
        for (int k = 0; k < 5; k++) {
            if (!heatBars[k]) continue;
            heatBars[k]->setFraction(heatFraction(ship->getHeat(), k));
            heatBars[k]->color = colour;
        }
    }

    // Destruction meter.
    if (pf && pf->getUnlockables()[UNLOCKABLEDESTRUCTIONMETER]) tickDestructionMeter(player);

    // Progress bar.
    if (pf && progressBar && pf->getWaveStats().enemyHitPointsSpawned.get() > 0)
        progressBar->setFraction(static_cast<float>(pf->getWaveStats().enemyDamageDealt.get()) /
                                 static_cast<float>(pf->getWaveStats().enemyHitPointsSpawned.get()));

    // The overheat warning beeps once per fall below 0.15.
    if (ship) {
        const float gauge = ship->getHeat();
        // The gauge runs from 1 (cool) to 0, and the gap between the two limits stops a gauge
        // hovering near 0.15 from beeping repeatedly. After a beep at 0.14, rising to 0.2 and
        // falling again stays silent; it has to pass 0.3 first.
        if (gauge > 0.3f) beepArmed = true;
        if (gauge < 0.15f && beepArmed) {
            if (auto* beep = dynamic_cast<Sound*>(findResource(L"overheatBeep"))) playSound(beep, 1.0f);
            beepArmed = false;
        }
    }

    // The message lines.
    for (TextDisplay* line : {&messageLine1, &messageLine2, &messageLine3, &messageLine9}) line->tick(time_, delta_);
}

void ContextHud::tickPopups(double time_, double delta_) {
    const int W2 = screenWidth() / 2;
    const int H2 = screenHeight() / 2;
    const float x = static_cast<float>(W2 * side);
    // Popups are stacked 30 units apart below this line. With H2 = 300 and no scroll the first is
    // at 250 and the second at 220.
    const int y0 = static_cast<int>(popupScroll) + H2 - 50;
    int i = 0;
    for (BasicLink* link = popupList.firstChild; link;) {
        // Read before the link can be deleted below. Inactive popups stay in the list but take no
        // slot, as i does not advance for them.
        BasicLink* next = link->next;
        if (link->bDestroyRequested) {
            delete link;
        } else if (!link->bInactive) {
            auto* popup = static_cast<BonusPopup*>(link);
            popup->basePosition = Vector(x, static_cast<float>(y0 - 30 * i), 0.0f);
            popup->tick(time_, delta_);
            i++;
        }
        link = next;
    }

    auto* first = static_cast<BonusPopup*>(popupList.firstChild);
    // The whole column moves up 30 units per second once its oldest popup is more than a second
    // old.
    if (first && first->timeInState > 1.0) popupScroll += static_cast<float>(delta_ * 30.0);
    // After one slot of travel the second popup stands where the first began, so deleting the
    // first and resetting the scroll together causes no visible jump. The reset to 0 drops any
    // excess, so a long tick still removes one popup at most.
    while (popupScroll > 30.0f) {
        popupScroll = 0.0f;
        if (BasicLink* oldest = popupList.firstChild) delete oldest;
    }
}

void ContextHud::tickDestructionMeter(PlayerInfo* player) {
    // Collect the damage since the last tick.
    if (player->damageTally > 0) {
        destructionSamples.appendChild(new DestructionSample(static_cast<float>(player->damageTally), time));
        // Emptying the tally makes each point of damage count in one sample only.
        player->damageTally = 0;
    }
    // Damage per second over the last quarter second.
    float sum = 0.0f;
    for (BasicLink* link = destructionSamples.firstChild; link;) {
        BasicLink* next = link->next;
        auto* sample = static_cast<DestructionSample*>(link);
        if (sample->time < time - 0.25)
            delete sample;
        else
            sum += sample->amount;
        link = next;
    }
    // The window is a quarter second, hence the factor 4: 500 damage within it is 2000 per second,
    // a level of 0.275.
    const float rate = 4.0f * sum;

    // The level jumps up and falls back to 0 in 0.25 s. Without damage
    // there is nothing to push it up: the 0.025 floor would hold it above 0.
    destructionLevel.tick(time, delta);
    const float level = destructionLevelFor(rate);
    if (rate > 0.0f && destructionLevel.value < level) {
        destructionLevel.setValue(level);
        destructionLevel.setTarget(0.0f);
    }
    const float value = destructionLevel.value;

    // The bar.
    if (destructionBar) destructionBar->setFraction(value);

    // The number beside the bar.
    destructionLabel.text.clear();
    if (rate > 0.0f) {
        const std::wstring number = formatString(L"%d", static_cast<int32_t>(rate));
        // The extra character goes on the side nearer the screen's edge: before the number on the
        // left, after it on the right.
        destructionLabel.text = side < 0 ? std::wstring(1, wchar_t(4)) + number : number + std::wstring(1, wchar_t(3));
        lerpColor(&destructionLabel.color, 0xFF804000u, 0xFFFFFF00u, value);
        if (destructionBar) {
            const float height = destructionBar->pSkin ? destructionBar->pSkin->size.height : 0.0f;
            destructionLabel.position =
                Vector(destructionBar->position.x - static_cast<float>(side),
                       destructionBar->position.y + std::clamp(value - 0.5f, -0.5f, 0.45f) * height,
                       destructionBar->position.z);
            destructionLabel.updateVisuals();
        }
    }
}

void ContextHud::renderContents() {
    PlayField* pf = nullptr;
    PlayerInfo* player = findLocalPlayer(&pf);
    if (!player) return;
    PlayerObject* ship = player->pPlayerObject.get();
    const NetRole* role = NetRole::getCurrent();
    const bool bSecond = role && role->bSecondaryClient;
    const int W2 = screenWidth() / 2;
    const int H2 = screenHeight() / 2;
    const float fSide = static_cast<float>(side);
    FontQuad* small = globalFont(&Global::fontSmall);
    FontQuad* medium = globalFont(&Global::fontMedium);

    // The context's own children.
    Context::renderContents();

    // Popups from their first tick on.
    for (BasicLink* link = popupList.firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        auto* popup = static_cast<BonusPopup*>(link);
        // A popup added since the last tick has not been given its place in the column by
        // tickPopups yet.
        if (popup->timeInState != 0.0) popup->render();
    }

    // Corner panel.
    const Vector panel(static_cast<float>(W2 * side), static_cast<float>(H2), 0.0f);
    stampSkin(findSkin(L"hud:0"), panel, Vector(-fSide, 1.0f, 1.0f), Renderable::SCALE_PLAIN);

    // Heat bars.
    for (auto& bar : heatBars)
        if (bar) bar->render();

    // Score, counting up and stopping at the score.
    if (medium) {
        // The end of the score facing the screen's middle is fixed 92 units from the edge, so
        // extra digits grow outwards.
        medium->drawText(0xFFFFFFFFu, side == -1 ? 0x18 : 0x12, Global::formatThousands(shownScore(player)),
                         panel + Vector(-92.0f * fSide, -16.0f, 0.0f));
    }

    // Destruction meter.
    if (pf && pf->getUnlockables()[UNLOCKABLEDESTRUCTIONMETER]) {
        if (destructionBar) destructionBar->render();
        if (destructionLabel.font && !destructionLabel.text.empty()) destructionLabel.render();
    }

    // Progress bar.
    if (!bSecond && pf && progressBar && pf->isProgressIndicatorShown()) {
        progressBar->render();
        if (small && progressBar->fraction > 0.0f)
            small->drawTextWith(progressBar.get(), 0x14,
                                formatString(L"%.2lf%%", static_cast<double>(progressBar->fraction) * 100.0));
    }

    // Counter panel: lives, missiles, weapon power, food.
    const float panelX = static_cast<float>((W2 + 66) * side);
    stampSkin(findSkin(side == -1 ? L"hud:1" : L"hud:2"), Vector(panelX, static_cast<float>(-H2), 0.0f),
              Vector(1.0f, 1.0f, 1.0f), Renderable::SCALE_PLAIN);
    if (small) {
        const int32_t counts[4] = {player->lives, player->missiles, ship ? weaponPower(ship) : 0,
                                   player->food};
        // The counters run left to right in the same order on both sides, which is why each side
        // has its own picture instead of a mirrored one. With W2 = 400 the first stands at -466 +
        // 92 = -374 on the left, or 466 - 204 = 262 on the right.
        const float x0 = panelX + (side == -1 ? 92.0f : -204.0f);
        for (int k = 0; k < 4; k++)
            small->drawText(0xC0FFFFFFu, 0x12, formatString(L"%d", counts[k]),
                            Vector(x0 + 40.0f * static_cast<float>(k), static_cast<float>(-H2 + 14), 0.0f));
    }

    // Scoreboard in network games.
    if (role && role->gameType >= GAME_LAN && small) renderScoreboard(small);

    // Touch buttons.
    const bool bTouch = OQA->pInput && OQA->pInput->inputMode == INPUT_MODE_TOUCH;
    if (bTouch) {
        const int firing = GLOBAL ? GLOBAL->config.touchFiringMethod : 0;
        const Vector one(1.0f, 1.0f, 1.0f);
        stampSkin(findSkin(L"hud-touchscreen:1"), touchPauseButtonPos, one, Renderable::SCALE_ASPECT);
        // Without missiles the button is not drawn; its stored position stays.
        if (player->missiles >= 1)
            stampSkin(findSkin(L"hud-touchscreen:3"), touchMissileButtonPos, one, Renderable::SCALE_ASPECT);
        if (firing == 1 || firing == 2)
            stampSkin(findSkin(L"hud-touchscreen:4"), touchFireButtonPos, one, Renderable::SCALE_ASPECT);
    }

    // Crosshair for finger steering.
    if (player->controls.bPointerSteering && GLOBAL && GLOBAL->config.touchControlMethod == 0 && bTouch &&
        crosshair.pSkin)
        crosshair.render();

    // Debug lines.
    if ((OQA->debugLevel & DEBUG_GAME_HELPERS) && small && pf) renderDebugLines(small, pf);

    // Message lines, on the first player's HUD only.
    if (!bSecond)
        for (TextDisplay* line : {&messageLine1, &messageLine2, &messageLine3, &messageLine9}) line->render();
}

// Follows the reading direction and not the side: it stands at the right edge for left-to-right
// text and at the left edge otherwise.
void ContextHud::renderScoreboard(FontQuad* font) {
    const GameRoot* root = GameRoot::getCurrent();
    if (!root) return;
    const int W2 = screenWidth() / 2;
    const int H2 = screenHeight() / 2;
    const int n = root->countPlayers();
    const int d = readingDirection();
    const float dF = static_cast<float>(d);

    // The frame.
    stampSkin(findSkin(L"gui-game-scoreboard:0"),
              Vector(dF * static_cast<float>(W2 - 210), static_cast<float>(H2 - 24 * n - 24), 0.0f),
              Vector(static_cast<float>(d), 1.0f, 1.0f), Renderable::SCALE_PLAIN);

    // The column title.
    const float nameX = dF * static_cast<float>(W2 - 1) - SCOREBOARD_WIDTH * dF;
    const float valueX = dF * static_cast<float>(W2 - 1);
    // The order must match the branches on scoreboardColumn in the row loop below.
    static const int titles[3] = {TEXT_SCORE, TEXT_LIVES, TEXT_PING};
    stampText(font, 0x7FF0A800u, nearAlign() | 1, text(titles[scoreboardColumn]),
              Vector(nameX, static_cast<float>(H2 - 2), 0.0f));

    // One row per player.
    OqaBase* list = root->getPlayerList();
    float y = static_cast<float>(H2 - 26);
    for (BasicLink* link = list ? list->firstChild : nullptr; link; link = link->next) {
        // Skipped entries leave no gap, because y only moves after a drawn row.
        if (!isLive(link)) continue;
        auto* info = dynamic_cast<PlayerInfo*>(link);
        if (!info) continue;
        // Halves the alpha and keeps the colour: 0xFF becomes 0x7F, the same alpha as the title
        // and the values.
        const uint32_t halfAlpha = (info->colour & 0x00FFFFFFu) | (((info->colour >> 24) / 2) << 24);
        // Names get 128 of the column's 200 units, leaving the rest for the dots and the value.
        stampText(font, halfAlpha, nearAlign() | 0x201, fitName(font, info->name, 128.0f), Vector(nameX, y, 0.0f));
        std::wstring value;
        if (scoreboardColumn == 0)
            value = Global::formatThousands(info->score);
        else if (scoreboardColumn == 1)
            value = formatString(L"%d", info->lives);
        else
            value = formatString(L"%dms", static_cast<int32_t>(info->ping * 1000.0f));
        stampText(font, 0x7FF0A800u, farAlign() | 1, value, Vector(valueX, y, 0.0f));
        y -= 24.0f;
    }
}

void ContextHud::renderDebugLines(FontQuad* font, PlayField* pf) {
    const int H2 = screenHeight() / 2;
    OqaBase* collectibles = pf->getLayer(LAYER_COLLECTIBLES);
    int numCircles = 0, numCollectibles = 0;
    // The counts take in each link of a list, live or not. A missing collectibles layer counts as
    // 0.
    for (BasicLink* l = pf->getEnemyCircles()->firstChild; l; l = l->next) numCircles++;
    for (BasicLink* l = collectibles ? collectibles->firstChild : nullptr; l; l = l->next) numCollectibles++;
    const struct {
        uint32_t colour;
        std::wstring line;
    } lines[] = {
        {0xFFFFFFFFu, formatString(L"planet %d (%.2lf%%)", pf->getPlanet(), double(pf->getPlanetProgress()) * 100.0)},
        {0xFFFFFFFFu, formatString(L"wave %d (%.2lf%%)", pf->getWaveIndex(), double(pf->getWaveProgress()) * 100.0)},
        {0xFFFFFFFFu, formatString(L"waveInPlanet %d-%d", pf->getPlanet(), pf->getWaveInPlanet())},
        {0x80FFFFFFu, formatString(L"primaryEnemies %d", pf->getBlockingEnemies())},
        {0x80FFFFFFu, formatString(L"secondaryEnemies %d", pf->getLeavingEnemies())},
        {0x80FFFFFFu, formatString(L"enemyTargetAreas %d", numCircles)},
        {0x80FFFFFFu, formatString(L"collectibles %d", numCollectibles)},
    };
    // The lines go down in steps of 20, in array order, so a new entry needs no position. With H2
    // = 300 they run from 290 to 170.
    float y = static_cast<float>(H2 - 10);
    for (const auto& l : lines) {
        font->drawText(l.colour, 4, l.line, Vector(0.0f, y, 0.0f));
        y -= 20.0f;
    }
}
