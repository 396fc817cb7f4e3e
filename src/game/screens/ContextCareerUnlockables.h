#pragma once
// The career's unlockables: a strip of 31 panels scrolled by two arrows,
// the direction keys or a drag, each bought with keys and then switched off
// and on. At most one space background and one rare paint job stay on.
#include <cstdint>
#include <memory>
#include <string>

#include "menu/ContextMenu.h"

class InterpolatedValue;
class MenuBackButton;
class MenuButton;
class Renderable;
class TextLabel;

class ContextCareerUnlockables : public ContextMenu {
public:
    // One unlockable: price in keys and its two texts.
    struct Entry {
        int32_t price;
        int32_t nameId;
        int32_t hintId;
    };
    static const Entry ENTRIES[];

    // Strip positions: panel i at 250 i (mirrored in a right-to-left language).
    static constexpr float PANEL_STEP = 250.0f;
    static constexpr float STRIP_END = 7500.0f;

    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuBackButton* pBackButton = nullptr;
    // Holds the panels; its camera scrolls. Items added to it join this
    // screen's navigation list.
    ContextMenu* panelStrip = nullptr;
    MenuButton* leftButton = nullptr;
    MenuButton* rightButton = nullptr;
    Renderable* pKeyIcon = nullptr;
    // 1 to 29: where the arrows step from.
    int32_t currentIndex = 0;
    // The strip camera's x; a glide takes a quarter second.
    std::unique_ptr<InterpolatedValue> scroll;
    // The strip's fling velocity in x, kept between frames.
    float flingVelocity = 0.0f;

    ContextCareerUnlockables();
    ~ContextCareerUnlockables() override;

    // currentIndex = index limited to 1..29, and a glide to its panel.
    void scrollTo(int32_t index);

    // Drag, strip camera, menu, arrows, then the exclusion groups.
    void tickContents(double time, double delta) override;
    // The menu, then the keys count and how many are bought.
    void renderContents() override;
    // "Unlocked: %d/%d" of the bought ones and all.
    std::wstring unlockedText() const;
};
