#pragma once
// The ship's paint: twelve option buttons in two columns, a grid of swatches
// for the option last chosen, and a preview ship that wears the current
// profile's paint as it banks from side to side. Five options wait for
// their unlockables to be switched on.
#include <cstdint>

#include "menu/ContextMenu.h"

class ColorSwatch;
class MenuBackButton;
class MenuButton;
class SpaceshipModel;
class TextLabel;

class ContextSpaceshipCustomization : public ContextMenu {
public:
    // The options, in the order of the paint record's fields.
    enum Option {
        OPTION_BODY_COLOR,
        OPTION_COCKPIT_COLOR,
        OPTION_FUSELAGE_PAINTJOB,
        OPTION_FUSELAGE_COLOR,
        OPTION_PODS_PAINTJOB,
        OPTION_PODS_COLOR,
        OPTION_WING_PAINTJOB,
        OPTION_WING_COLOR,
        OPTION_EXHAUST_COLOR1,
        OPTION_EXHAUST_COLOR2,
        OPTION_SPECULAR,
        OPTION_PAINT_OPACITY,
        NUM_OPTIONS
    };
    // Swatch spacing and width of the option buttons.
    static constexpr int GRID_STEP = 50;
    static constexpr int BUTTON_WIDTH = 160;

    // Children; owned through the child list. The grid holds the swatches
    // of the option last chosen and is drawn last.
    TextLabel* pTitle = nullptr;
    SpaceshipModel* preview = nullptr;
    MenuButton* defaultButton = nullptr;
    MenuBackButton* pBackButton = nullptr;
    MenuButton* optionButtons[NUM_OPTIONS] = {};
    OqaBase* choiceGrid = nullptr;
    // Where the next swatch goes.
    int gridX = 0;
    int gridY = 0;

    ContextSpaceshipCustomization();
    ~ContextSpaceshipCustomization() override = default;

    // Default, a chosen option's new grid, the preview's bank and paint,
    // then the menu.
    void tickContents(double time, double delta) override;

    // The enabled entry that gates the option, or -1.
    static int32_t gateOf(int option);
    // The swatches' colours as stored (0xAARRGGBB): the 36 tones in placing order.
    static int32_t toneColour(int index);
    // The 24 hues of the colour circle.
    static int32_t hueColour(int index);
    // The six greys.
    static int32_t greyColour(int index);

private:
    void resetGrid();
    // Replaces the grid with the option's swatches.
    void showOption(int option);
    void placeSwatch(ColorSwatch* swatch);
};
