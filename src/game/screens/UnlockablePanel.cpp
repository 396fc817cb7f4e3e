/*
 * A panel whose look is derived from the profile. Every tick works out the state from ownership
 * and key count, and a state change rebuilds the children from scratch. A click on the button only
 * alters the profile; the following tick notices this and replaces the button with the Off/On
 * choice. The frame is the panel's own skin and survives these rebuilds.
 */
#include "game/screens/UnlockablePanel.h"

#include <cstdio>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/Unlockable.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Quad.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/FrameSkin.h"
#include "fx/TextBlockLabel.h"
#include "fx/TextLabel.h"
#include "menu/MenuButton.h"
#include "menu/MenuTextChoice.h"

namespace {

constexpr uint32_t GOLD = 0xfff0a800u;

// Needs a live resource manager and a name that belongs to a FontQuad, as the cast is unchecked.
FontQuad* findPanelFont(const wchar_t* name) {
    return static_cast<FontQuad*>(OQA->pResourceManager->find(name, true));
}

std::wstring panelText(int32_t id) { return OQA->pLanguage ? OQA->pLanguage->getText(id) : std::wstring(); }

}  // namespace

UnlockablePanel::UnlockablePanel(const std::wstring& title_, const std::wstring& hint_, int32_t index_,
                                 int32_t price_, float x, float y, float z)
    : title(title_), hint(hint_), index(index_), price(price_) {
    // The frame, 240 x 280.
    auto* frame = new FrameSkin(static_cast<Quad*>(OQA->pResourceManager->find(L"gui-game-panel:1", true)));
    frame->setInsets(25, 50, 25, 25);
    frame->resize(240.0f, 280.0f);
    pSkin = frame;
    bOwnsSkin = true;
    // Position.
    position = Vector(x, y, z);
    // No title, hint or button is made here; they appear once tick has set a state.
    updateVisuals();
}

UnlockablePanel::~UnlockablePanel() = default;

void UnlockablePanel::tick(double time, double delta) {
    ProfileData* profile = Global::currentProfile();
    // The state follows the profile; a change rebuilds at once.
    if (profile && index >= 0 && index < NUM_UNLOCKABLES) {
        // Ownership is tested first, so an owned item stays owned however few keys are left. At a
        // price of 5, 4 keys are too few and 5 are enough.
        int32_t next = STATE_AFFORDABLE;
        if (profile->unlockableObtained[index]) {
            next = STATE_OWNED;
        } else if (profile->counters[ProfileData::KEYS_COUNTER].get() < price) {
            next = STATE_TOO_DEAR;
        }
        StateBase::gotoState(next, false, 0);
    }

    // The children.
    MenuElement::tick(time, delta);

    // A purchase; the next tick shows the panel as owned.
    if (buyButton && buyButton->takeClicked() && profile) {
        // The index is not checked again: the button exists only in STATE_AFFORDABLE, which tick
        // sets only for an index within the arrays.
        Counter& keys = profile->counters[ProfileData::KEYS_COUNTER];
        keys.set(keys.get() - price);
        profile->unlockableObtained[index] = true;
        // A bought item starts switched on.
        profile->unlockableOn[index] = 1;
        if (auto* sound = static_cast<Sound*>(OQA->pResourceManager->find(L"keyCollect", false))) sound->play();
    }
}

void UnlockablePanel::render() {
    Renderable::render();
    if (bVisible) OqaBase::render();
}

Vector UnlockablePanel::getNavigationPoint(int i) {
    // Any other index is passed on to the base class as -1.
    if (i != 0 && i != 1) return MenuElement::getNavigationPoint(-1);
    // Both points are level with the button row, 100 below the centre and 76 to either side of it.
    const float dx = i == 0 ? -76.0f : 76.0f;
    return toScreen(Vector(position.x + dx, position.y - 100.0f, position.z));
}

void UnlockablePanel::onStateTimeout() {
    // Everything goes.
    destroyChildren();
    // The button was one of the destroyed children, and tick tests this pointer on every frame.
    buyButton = nullptr;
    // Children are placed from the panel's position at the time of the rebuild.
    const float x = position.x, y = position.y, z = position.z;

    // Title, squeezed into the panel.
    auto* titleLabel = new TextLabel(title, findPanelFont(L"fontMedium"), GOLD, x, y + 120.0f, z);
    titleLabel->fitToWidth(NAME_WIDTH, true);
    titleLabel->flags = 0x15;
    appendChild(titleLabel);

    // Description, wrapped.
    TextLabel layout(hint, findPanelFont(L"fontSmall"), GOLD, x, y + 25.0f, z);
    layout.flags = 0x14;
    layout.bShadow = 0;
    appendChild(new TextBlockLabel(layout, HINT_WIDTH, -1.0f));

    // The price while locked.
    if (state == STATE_TOO_DEAR || state == STATE_AFFORDABLE) {
        wchar_t text[32];
        // 32 characters are ample: the longest 32-bit number takes 11, plus the two before it and
        // the terminator.
        std::swprintf(text, 32, L"\x0f %d", price);
        auto* priceLabel = new TextLabel(text, findPanelFont(L"fontMedium"), 0xffffffffu, x, y - 70.0f, z);
        priceLabel->flags = 0x24;
        appendChild(priceLabel);
    }

    // The Unlock button when affordable.
    if (state == STATE_AFFORDABLE) {
        auto* button = new MenuButton(panelText(TEXT_UNLOCK), L"", x, y - 100.0f, z);
        button->setPosition(x, y - 100.0f, z);
        button->setWidth(200);
        appendChild(button);
        buyButton = button;
    }

    // Off and On once owned.
    ProfileData* profile = Global::currentProfile();
    if (state == STATE_OWNED && profile) {
        // The choice gets the address of the profile's own entry, not a copy, so that entry must
        // stay valid for as long as the choice exists.
        auto* choice = new MenuTextChoice(L"", L"", &profile->unlockableOn[index], 0, 1, x, y - 100.0f, z,
                                          TEXT_OFF);
        choice->setWidth(200);
        appendChild(choice);
    }
}
