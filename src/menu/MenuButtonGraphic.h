#pragma once
// A collapsible panel: first a button-shaped strip, 50 units high, along the
// top of the area it owns, with its caption and an expand icon that
// brightens under the pointer; a press on it (or the first tick in key
// navigation) grows it into a panel over the whole area for good. Its
// children, the items the owning screen placed in the area, tick and draw
// only once it is expanded. Not navigable and never clicked.
#include <string>

#include "engine/gfx/Renderable.h"

class MenuButtonGraphic : public Renderable {
public:
    std::wstring caption;
    // The expand icon's brightness, 0 to 1.
    double hoverFade = 0.0;
    bool bHovered = false;
    // Once set it stays set.
    bool bExpanded = false;
    // The height of the area; the strip's width is the area's.
    float panelHeight = 0.0f;

    // The area is width x panelHeight centred on (x, y); x is mirrored for a
    // right-to-left language.
    MenuButtonGraphic(const std::wstring& caption, float x, float y, float z, float width, float panelHeight);
    ~MenuButtonGraphic() override = default;

    // Expanded: the children. Collapsed: the hover fade, and the expansion on
    // a press over the strip or in key navigation.
    void tick(double time, double delta) override;
    // The frame and the caption; then the children once expanded, else the icon.
    void render() override;
    // Where the caption is centred: 25 units below the frame's top edge.
    Vector getCaptionPosition() const;

private:
    // Half the strip's height: its centre lies this far below the area's top edge.
    static constexpr float STRIP_HALF_HEIGHT = 25.0f;
    // The icon glyph that stands for "expand".
    static constexpr wchar_t EXPAND_ICON = 11;

    void expand();
};
