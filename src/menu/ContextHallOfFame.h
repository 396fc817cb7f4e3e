#pragma once
// The hall of fame: the ten best scores of the configuration, best first,
// drawn every frame from the live table, the entry the last finished game
// added pulsing green. More options... opens the options screen.
#include <cstdint>
#include <memory>
#include <string>

#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class TextLabel;

class ContextHallOfFame : public ContextMenu {
public:
    // Rows from y 150 down by 30; columns' x before mirroring: the names'
    // leading edge, the waves' and scores' right edges.
    static constexpr float FIRST_ROW_Y = 150.0f;
    static constexpr float ROW_STEP = 30.0f;
    static constexpr float NAME_X = -250.0f;
    static constexpr float NAME_WIDTH = 300.0f;
    static constexpr float WAVE_RIGHT_X = 100.0f;
    static constexpr float SCORE_RIGHT_X = 250.0f;
    // The stored wave of a won campaign.
    static constexpr int32_t WAVE_WON = 121;
    static constexpr uint32_t PULSE_FROM = 0xFF00FF80u;
    static constexpr uint32_t PULSE_TO = 0xFF80FFC0u;

    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuBackButton* pOkButton = nullptr;
    MenuButton* pMoreOptionsButton = nullptr;
    // The highlighted row's colour: white until the first tick.
    uint32_t highlightColour = 0xFFFFFFFFu;

    ContextHallOfFame();
    ~ContextHallOfFame() override = default;

    // The pulse, then More options....
    void tickContents(double time, double delta) override;
    // Title and buttons, then the ten rows.
    void renderContents() override;

    // The highlight at s seconds of the screen's clock.
    static uint32_t pulseColour(double seconds);
    // What the row of a rank (0 to 9) shows, from the live configuration.
    uint32_t rowColour(int rank) const;
    static std::wstring nameText(int rank);
    static std::wstring waveText(int rank);
    static std::wstring scoreText(int rank);
    static float rowY(int rank) { return FIRST_ROW_Y - ROW_STEP * static_cast<float>(rank); }
    // The right edges of a row's wave and score, mirrored while reading right to left.
    static Vector wavePosition(int rank);
    static Vector scorePosition(int rank);
    // The name as drawn: placed, aligned, coloured and fitted.
    std::unique_ptr<TextLabel> makeNameLabel(int rank) const;
};
