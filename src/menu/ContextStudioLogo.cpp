#include "menu/ContextStudioLogo.h"

#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "fx/FadeRenderable.h"

ContextStudioLogo::ContextStudioLogo() {
    // A timed screen without a pointer that any fire key closes early.
    bDeleteOnClose = true;
    bCloseOnAnyKey = true;
    bShowPointer = false;
    timeLimit = SHOW_TIME;
    clearColor = 0xFF000000u;

    // The picture at the centre, in its own proportions on any window; it
    // removes itself when its time is over and the screen stays black. It is
    // no target of the pointer.
    auto* picture = new FadeRenderable();
    picture->bSkipVisibility = true;
    picture->pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"vantrelle:0", true));
    picture->scaleMode = Renderable::SCALE_ASPECT;
    picture->lifetime = PICTURE_TIME;
    picture->fadeInTime = PICTURE_FADE_IN;
    picture->fadeOutTime = PICTURE_FADE_OUT;
    picture->updateVisuals();
    appendChild(picture);
}

void ContextStudioLogo::renderContext() {
    Context::renderContext();
    if (bShownLogged) return;
    bShownLogged = true;
    OQA_LOG(L"Studio logo shows.");
}
