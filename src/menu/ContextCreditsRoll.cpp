/*
 * Stacks text labels downwards from a cursor that starts near the bottom of the view. The
 * constructor lowers the camera's eye by half the logical height and puts the cursor 32 units
 * above it; addLine and addHeading then place labels at the cursor and move it down, so call order
 * is reading order.
 */
#include "menu/ContextCreditsRoll.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "fx/TextLabel.h"

namespace {

// Falls back to 240 without a graphics service, giving a first cursor of 32 - 240 = -208.
int creditsRollHalfHeight() { return OQA->pGraphics ? OQA->pGraphics->logicalHeight / 2 : 240; }

}  // namespace

ContextCreditsRoll::ContextCreditsRoll() {
    bDeleteOnClose = true;
    container = new OqaBase();
    appendChild(container);
    cursor = static_cast<float>(32 - creditsRollHalfHeight());
    pCamera->eye.y = static_cast<float>(-creditsRollHalfHeight());
}

void ContextCreditsRoll::addEntry(const std::wstring& left, const std::wstring&, uint32_t colour, float z) {
    auto* label = new TextLabel(left, GLOBAL->fontMedium, colour, 0.0f, cursor, z);
    label->flags = left.empty() ? 5 : 4;
    label->bShadow = 0;
    container->appendChild(label);
}

void ContextCreditsRoll::addLine(const std::wstring& left, const std::wstring& right) {
    if (isHighDetail()) addEntry(left, right, 0xFF808080u, 5.0f);
    addEntry(left, right, 0xFFFFFFFFu, 0.0f);
    cursor += static_cast<float>(-1.15 * GLOBAL->fontMedium->fontHeightRaw);
}

void ContextCreditsRoll::addHeading(const std::wstring& text) {
    const uint32_t colours[3] = {0xFFC0C0C0u, 0xFF808080u, 0xFFFFFFFFu};
    const float depths[3] = {10.0f, 5.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        auto* label = new TextLabel(text, GLOBAL->fontLarge, colours[i], 0.0f, cursor, depths[i]);
        label->bShadow = i < 2 ? 1 : 0;
        container->appendChild(label);
    }
    // Moves only after all three layers, which must share one y to overlap.
    cursor += static_cast<float>(-1.15 * GLOBAL->fontLarge->fontHeightRaw);
}
