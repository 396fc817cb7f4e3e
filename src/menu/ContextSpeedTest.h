#pragma once
// The network wizard's second page: measures the frame rate for three
// seconds behind an explosion and lets the player go on only at 20 frames
// per second or more on average over the frames. Nothing is stored.
#include <cstdint>

#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MessageConsole;
class PercentageBar;
class TextLabel;

class ContextSpeedTest : public ContextMenu {
public:
    enum { STATE_MEASURING = 1, STATE_DONE = 2 };
    static constexpr double MEASURE_SECONDS = 3.0;
    static constexpr double REQUIRED_FPS = 20.0;

    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MessageConsole* pConsole = nullptr;
    MenuBackButton* pCancelButton = nullptr;
    MenuButton* pNextButton = nullptr;
    PercentageBar* pProgressBar = nullptr;
    // Per-frame rates summed in single precision, and their count.
    float frameRateSum = 0.0f;
    int32_t frameCount = 0;

    ContextSpeedTest();
    ~ContextSpeedTest() override = default;

    // One more frame measured, the bar, the result after three seconds, and Next.
    void tickContents(double time, double delta) override;

private:
    void showResult();
};
