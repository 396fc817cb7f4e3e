/*
 * Lets the player select, add and delete profiles in a panel drawn over the previous screen. Each
 * tick first updates which buttons are usable, then runs the menu, then acts on Add or Delete, and
 * last turns a held pointer into a row selection. Rendering goes from back to front and builds the
 * name labels anew from the profile manager, so no copy of the list has to be kept in step. Input
 * and drawing take their row heights from the same MenuProfileList function.
 */
#include "menu/ContextPlayers.h"

#include "app/Global.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/FontQuad.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "menu/ContextManager.h"
#include "menu/ContextNameEntry.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuPanel.h"
#include "menu/MenuProfileList.h"

namespace {

// Gives an empty text while no language is loaded, so the page can be built without one.
std::wstring playersText(int id) {
    const Language* language = OQA->pLanguage;
    return language ? language->getText(id) : std::wstring();
}

}  // namespace

ContextPlayers::ContextPlayers() {
    bDeleteOnClose = true;
    static_cast<Sound*>(OQA->pResourceManager->find(L"bling", true))->play();

    pPanel = new MenuPanel(playersText(TEXT_PLAYERS), true, 0.0f, 0.0f, 0.0f, 640.0f, 384.0f);
    appendChild(pPanel);

    // Add and Done keep their sides in both reading orders: the items mirror
    // their own x once more.
    const float m = layoutDirection.layoutSignF;
    // Reading left to right, m is 1 and x is -170. Mirrored, m is -1 and x is 170, which the
    // item's own mirroring turns back into -170.
    pAddButton = new MenuButton(playersText(TEXT_ADDPLAYER), std::wstring(), -170.0f * m, -128.0f, 0.0f);
    pAddButton->setWidth(160);
    addItem(pAddButton, false);

    pDeleteButton = new MenuButton(playersText(TEXT_DELETEPLAYER), std::wstring(), 0.0f, -128.0f, 0.0f);
    pDeleteButton->setWidth(160);
    pDeleteButton->confirmMessage = playersText(TEXT_CONFIRM);
    addItem(pDeleteButton, false);

    pDoneButton = new MenuBackButton(playersText(TEXT_DONE), std::wstring(), 170.0f * m, -128.0f, 0.0f);
    pDoneButton->setWidth(160);
    addItem(pDoneButton, false);

    pProfileList = new MenuProfileList();
    addItem(pProfileList, false);
}

void ContextPlayers::tickContents(double time_, double delta_) {
    ProfileManager& profiles = GLOBAL->profiles;
    // Counted before the base tick, so the buttons handle this frame's input with their current
    // state: at 8 profiles Add is off, at 1 Delete is off.
    const int count = profiles.countProfiles();
    pAddButton->bItemDisabled = count >= MAX_LISTED_PROFILES;
    pDeleteButton->bItemDisabled = count < MIN_PROFILES_TO_DELETE;

    ContextMenu::tickContents(time_, delta_);

    if (pAddButton->takeClicked()) {
        // The profile is not created here; the pushed name entry takes over.
        GLOBAL->pContextManager->push(new ContextNameEntry(true));
    } else if (pDeleteButton->takeClicked()) {
        // The profile that moves up becomes current; past the end, the first.
        profiles.deleteProfile(profiles.currentProfile);
    }

    const OqaInput* input = OQA->pInput;
    // Tests for a pointer that is down rather than for a click, so moving it across the rows while
    // held carries the selection along.
    if (input && input->isAnyPointerDown()) {
        const int row = findRowAt(pointerPos);
        // findRowAt also reports slots without a profile, so the row is checked against the count.
        // That is asked for again because the delete above may have lowered it.
        if (row >= 0 && row < profiles.countProfiles()) profiles.setCurrentProfile(row);
    }
}

// Works on geometry alone and covers every profile slot, filled or not. The left edge belongs to
// the row, the right edge does not.
int ContextPlayers::findRowAt(const Vector& point) {
    using List = MenuProfileList;
    if (point.x < List::ROW_LEFT || point.x >= List::ROW_LEFT + List::ROW_WIDTH) return -1;
    // Each band runs from half a step below its centre (excluded) to half a step above it.
    for (int row = 0; row < ProfileManager::NUM_PROFILES; ++row) {
        // With a centre at 100 and a step of 24, top is 112 and the row takes y above 88 up to and
        // including 112. Leaving out the lower edge keeps a point from matching two neighbouring
        // rows.
        const float top = List::getRowCentreY(row) + List::ROW_STEP / 2.0f;
        if (point.y > top - List::ROW_STEP && point.y <= top) return row;
    }
    return -1;
}

// The caller owns the label, which takes its colour from the current profile at the time of the
// call, so a new selection shows in the next frame drawn.
std::unique_ptr<TextLabel> ContextPlayers::makeNameLabel(int row) const {
    const ProfileManager& profiles = GLOBAL->profiles;
    const uint32_t colour = row == profiles.currentProfile ? NAME_WHITE : NAME_LIGHT_BLUE;
    // Leading edge on the row's left end; by the right edge at the mirrored end.
    const float x = MenuProfileList::ROW_LEFT * layoutDirection.layoutSignF;
    auto label = std::make_unique<TextLabel>(profiles.getProfileName(row), GLOBAL->fontMedium, colour, x,
                                             MenuProfileList::getRowCentreY(row), 0.0f);
    label->bShadow = 0;
    label->flags = layoutDirection.alignLeadingMid;
    label->fitToWidth(MenuProfileList::ROW_WIDTH, false);
    return label;
}

Vector ContextPlayers::getMarkerPosition(int row) {
    // Not mirrored exactly: 165 on the right, 160 on the left.
    const float x = layoutDirection.layoutSign < 0 ? 165.0f : -160.0f;
    return Vector(x, MenuProfileList::getRowCentreY(row), 0.0f);
}

void ContextPlayers::renderContents() {
    // The screen stack draws only its top.
    if (auto* beneath = dynamic_cast<Context*>(static_cast<OqaBase*>(prev))) beneath->renderContext();
    // Has to come before the names, or the panel would be painted over them.
    ContextMenu::renderContents();

    const ProfileManager& profiles = GLOBAL->profiles;
    const int count = profiles.countProfiles();
    // Each label lives only for its own statement: made, rendered and deleted.
    for (int row = 0; row < count; ++row) makeNameLabel(row)->render();
    // The index check also covers an empty list, where a current profile of 0 is not below a count
    // of 0 and no marker is drawn.
    if (profiles.currentProfile < count && GLOBAL->fontMedium)
        GLOBAL->fontMedium->drawText(NAME_WHITE, FontQuad::CENTER_X | FontQuad::CENTER_Y,
                                     std::wstring(1, MARKER_CHARACTER), getMarkerPosition(profiles.currentProfile));
}
