#include "game/effects/StormForeground.h"

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"

OQA_IMPLEMENT_CLASS(StormForeground, OQA_PARENT(Renderable), OQA_NO_FACTORY)

StormForeground::StormForeground() {
    bSkipVisibility = true;
    color = 0x10FFFFFFu;
    const OqaGraphics* graphics = OQA->pGraphics;
    width = height = static_cast<float>((graphics ? graphics->logicalWidth : 0) + 100);
}
