#include "game/effects/WaterCaustics.h"

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"

OQA_IMPLEMENT_CLASS(WaterCaustics, OQA_PARENT(Renderable), OQA_NO_FACTORY)

WaterCaustics::WaterCaustics() {
    bSkipVisibility = true;
    const OqaGraphics* graphics = OQA->pGraphics;
    width = static_cast<float>((graphics ? graphics->logicalWidth : 0) + 100);
    height = static_cast<float>((graphics ? graphics->logicalHeight : 0) + 100);
}
