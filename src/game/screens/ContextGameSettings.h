#pragma once
// The last set-up screen before the matchmaking screen of a wingman, LAN or
// internet game: the current profile's difficulty and starting chapter and,
// for internet games, the game keyword of a friends game or the search
// range, whether to ignore ongoing games and the server port. Next opens
// the matchmaking screen, unless an internet game has no master server yet.
#include <cstdint>
#include <string>

#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MenuButtonGraphic;
class MenuEditBox;
class MenuEditBoxField;
class MenuRange;
class MenuTextChoice;
class MenuValueItem;
class TextLabel;

class ContextGameSettings : public ContextMenu {
public:
    // What the keyword box takes.
    static constexpr int32_t KEYWORD_LENGTH = 15;
    // The port box: five digits in a narrow box.
    static constexpr int32_t PORT_LENGTH = 5;
    static constexpr int PORT_BOX_WIDTH = 96;

    int32_t gameType;
    bool bFriendsGame;
    // Start a game of our own rather than join one; the check box edits it.
    bool bDoNotMatch = false;
    // The port box's text; read into the configuration's server port every frame.
    std::wstring serverPortText;

    // Children; NULL for those this kind of game does not show. The check
    // box and the port box are children of the advanced box.
    TextLabel* pTitle = nullptr;
    MenuTextChoice* pDifficultyChoice = nullptr;
    MenuRange* pChapterRange = nullptr;
    MenuButton* pUnlockablesButton = nullptr;
    MenuEditBoxField* pKeywordBox = nullptr;
    MenuTextChoice* pSearchRangeChoice = nullptr;
    MenuButtonGraphic* pAdvancedBox = nullptr;
    MenuValueItem* pDoNotMatchBox = nullptr;
    MenuEditBox* pPortBox = nullptr;
    MenuButton* pNetworkWizardButton = nullptr;
    MenuBackButton* pBackButton = nullptr;
    MenuButton* pNextButton = nullptr;

    // Lowers a top difficulty the profile has not unlocked, then builds the
    // items the kind of game shows.
    ContextGameSettings(int32_t gameType, bool bFriendsGame);
    ~ContextGameSettings() override = default;

    // Next's state, the items, the buttons' screens, then the server port.
    void tickContents(double time, double delta) override;

    // The port text as the configuration stores it: its leading decimal
    // digits (0 without any), clamped to 0 to 65535.
    static int32_t parseServerPort(const std::wstring& text);
};
