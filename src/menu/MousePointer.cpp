#include "menu/MousePointer.h"

#include <algorithm>

#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Texture.h"

namespace {
constexpr int TOUCH_INPUT_MODE = 2;
}  // namespace

MousePointer::MousePointer() {
    // An engine without resources (a bare one) gives a pointer without picture.
    if (!OQA->pResourceManager) return;
    pointerTexture = static_cast<Texture*>(OQA->pResourceManager->find(L"mousePointer", true));
    Skin* first = pointerTexture->skins.empty() ? nullptr : pointerTexture->skins[0];
    if (first != pSkin) {
        pSkin = first;
        updateVisuals();
    }
}

void MousePointer::tick(double, double delta) {
    // Follow the pointer of the context being ticked.
    if (const Context* context = OQA->currentContext)
        position = Vector(context->pointerPos.x, context->pointerPos.y, 0.0f);
    updateVisuals();

    // Hidden or faint in touch mode.
    const OqaInput* input = OQA->pInput;
    const bool touch = input && input->inputMode == TOUCH_INPUT_MODE;
    if (touch && OQA->bReleaseMode) {
        bHidden = true;
    } else {
        bHidden = false;
        color = (color & 0xFFFFFFu) | (touch ? 64u << 24 : 255u << 24);
    }

    // The press level: an eighth of a second from one end to the other.
    const bool held = input && (input->isPointerPressed(0) || input->isPointerPressed(1));
    press = std::clamp(press + static_cast<float>((held ? 8.0 : -8.0) * delta), 0.0f, 1.0f);

    // The frame.
    const int frames = pointerTexture ? static_cast<int>(pointerTexture->skins.size()) : 0;
    if (frames == 0) return;
    const int index = static_cast<int>(press * static_cast<float>(frames - 1));
    Skin* skin = pointerTexture->skins[index];
    if (skin != pSkin) {
        pSkin = skin;
        updateVisuals();
    }
}
