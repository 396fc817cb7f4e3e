#pragma once
// One panel of the career unlockables screen: title, description, price in
// keys, and either an Unlock button or an Off/On choice once the unlockable
// is owned. Buying takes the keys from the current profile.
#include <cstdint>
#include <string>

#include "menu/MenuElement.h"

class FrameSkin;
class MenuButton;
class ProfileData;

class UnlockablePanel : public MenuElement {
public:
    enum PanelState { STATE_TOO_DEAR = 1, STATE_AFFORDABLE = 2, STATE_OWNED = 3 };
    // The name is squeezed to NAME_WIDTH, the hint wrapped at HINT_WIDTH.
    static constexpr float NAME_WIDTH = 224.0f;
    static constexpr float HINT_WIDTH = 220.0f;

    // A child of the panel while in STATE_AFFORDABLE; null otherwise.
    MenuButton* buyButton = nullptr;
    std::wstring title;
    std::wstring hint;
    // Index into the profile's unlockable arrays.
    int32_t index = 0;
    // In keys.
    int32_t price = 0;

    UnlockablePanel(const std::wstring& title, const std::wstring& hint, int32_t index, int32_t price, float x,
                    float y, float z);
    ~UnlockablePanel() override;

    // State from the current profile, then the children, then a purchase.
    void tick(double time, double delta) override;
    // The frame, then the children when visible.
    void render() override;
    // 0: left of the button row, 1: right of it.
    Vector getNavigationPoint(int index) override;
    // Rebuilds the children for the new state.
    void onStateTimeout() override;
};
