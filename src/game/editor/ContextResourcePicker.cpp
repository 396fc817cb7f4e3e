#include "game/editor/ContextResourcePicker.h"

#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/OqaGraphics.h"

ContextResourcePicker::ContextResourcePicker() {
    // Red 64, green 0, blue 64, opaque.
    clearColor = 0xFF400040u;
}

ContextResourcePicker::~ContextResourcePicker() = default;

void ContextResourcePicker::open(OqaBase* target, OqaBase** resourceField, RuntimeClass* resourceClass) {
    filter.clear();
    targetObject.set(target);
    field = resourceField;
    if (resourceClass != requiredClass) {
        requiredClass = resourceClass;
        if (pCamera) {
            pCamera->eye.x = pCamera->eye.y = 0.0f;
            pCamera->target.x = pCamera->target.y = 0.0f;
        }
    }
    const int width = OQA->pGraphics ? OQA->pGraphics->logicalWidth : 0;
    if (pCamera) pCamera->eye.z = -static_cast<float>(width / 2);
}

void ContextResourcePicker::tickContents(double time, double delta) {
    Context::tickContents(time, delta);
    if (OQA->pInput && OQA->pInput->isPointerDown(0)) bCloseRequested = true;
}
