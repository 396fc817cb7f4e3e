/*
 * Builds three medal pages next to each other in one panel and moves that panel's camera between a
 * distant view of all of them and a close view of one. The constructor places the medals with the
 * counts of the current profile, which are read once, and starts in the overview. From then on
 * tickContents turns button clicks into camera flights and state changes. The page spacing and the
 * two camera depths all derive from the screen width, so the constructor and tickContents must use
 * the same formulas.
 */
#include "game/screens/ContextCareerMedals.h"

#include "app/Global.h"
#include "app/ProfileData.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Camera.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/CameraMove.h"
#include "fx/ContextBlender.h"
#include "fx/TextLabel.h"
#include "game/screens/MedalsItem.h"
#include "menu/MenuButton.h"

namespace {

// The trophy's kind, and where each medal stands on its page, in the order
// the keys walk them.
constexpr int32_t TROPHY_KIND = 12;
struct MedalPlace {
    int32_t kind;
    float x;
    float y;
};
// The counter is found through kind, not through the position in this table, so reordering rows
// changes the key order but not which count a medal shows.
constexpr MedalPlace MEDAL_PLACES[] = {
    {TROPHY_KIND, 0.0f, 120.0f}, {0, -320.0f, -100.0f}, {1, -250.0f, -100.0f}, {2, 160.0f, 150.0f},
    {3, 280.0f, -130.0f},        {4, -260.0f, 50.0f},   {5, 275.0f, 30.0f},    {7, -310.0f, 190.0f},
    {8, -140.0f, 170.0f},        {6, 310.0f, 200.0f},   {10, -130.0f, -60.0f}, {9, 130.0f, -50.0f},
    {11, 0.0f, -90.0f},
};

}  // namespace

ContextCareerMedals::ContextCareerMedals() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    const int w = menuScreenWidth();
    const float width = static_cast<float>(w);

    // The panel, its camera drawing back until all three pages are in view.
    medalPanel = new ContextBlender();
    appendChild(medalPanel);
    // The depth is one and a half screen widths: for a width of 800 it is -1200.
    flyTo(0.0f, static_cast<float>(-(static_cast<double>(w) / 2.0) * 3.0));

    // Per difficulty a page: the trophy, then the twelve medals.
    const ProfileData* profile = Global::currentProfile();
    for (int32_t d = 0; d < ProfileData::NUM_DIFFICULTIES; ++d) {
        // Pages stand one screen width apart around the middle: -width, 0 and +width for
        // difficulties 0, 1 and 2.
        const float centre = static_cast<float>(d - 1) * width;
        for (const MedalPlace& place : MEDAL_PLACES) {
            const bool bTrophy = place.kind == TROPHY_KIND;
            // Counter 0 is skipped, and each difficulty then owns a block of 13. The trophy of
            // difficulty 1 is 1 + 13 * 1 + 12 = 26.
            const int32_t counter = 1 + ProfileData::NUM_MEDALS * d + place.kind;
            // Without a current profile the pages are still built, with every count at zero.
            const int32_t count = profile ? profile->counters[counter].get() : 0;
            auto* medal =
                new MedalsItem(place.kind, bTrophy ? d : 0, count, centre, 0.0f, 0.0f, place.x, place.y, 0.0f);
            medalPanel->appendChild(medal);
            // The medal is a child of the panel, so it moves with the panel's camera, but it has
            // to be registered here for this screen's keys to reach it.
            addNavigationItem(medal);
        }
    }

    pTitle = addTitle(language.getText(TEXT_CAREERMEDALS));
    pTitle->fitToWidth(static_cast<float>(static_cast<int>(0.35 * static_cast<double>(w))), true);

    const float top = static_cast<float>(topLine);
    backButton = new MenuButton(language.getText(TEXT_BACK), L"", static_cast<float>(80 - sideLine), -top, 0.0f);
    backButton->setWidth(160);
    addItem(backButton, false);

    // The difficulty buttons under the pages.
    const float side = static_cast<float>(static_cast<double>(w) * 0.66 * 0.5);
    // Two row steps above the back button, which stands at -top.
    const float row = 2.0f * static_cast<float>(rowStep) - top;
    auto addDifficulty = [&](int32_t textId, float x) {
        auto* button = new MenuButton(language.getText(textId), L"", x, row, 0.0f);
        addItem(button, false);
        return button;
    };
    rookieButton = addDifficulty(TEXT_ENUMDIFFICULTY0, -side);
    veteranButton = addDifficulty(TEXT_ENUMDIFFICULTY1, 0.0f);
    superstarButton = addDifficulty(TEXT_ENUMDIFFICULTY2, side);

    StateBase::gotoState(STATE_OVERVIEW);
}

void ContextCareerMedals::flyTo(float x, float depth) {
    auto* move = new CameraMove(x, 0.0f, depth);
    move->duration = FLIGHT_TIME;
    medalPanel->pCamera->appendChild(move);
}

void ContextCareerMedals::tickContents(double time_, double delta_) {
    // The difficulty buttons show in the overview only; hidden, they stay items.
    const bool bHide = state != STATE_OVERVIEW;
    // Set before the menu ticks, so the buttons' visibility already fits the state when the menu
    // handles them this frame.
    rookieButton->bHidden = veteranButton->bHidden = superstarButton->bHidden = bHide;

    ContextMenu::tickContents(time_, delta_);

    // A difficulty flies onto its page.
    const float width = static_cast<float>(menuScreenWidth());
    // Half a screen width, a third of the overview's depth: -400 against -1200 for a width of 800.
    const float closeDepth = -width * 0.5f;
    MenuButton* const pages[] = {rookieButton, veteranButton, superstarButton};
    for (int32_t d = 0; d < ProfileData::NUM_DIFFICULTIES; ++d) {
        if (!pages[d]->takeClicked()) continue;
        // The target x is the page centre computed in the constructor, so both expressions have to
        // change together.
        flyTo(static_cast<float>(d - 1) * width, closeDepth);
        StateBase::gotoState(STATE_PAGE, true);
    }

    // Back closes the overview, or flies out of a page first.
    if (backButton->takeClicked()) {
        if (state == STATE_OVERVIEW) {
            bCloseRequested = true;
        } else if (state == STATE_PAGE) {
            // The same viewpoint the constructor flies to; the screen stays open, and closing it
            // takes another click from the overview.
            flyTo(0.0f, static_cast<float>(-(static_cast<double>(menuScreenWidth()) / 2.0) * 3.0));
            StateBase::gotoState(STATE_OVERVIEW, false, FLIGHT_TIME);
        }
    }
}
