#pragma once
// One medal of the career medals screen: the medal picture as a small stack
// of copies (a dark silhouette when never earned), growing under the
// pointer, with its name and explanation along the bottom of the screen
// while fully hovered.
#include <cstdint>
#include <string>

#include "menu/MenuElement.h"

class MedalsItem : public MenuElement {
public:
    // The screen's anchor; the name and explanation are drawn relative to it.
    float basePosition[2] = {0.0f, 0.0f};
    float baseZ = 0.0f;
    std::wstring title;
    std::wstring hint;
    // Medal kind 0 to 12.
    int32_t kind = 0;
    // 0 to 1: how far the item has grown under the pointer.
    double hover = 0.0;
    // How many times the medal was earned.
    int32_t count = 0;

    // Skin kind + frameOffset of "medals"; the copies are made here, once.
    MedalsItem(int32_t kind, int32_t frameOffset, int32_t count, float baseX, float baseY, float baseZ,
               float offsetX, float offsetY, float zOffset);
    ~MedalsItem() override;

    void tick(double time, double delta) override;
    // The copies, then the name at full hover and the count from 2 on.
    void render() override;
    // The copies follow the item's transform.
    void updateVisuals() override;
};
