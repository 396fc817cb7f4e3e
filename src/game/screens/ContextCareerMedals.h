#pragma once
// The career's medals: three pages, one per difficulty, seen side by side
// from far away; a difficulty button flies the camera onto its page, where
// each medal can be pointed at to read its name and how it is won.
#include "menu/ContextMenu.h"

class ContextBlender;
class MenuButton;
class TextLabel;

class ContextCareerMedals : public ContextMenu {
public:
    // States: the overview, and one page seen close.
    enum { STATE_OVERVIEW = 1, STATE_PAGE = 2 };
    // Seconds of every camera flight.
    static constexpr double FLIGHT_TIME = 1.0;

    // Children; owned through the child list. The panel's camera flies
    // between the pages.
    ContextBlender* medalPanel = nullptr;
    TextLabel* pTitle = nullptr;
    MenuButton* backButton = nullptr;
    MenuButton* rookieButton = nullptr;
    MenuButton* veteranButton = nullptr;
    MenuButton* superstarButton = nullptr;

    ContextCareerMedals();
    ~ContextCareerMedals() override = default;

    // Buttons shown in the overview only, then the menu, then the flights.
    void tickContents(double time, double delta) override;

private:
    // Appends a flight of the panel camera to the point at the depth.
    void flyTo(float x, float depth);
};
