#include "menu/LanguageFlag.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Texture.h"
#include "menu/ContextManager.h"

LanguageFlag::LanguageFlag(int32_t languageIndex_, int skinIndex) : languageIndex(languageIndex_) {
    // Pointer tests need the inverse transform.
    bHasInvXform = true;
    bNavigable = true;

    // The frame; the flags are the program's own data, so a bad index is a bug.
    auto* texture = static_cast<Texture*>(OQA->pResourceManager->find(L"languageFlags", true));
    if (!(skinIndex >= 0 && static_cast<size_t>(skinIndex) < texture->skins.size()))
        oqaAssertFailed(L"Assertion failed.", "skinIndex>=0 && skinIndex<tex->skins.size()", "LanguageFlag", __FILE__,
                        __LINE__);
    Skin* frame = texture->skins[static_cast<size_t>(skinIndex)];
    if (frame != pSkin) {
        pSkin = frame;
        updateVisuals();
    }
    // Drawn at the texture's texel density, as every picture is (0 counts as 1).
    setScale(static_cast<float>(std::max(1, OQA->hq2x)));
}

void LanguageFlag::tick(double, double) {
    const Context* context = OQA->currentContext;
    const OqaInput* input = OQA->pInput;
    if (!context || !input || !isPointOver(context->pointerPos) || !input->isAnyPointerDown()) return;
    OQA->defaultLanguage = languageIndex;
    if (Context* active = GLOBAL->pContextManager->getActive()) active->bCloseRequested = true;
}

void LanguageFlag::setPosition(const Vector& position_, float z) {
    position = Vector(position_.x, position_.y, z);
    updateVisuals();
}
