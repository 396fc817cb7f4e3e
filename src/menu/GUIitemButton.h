#pragma once
// A GUI box that turns a click into a GUI event its ancestors receive.
#include "menu/GUIitem.h"

class GUIitemButton : public GUIitem {
public:
    GUIitemButton(GUItheme* theme, int style, int width, int height);
    ~GUIitemButton() override = default;

    // A click sends EVENT_GUI_CLICKED from the button and is handled; every
    // other event goes to the base handler.
    bool handleEvent(Event* event) override;
};
