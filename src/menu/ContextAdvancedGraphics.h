#pragma once
// The advanced display settings: video mode, frame-rate limit and five
// switches. Every item writes its value at once; closing the screen hands
// the whole configuration to the engine's services, which rebuild the
// window only when its size or mode changed.
#include <string>
#include <vector>

#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuRange;
class MenuTextChoice;
class MenuValueItem;
class TextLabel;
class VideoMode;

class ContextAdvancedGraphics : public ContextMenu {
public:
    // One display name per live mode of the graphics service, in its order.
    std::vector<std::wstring> modeNames;
    // Index into modeNames, edited by the Video mode item.
    int selectedMode = 0;
    // The index chosen at construction, and whether the current size was
    // among the modes then.
    int initialMode = 0;
    bool bCurrentSizeListed = false;

    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuTextChoice* pVideoModeItem = nullptr;
    MenuRange* pMaxFpsItem = nullptr;
    MenuValueItem* pFullScreenItem = nullptr;
    MenuValueItem* pLetterboxItem = nullptr;
    MenuValueItem* pVSyncItem = nullptr;
    MenuValueItem* pBilinearFilterItem = nullptr;
    MenuValueItem* pShowFpsItem = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextAdvancedGraphics();
    ~ContextAdvancedGraphics() override = default;

    // Letterbox is disabled while full screen is off.
    void tickContents(double time, double delta) override;
    // Closing applies the configuration with the chosen mode's size.
    void onDeactivate(bool bClosing) override;

    // The live mode at the index of the graphics service's list; null when
    // there is none.
    static const VideoMode* modeAt(int index);
};
