#pragma once
// Base of the menu items: a nine-part frame with a caption and a tooltip, a
// hover highlight that fades in and out, a squash-and-stretch pulse on a
// press, a caption colour that follows the hover, and a click flag the
// screen takes once per tick.
#include <cstdint>
#include <string>

#include "engine/gfx/Renderable.h"
#include "menu/MenuElement.h"

class FontQuad;
class FrameSkin;
class Texture;

class MenuItem : public MenuElement {
public:
    // Caption placements: left of the frame, inside it (shrunk to fit), right
    // of it, above it. Any other value is fatal when the item is drawn.
    enum { CAPTION_LEFT = 4, CAPTION_INSIDE = 5, CAPTION_RIGHT = 6, CAPTION_ABOVE = 8 };

    // The resting scale: the pulse scales around it, the hover test divides by it.
    float baseScale = 1.0f;
    // The leading side of the reading direction at construction.
    int captionLocation;
    // Greyed out: no pulse, no highlight, the disabled colour and tooltip.
    bool bItemDisabled = false;
    // Drop shadows under the frame and the texts.
    bool bShadow = true;
    // The pointer is over the frame this tick, or bForceHover is set.
    bool bHovered = false;
    bool bForceHover = false;
    std::wstring caption;
    std::wstring tooltip;
    // Shown instead of tooltip while disabled.
    std::wstring disabledTooltip;
    // Set by onClick, read and cleared by takeClicked.
    bool bClicked = false;
    // The highlight's level, 0 to 1.
    double hoverFade = 0.0;
    uint32_t colorNormal = 0xFFF0A800u;
    uint32_t colorHover = 0xFFFFFFFFu;
    // This tick's caption colour; 0 before the first tick.
    uint32_t colorCurrent = 0;
    uint32_t colorDisabled = 0x80805900u;
    // Not owned; the small font on a display of less than half a pixel per
    // unit, else the medium one; chosen once.
    FontQuad* pFont = nullptr;
    // Draws the hover frame at the item's position over its own frame skin.
    Renderable highlight;
    // Phase of the press animation: 1 at the press, falling to 0.
    float clickPulse = 0.0f;

    // x is mirrored for a right-to-left language; the frame is the edit
    // box's, 256 wide.
    MenuItem(const std::wstring& caption, const std::wstring& tooltip, float x, float y, float z);
    ~MenuItem() override;

    // Hover test, highlight fade, pulse and caption colour.
    void tick(double time, double delta) override;
    // Shadow, frame, highlight, value, tooltip, caption.
    void render() override;
    // One point, a quarter of the frame's height below the centre.
    Vector getNavigationPoint(int index) override;
    // Draws the item's value at the position; nothing here.
    virtual void renderValue(float x, float y, float z);
    // Sets the click flag and plays "mouseClick".
    virtual void onClick();

    // The click flag; cleared by the call.
    bool takeClicked();
    // The item and its highlight; no mirroring.
    void setPosition(float x, float y, float z);
    // Both frames take the width; their height stays.
    void setWidth(int width);
    // New owned frames over skins 0 (the item) and 1 (the highlight) of the
    // texture, with these borders in texels, at the skins' own size.
    void setFrameTexture(Texture* texture, int left, int top, int bottom, int right);
    // The factor that fits the text in pFont between the frame's rounded
    // ends: (width - height) / text width when the text is wider and the
    // room is at least 11 units, else 1.
    float getFitScale(const std::wstring& text) const;

    // The item's own frame (the renderable's skin) and its size.
    FrameSkin* getFrameSkin() const;
    FrameSkin* getHighlightSkin() const;
    float getFrameWidth() const;
    float getFrameHeight() const;

protected:
    // A value text in pFont, centred at the point with the item's rotation
    // and scale times fit, in the caption colour, shadowed with bShadow.
    void drawValueText(const std::wstring& text, float x, float y, float z, float fit);
    // The tick glyph (character 1) at the frame's centre in the caption
    // colour, turning and pulsing with the item; nothing without a font.
    void renderTickMark(FontQuad* font);
};
