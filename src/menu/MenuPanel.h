#pragma once
// A framed panel with a title, drawn behind a group of items; not navigable.
// For now the frame is drawn as an outline.
#include <string>

#include "engine/gfx/Renderable.h"

class MenuPanel : public Renderable {
public:
    std::wstring title;
    bool bSecondStyle = false;
    float width = 0.0f;
    float height = 0.0f;

    MenuPanel(const std::wstring& title, bool bSecondStyle, float x, float y, float z, float width, float height);
    ~MenuPanel() override = default;

    // The frame, then the title 30 units below its top edge.
    void render() override;
};
