#pragma once
// The plain theme of the level editor's inspector: ten units tall items with
// three-texel borders in the tiny font, every framed style over one picture.
#include "menu/GUItheme.h"

class GUIthemeMinimal : public GUItheme {
public:
    // Metrics 10, 1, 0, insets 3 all round; the application object's tiny font.
    GUIthemeMinimal();
    ~GUIthemeMinimal() override = default;

    // 0 no frame, 1 "gui-invisible", 2 to 11 "gui-minimal-generic".
    void setStyle(GUIitem* item, int style) override;
};
