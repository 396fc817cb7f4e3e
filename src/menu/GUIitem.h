#pragma once
// A small themed box: a nine-part frame that follows the item's state
// (normal, pointer focus, disabled), a caption inside or beside the box, and
// hint texts shown at the bottom of the screen while the pointer rests on
// it. Items nest: a child's position is relative to its parent's centre.
#include <cstdint>
#include <string>

#include "engine/gfx/Renderable.h"
#include "menu/GUItheme.h"

class FrameSkin;
class FontQuad;
class Texture;

class GUIitem : public Renderable {
public:
    // Sent from an item with the item as target, so that its ancestors
    // preview and bubble them.
    enum GuiEventType {
        // An edit box committed its text.
        EVENT_GUI_COMMITTED = 8,
        // A button was clicked.
        EVENT_GUI_CLICKED = 10,
    };

    // Where the caption goes: beside the box (left, centre, right, above) or
    // inside it (left, right, top), cut to the box.
    enum CaptionLocation {
        CAPTION_LEFT = 4,
        CAPTION_CENTRE = 5,
        CAPTION_RIGHT = 6,
        CAPTION_ABOVE = 8,
        CAPTION_INSIDE_LEFT = -4,
        CAPTION_INSIDE_RIGHT = -6,
        CAPTION_INSIDE_TOP = -8,
    };

    // Where and how a caption is drawn, relative to the item's centre.
    struct CaptionPlacement {
        float x = 0.0f;
        float y = 0.0f;
        // FontQuad alignment flags.
        int flags = 0;
        // Wider captions are cut and end in "...".
        float maxWidth = 0.0f;
    };

    int captionLocation = CAPTION_CENTRE;
    // The item is the top-most object under the pointer; set every tick.
    bool hovered = false;
    std::wstring caption;
    std::wstring disabledHint;
    // The box in screen units; 0 until setSize.
    int width = 0;
    int height = 0;
    // The theme's metrics, copied when the item is styled; a style may change them.
    int frameOutset = 0;
    GUItheme::Insets frameInsets;
    // Not owned.
    GUItheme* theme = nullptr;
    // Owned; none until a style with a picture is applied. pSkin holds one
    // of them (or none) and does not own it.
    FrameSkin* normalFrame = nullptr;
    FrameSkin* focusFrame = nullptr;
    FrameSkin* disabledFrame = nullptr;
    // Hover fade, 0 to 1 in a quarter of a second.
    double hover = 0.0;
    uint32_t normalColor = 0xFF807A74u;
    uint32_t hoverColor = 0xFF008BCCu;
    // The caption's colour this tick.
    uint32_t currentColor = 0xFFFFFFFFu;
    uint32_t disabledColor = 0x80807A74u;
    std::wstring hint;
    // The theme's font; not owned.
    FontQuad* font = nullptr;

    GUIitem(GUItheme* theme, int style);
    ~GUIitem() override;

    // The children, then the hover state, the fade and the caption colour.
    void tick(double time, double delta) override;
    // The frame of the state, the hint while hovered, the caption, the children.
    void render() override;
    // Then every child takes this item's world matrix as its extra matrix.
    void updateVisuals() override;

    // Stores the size and resizes the frames to it, the outset added all round.
    void setSize(int width, int height);
    // Replaces the frames by frames over the texture's skins 1 (normal),
    // 0 (disabled) and 2 (focus) with the item's insets, at the skins' size;
    // a texture with fewer skins repeats its last one; none: no frames.
    void setFrameTexture(Texture* texture);
    // The theme's metrics again, the style's frames, sized to the item.
    void applyStyle(int style);
    void setTexts(const std::wstring& caption, const std::wstring& hint, const std::wstring& disabledHint);
    // Appends the item as the last child and hands it this item's matrix at once.
    void addChild(GUIitem* item);

    // The placement of the caption for the current location and frame;
    // false for a location outside the table.
    bool getCaptionPlacement(CaptionPlacement* placement) const;

private:
    // The frames at the item's size plus the outset; a side of 0 keeps the picture's.
    void resizeFrames();
    void deleteFrames();
};
