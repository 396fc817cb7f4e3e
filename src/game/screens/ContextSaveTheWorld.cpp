/*
 * Builds the career menu and turns its clicks into new screens. The constructor makes a column of
 * six buttons, a web link and a back button, and keeps pointers to them. Each tick polls the six
 * column buttons through those pointers and pushes at most one screen on the global context stack;
 * the link and the back button are not polled here.
 */
#include "game/screens/ContextSaveTheWorld.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "game/screens/ContextCareerMedals.h"
#include "game/screens/ContextCareerStatistics.h"
#include "game/screens/ContextCareerUnlockables.h"
#include "game/screens/ContextCareerUpload.h"
#include "game/screens/ContextFlyMission.h"
#include "game/screens/ContextSpaceshipCustomization.h"
#include "menu/ContextManager.h"
#include "menu/ContextNetworkWizard.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuLinkButton.h"

ContextSaveTheWorld::ContextSaveTheWorld() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    const float r = static_cast<float>(rowStep);
    const float w = static_cast<float>(sideLine);
    const float h = static_cast<float>(topLine);

    pTitle = addTitle(language.getText(TEXT_STARTGAME));
    auto addButton = [&](int32_t captionId, int32_t hintId, float y) {
        // A hintId of 0 means no hint: the button gets an empty string and no text is looked up.
        auto* button = new MenuButton(language.getText(captionId), hintId ? language.getText(hintId) : std::wstring(),
                                      0.0f, y, 0.0f);
        addItem(button, false);
        return button;
    };
    // Rows are multiples of rowStep. None sits at r, so this button stands two steps from the
    // next, the others one: a step of 30 gives 60, 0, -30, -60, -90, -120.
    pFlyMissionButton = addButton(TEXT_FLYMISSION, 0, 2.0f * r);
    pCustomizeButton = addButton(TEXT_CUSTOMIZE, 0, 0.0f);
    pUnlockablesButton = addButton(TEXT_UNLOCKABLES, 0, -r);
    pMedalsButton = addButton(TEXT_MEDALS, 0, -2.0f * r);
    pStatisticsButton = addButton(TEXT_STATISTICS, 0, -3.0f * r);
    pUploadButton = addButton(TEXT_UPLOADCAREER, TEXT_UPLOADCAREERHINT, -4.0f * r);

    // The 80 is half the width of 160 set below, so change both together.
    pCareerTableButton = new MenuLinkButton(language.getText(TEXT_WORLDWIDECAREERS),
                                            language.getText(TEXT_WORLDWIDECAREERSHINT), w - 80.0f, -h, 0.0f);
    pCareerTableButton->address = OQA->getWebAddress(CAREER_TABLE_PATH);
    pCareerTableButton->setWidth(160);
    addItem(pCareerTableButton, false);

    pBackButton = addBackButton(language.getText(TEXT_BACK));
}

ContextSaveTheWorld::~ContextSaveTheWorld() = default;

void ContextSaveTheWorld::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);

    ContextManager& stack = *GLOBAL->pContextManager;
    // The chain stops at the first clicked button; those after it are not asked in this tick.
    if (pMedalsButton->takeClicked()) {
        stack.push(new ContextCareerMedals());
    } else if (pStatisticsButton->takeClicked()) {
        stack.push(new ContextCareerStatistics());
    } else if (pUnlockablesButton->takeClicked()) {
        stack.push(new ContextCareerUnlockables());
    } else if (pUploadButton->takeClicked()) {
        // Checked at each click, so the upload screen opens once the network is configured; until
        // then the wizard opens instead.
        if (GLOBAL->config.networkConfigured)
            stack.push(new ContextCareerUpload());
        else
            stack.push(new ContextNetworkWizard());
    } else if (pFlyMissionButton->takeClicked()) {
        stack.push(new ContextFlyMission());
    } else if (pCustomizeButton->takeClicked()) {
        stack.push(new ContextSpaceshipCustomization());
    }
}
