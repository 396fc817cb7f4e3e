#pragma once
// The credits screen: the credits list crawling away over the menus' shared
// background, the program's version in the bottom-right corner. It closes by
// itself once the last line has left, or earlier on the back key, a fire key,
// a click or a touch.
#include "menu/ContextMenu.h"

class ContextCreditsRoll;
class TextLabel;

class ContextCredits : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pVersionLabel = nullptr;
    ContextCreditsRoll* pCrawl = nullptr;

    ContextCredits();
    ~ContextCredits() override = default;

    // The menu part, then a close request once the crawl has no line left.
    void tickContents(double time, double delta) override;
};
