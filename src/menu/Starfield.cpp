#include "menu/Starfield.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/Skin.h"

OQA_IMPLEMENT_CLASS(Starfield, OQA_PARENT(Renderable), OQA_NO_FACTORY)

namespace {

constexpr const wchar_t* STYLE_SKINS[Starfield::NUM_STYLES] = {
    L"starfieldQV1:0", L"starfieldQV2:0", L"starfieldQV3:0", L"starfieldQV4:0", L"starfieldQV5:0",
};
// Rows or columns beyond this are not drawn: a degenerate tile or a runaway
// camera must not stall the frame.
constexpr int MAX_TILES_PER_AXIS = 1024;
constexpr uint32_t STARFIELD_BLACK = 0xFF000000u;

// The first lattice point at or below v, shifted back by the scroll offset.
float latticeStart(float v, float tile, float offset) {
    const float cells = std::trunc(v / tile);
    return (v < 0.0f ? cells - 1.0f : cells) * tile - offset;
}

// x wrapped into [0, size).
float wrap(float x, float size) {
    if (!(size > 0.0f)) return 0.0f;
    const float r = std::fmod(x, size);
    const float w = x >= 0.0f ? r : size + r;
    // A tiny negative step rounds size + r up to size itself.
    return w < size ? w : 0.0f;
}

}  // namespace

Starfield::Starfield(bool hyperspace) : bHyperspace(hyperspace ? 1 : 0) {
    bSkipVisibility = true;
    direction.setValue(HALF_PI);
    setStyle(STYLE_DEFAULT);
}

void Starfield::setStyle(int32_t newStyle) {
    style = newStyle;
    const wchar_t* name = nullptr;
    if (bHyperspace)
        name = L"starfieldHyperspace:0";
    else if (newStyle >= 0 && newStyle < NUM_STYLES)
        name = STYLE_SKINS[newStyle];
    if (!name || !OQA->pResourceManager) return;
    Skin* skin = static_cast<Skin*>(OQA->pResourceManager->find(name, true));
    if (skin == pSkin) return;
    pSkin = skin;
    updateVisuals();
}

void Starfield::tick(double time, double delta) {
    speed.tick(time, delta);
    direction.tick(time, delta);
    const float step = speed.value * static_cast<float>(delta);
    const float x = offsetX + std::cos(direction.value) * step;
    const float y = offsetY + std::sin(direction.value) * step;
    offsetX = pSkin ? wrap(x, pSkin->size.width) : 0.0f;
    offsetY = pSkin ? wrap(y, pSkin->size.height) : 0.0f;
}

void Starfield::render() {
    // Hidden at low detail (hyperspace kind) or at alpha 0.
    const bool bHighDetail = GLOBAL && GLOBAL->config.detailLevel > 0;
    if ((bHyperspace && !bHighDetail) || (color >> 24) == 0) return;
    const Context* context = OQA->currentContext;
    const Camera* camera = context ? context->pCamera : nullptr;
    if (!camera) return;

    // The view at depth 0.
    const Rect view = camera->getVisibleRect(0.0f, camera->eye.x, camera->eye.y, camera->eye.z);
    const float left = view.left, right = view.right, low = view.bottom, high = view.top;

    // Right Shift held as F9 goes down: the screenshot of this frame shows
    // black where the stars would be.
    if (const OqaInput* input = OQA->pInput; input && input->isKeyDown(DIK_F9) && input->isKeyPressed(DIK_RSHIFT)) {
        Rect(left, high, right, low).drawFilled(STARFIELD_BLACK);
        return;
    }
    if (!pSkin) return;

    // The tile lattice.
    const float tw = pSkin->size.width * scale.x;
    const float th = pSkin->size.height * scale.y;
    if (!(tw > 0.0f) || !(th > 0.0f)) return;
    if ((high - low) / th > MAX_TILES_PER_AXIS || (right - left) / tw > MAX_TILES_PER_AXIS) return;
    const float y0 = latticeStart(low, th, offsetY);
    if (high <= y0) return;
    const float x0 = latticeStart(left, tw, offsetX);

    // One tile per lattice point, its lower left corner on the point
    // whatever the picture's origin, so that the tiles meet the view.
    const float shiftX = (pSkin->size.width * 0.5f - pSkin->centre.x + pSkin->origin.x) * scale.x;
    const float shiftY = (pSkin->size.height * 0.5f - pSkin->centre.y + pSkin->origin.y) * scale.y;
    for (float y = y0; y < high; y += th) {
        for (float x = x0; x < right; x += tw) {
            position = Vector(x + shiftX, y + shiftY, 0.0f);
            updateVisuals();
            Renderable::render();
        }
    }
}
