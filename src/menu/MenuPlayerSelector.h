#pragma once
// The main menu's greeting of the current player over a hint line. A press
// on the greeting opens the player list; while the current slot is empty it
// opens the name entry, which cannot be left without a name. It assumes it
// stands at the origin of the screen that holds it.
#include <cstdint>

#include "menu/MenuElement.h"

class TextLabel;

class MenuPlayerSelector : public MenuElement {
public:
    static constexpr float GREETING_Y = 35.0f;
    static constexpr float HINT_Y = 5.0f;
    static constexpr uint32_t HINT_COLOUR = 0xFF805900u;
    // The hover band: -HOVER_HALF_WIDTH <= x < HOVER_HALF_WIDTH and
    // GREETING_Y - HOVER_HEIGHT < y <= GREETING_Y.
    static constexpr float HOVER_HALF_WIDTH = 100.0f;
    static constexpr float HOVER_HEIGHT = 36.0f;

    // Children; the greeting in the medium font, the hint in the small one.
    TextLabel* pGreeting = nullptr;
    TextLabel* pHint = nullptr;
    // The pointer was over the greeting at the last tick.
    bool bHovered = false;

    MenuPlayerSelector();
    ~MenuPlayerSelector() override = default;

    // The greeting, the hover colour, the press, the empty-slot check.
    void tick(double time, double delta) override;
    // The two labels.
    void render() override;
    void onInputModeChange() override;
    // Point 0 half a line below the greeting's top; no other.
    Vector getNavigationPoint(int index) override;

    // Whether a point of the holding screen's world lies in the greeting's band.
    bool isOverGreeting(const Vector& point) const;
    // The touch hint in touch mode, else the click hint.
    void updateHint();
};
