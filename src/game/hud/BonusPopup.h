#pragma once
// One row of the HUD's bonus list: a tinted panel with a title toward the
// screen edge and a value at the other end, on the HUD's side of the
// screen. It slides in from the edge; the HUD owns, places and deletes it.
#include <cstdint>
#include <string>

#include "engine/gfx/Renderable.h"

class BonusPopup : public Renderable {
public:
    // Room for both texts, in HUD units.
    static constexpr float TEXT_ROOM = 204.0f;

    // Resting position, written by the HUD every tick.
    Vector basePosition{0, 0, 0};
    // The HUD's side, +1 or -1.
    int32_t side;
    std::wstring title;
    std::wstring value;

    // The colour is the popup's tint (renderer order); the skin is "hud:3".
    BonusPopup(const std::wstring& title, const std::wstring& value, uint32_t colour, int32_t side);

    // Then the slide-in from one panel width further out, over 0.5 s.
    void tick(double time, double delta) override;
    // The panel, then the title (squeezed to its room) and the value.
    void render() override;

    // The x scale of a title of that width beside a value of that width.
    static float titleScale(float titleWidth, float valueWidth);
};
