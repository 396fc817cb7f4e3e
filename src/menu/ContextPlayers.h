#pragma once
// The player list: a panel over the screen beneath it with the profiles'
// names, the current one white and marked, a press on a row making that
// profile current, and Add (the name entry), Delete (after a Yes) and Done.
#include <cstdint>
#include <memory>

#include "engine/core/math/Vector.h"
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MenuPanel;
class MenuProfileList;
class TextLabel;

class ContextPlayers : public ContextMenu {
public:
    // Add is disabled from this many profiles on, fewer than the slots.
    static constexpr int MAX_LISTED_PROFILES = 8;
    // Delete is disabled below this many, so the list never empties.
    static constexpr int MIN_PROFILES_TO_DELETE = 2;
    static constexpr uint32_t NAME_WHITE = 0xFFFFFFFFu;
    static constexpr uint32_t NAME_LIGHT_BLUE = 0xFFF0A800u;
    // The marker glyph of the current row.
    static constexpr wchar_t MARKER_CHARACTER = 0x01;

    // Children.
    MenuPanel* pPanel = nullptr;
    MenuButton* pAddButton = nullptr;
    MenuButton* pDeleteButton = nullptr;
    MenuBackButton* pDoneButton = nullptr;
    MenuProfileList* pProfileList = nullptr;

    // Plays "bling" and builds the panel, the three buttons and the rows' navigation.
    ContextPlayers();
    ~ContextPlayers() override = default;

    // The buttons' states, the menu part, Add or Delete, a press on a row.
    void tickContents(double time, double delta) override;
    // The screen beneath, the panel and buttons, then the rows.
    void renderContents() override;

    // The row under the world point; -1 when none.
    static int findRowAt(const Vector& point);
    // Row i's name as drawn this frame.
    std::unique_ptr<TextLabel> makeNameLabel(int row) const;
    // Where the current row's marker is centred.
    static Vector getMarkerPosition(int row);
};
