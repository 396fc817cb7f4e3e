#pragma once
// The network wizard's last page: the country again above a world map on
// which a click places the player's location; a crosshair follows the
// pointer over the map. Finish marks the network as configured and the
// wizard's pages close together.
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MenuChoice;
class MessageConsole;
class Renderable;
class WorldMap;

class ContextCountryMap : public ContextMenu {
public:
    // Finish waits while -z of the location is above this: within about
    // 0.81 degrees of longitude 0, latitude 0, the default place included.
    static constexpr double CENTRE_LIMIT = 0.9999;

    // Children; owned through the child list.
    MenuChoice* pCountryChoice = nullptr;
    WorldMap* pMap = nullptr;
    Renderable* pCrosshair = nullptr;
    MessageConsole* pConsole = nullptr;
    MenuBackButton* pCancelButton = nullptr;
    MenuButton* pFinishButton = nullptr;

    ContextCountryMap();
    ~ContextCountryMap() override = default;

    // Finish's state, the crosshair and pointer, a press on the map, a new
    // country, and Finish.
    void tickContents(double time, double delta) override;

private:
    void showLocation();
};
