#pragma once
// Base of the menu items: a frame with a caption and a tooltip, a hover
// state, and a click flag the screen takes once per tick. For now the frame
// is drawn as an outline.
#include <cstdint>
#include <string>

#include "menu/MenuElement.h"

class FontQuad;

class MenuItem : public MenuElement {
public:
    // Caption placements: left of the frame, inside it, right of it, above it.
    enum { CAPTION_LEFT = 4, CAPTION_INSIDE = 5, CAPTION_RIGHT = 6, CAPTION_ABOVE = 8 };

    float baseScale = 1.0f;
    int captionLocation = CAPTION_LEFT;
    bool bItemDisabled = false;
    bool bShadow = true;
    bool bHovered = false;
    bool bForceHover = false;
    std::wstring caption;
    std::wstring tooltip;
    std::wstring disabledTooltip;
    // Set by onClick, read and cleared by takeClicked.
    bool bClicked = false;
    double hoverFade = 0.0;
    uint32_t colorNormal = 0xFFF0A800u;
    uint32_t colorHover = 0xFFFFFFFFu;
    // This tick's colour of the frame, caption and value: between colorNormal
    // and colorHover by the hover fade, colorDisabled while disabled; 0 before
    // the first tick.
    uint32_t colorCurrent = 0;
    uint32_t colorDisabled = 0x80805900u;
    // Not owned; the medium font of Global when there is one.
    FontQuad* pFont = nullptr;
    // The frame's size in menu units.
    float frameWidth = 256.0f;
    float frameHeight = 50.0f;

    MenuItem(const std::wstring& caption, const std::wstring& tooltip, float x, float y, float z);
    ~MenuItem() override = default;

    // Hover test against the frame at the ticking context's pointer, and the caption colour.
    void tick(double time, double delta) override;
    // Frame outline, value, tooltip when hovered, caption.
    void render() override;
    // One point, a quarter of the frame's height below the centre.
    Vector getNavigationPoint(int index) override;
    // Draws the item's value at the position; nothing here.
    virtual void renderValue(float x, float y, float z);
    virtual void onClick();

    // The click flag; cleared by the call.
    bool takeClicked();
    void setPosition(float x, float y, float z);
    // The frame's width; its height stays.
    void setWidth(int width);
    // The world point lies on the frame (left and bottom edges included).
    bool isOverFrame(const Vector& point) const;
};
