#pragma once
// The full theme: twenty units tall items with five-texel borders in the
// small font, a picture of its own for each style.
#include "menu/GUItheme.h"

class GUIthemeStandard : public GUItheme {
public:
    // Metrics 20, 3, 1, insets 5 all round; the application object's small font.
    GUIthemeStandard();
    ~GUIthemeStandard() override = default;

    // 0 no frame, 1 "gui-invisible", 2 to 11 a "gui-standard-..." picture each;
    // the thick frame (3) stands out 2 units, the tabs (10, 11) have wider
    // left and bottom borders.
    void setStyle(GUIitem* item, int style) override;
};
