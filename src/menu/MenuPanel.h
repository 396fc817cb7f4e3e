#pragma once
// A framed panel with a title, drawn behind a group of items; not navigable
// and never clicked. Its position is not mirrored for right-to-left texts.
#include <string>

#include "engine/gfx/Renderable.h"

class MenuPanel : public Renderable {
public:
    std::wstring title;

    // The frame of the second style ("gui-game-panel:2") or of the first
    // (":0"), width x height, centred on (x, y).
    MenuPanel(const std::wstring& title, bool bSecondStyle, float x, float y, float z, float width, float height);
    ~MenuPanel() override = default;

    // The frame, then the title 30 units below its top edge; never the children.
    void render() override;
    // Where the title is centred.
    Vector getTitlePosition() const;
};
