/*
 * Lets the player choose a connection type, a player count and a country, with the player count
 * tied to the connection type. The constructor and the frame tick share one helper that looks up
 * the limit for the current type and writes it to both the configuration and the range item. Next
 * closes this page and pushes the country map.
 */
#include "menu/ContextNetworkConfig.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/ContextCountryMap.h"
#include "menu/ContextManager.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuChoice.h"
#include "menu/MenuTextChoice.h"

ContextNetworkConfig::ContextNetworkConfig() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    GameConfiguration& config = GLOBAL->config;
    const float s = static_cast<float>(rowStep);
    pTitle = addTitle(language.getText(TEXT_NETCONFIGTITLE));

    pConnectionChoice =
        new MenuTextChoice(language.getText(TEXT_NETCONFIGCONNECTION), language.getText(TEXT_NETCONFIGCONNECTIONHINT),
                           &config.connectionType, 0, 3, 0.0f, 2.0f * s, 0.0f, TEXT_ENUMNETCONNECTIONTYPE0);
    addItem(pConnectionChoice, false);
    pPlayersRange = new MenuRange(language.getText(TEXT_NETCONFIGMAXPLAYERS),
                                  language.getText(TEXT_NETCONFIGMAXPLAYERSHINT), &config.maxPlayers, 2, 4, 0.0f, s,
                                  0.0f, 1);
    addItem(pPlayersRange, false);
    // Has to follow the creation of pPlayersRange, which it dereferences; it also replaces the
    // upper bound of 4 given above.
    fitPlayersToConnection();
    pCountryChoice = new MenuChoice(language.getText(TEXT_SELECTYOURCOUNTRY),
                                    language.getText(TEXT_SELECTYOURCOUNTRYHINT), &config.countryIndex, 128.0f, -s, 0.0f);
    addItem(pCountryChoice, false);

    pCancelButton = addBackButton(language.getText(TEXT_CANCEL));
    pNextButton = new MenuButton(language.getText(TEXT_NEXT), L"", static_cast<float>(sideLine - 80),
                                 static_cast<float>(-topLine), 0.0f);
    pNextButton->setWidth(160);
    addItem(pNextButton, false);
}

// Sets the value as well as its bound, so a count chosen earlier is overwritten: connection type 1
// gives a range of 2 to 3 and a count of 3.
void ContextNetworkConfig::fitPlayersToConnection() {
    GameConfiguration& config = GLOBAL->config;
    // The configuration's loader keeps the type within 0 to 3; clamped again as it indexes.
    const int32_t most = maxPlayersByConnection[std::clamp(config.connectionType, 0, 3)];
    config.maxPlayers = most;
    pPlayersRange->maxValue = most;
}

void ContextNetworkConfig::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    // The limit is refitted only after a click on the choice, so a lower count picked afterwards
    // stays.
    if (pConnectionChoice->takeClicked()) fitPlayersToConnection();
    if (pNextButton->takeClicked()) {
        bCloseRequested = true;
        GLOBAL->pContextManager->push(new ContextCountryMap());
    }
}
