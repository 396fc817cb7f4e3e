#pragma once
// The network wizard's third page: how the player connects, the maximum
// players for network games (bounded by the connection type) and the
// country. The items edit the configuration directly.
#include <cstdint>

#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MenuChoice;
class MenuRange;
class MenuTextChoice;
class TextLabel;

class ContextNetworkConfig : public ContextMenu {
public:
    // Indexed by the connection type: dial-up, ISDN, cable or ADSL, T1 or LAN.
    static constexpr int32_t maxPlayersByConnection[4] = {2, 3, 4, 4};

    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuTextChoice* pConnectionChoice = nullptr;
    MenuRange* pPlayersRange = nullptr;
    MenuChoice* pCountryChoice = nullptr;
    MenuBackButton* pCancelButton = nullptr;
    MenuButton* pNextButton = nullptr;

    // Each visit sets the maximum players to the connection's maximum.
    ContextNetworkConfig();
    ~ContextNetworkConfig() override = default;

    // A new connection type resets the maximum players; Next opens the country map.
    void tickContents(double time, double delta) override;

private:
    void fitPlayersToConnection();
};
