#pragma once
// The sound options: audio quality (heard from the next start), the two
// volume bars and the mute switch (heard at once), and in-game music.
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuCheckBox;
class MenuLevelBar;
class MenuTextChoice;
class MenuValueItem;
class TextLabel;

class ContextSoundOptions : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuTextChoice* pQualityItem = nullptr;
    MenuLevelBar* pSoundVolumeItem = nullptr;
    MenuLevelBar* pMusicVolumeItem = nullptr;
    MenuValueItem* pInGameMusicItem = nullptr;
    MenuCheckBox* pMuteItem = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextSoundOptions();
    ~ContextSoundOptions() override = default;

    // Closing applies the configuration once more, keeping the video size.
    void onDeactivate(bool bClosing) override;
};
