/*
 * Projects an element's position through its context's camera for key navigation; (-1, -1, -1)
 * also stands for a missing context or camera, so callers must test for it.
 */
#include "menu/MenuElement.h"

#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"

Vector MenuElement::getNavigationPoint(int index) {
    if (index != 0 || !bNavigable) return Vector(-1.0f, -1.0f, -1.0f);
    return toScreen(position);
}

Vector MenuElement::toScreen(const Vector& world) {
    Context* context = findContext();
    if (!context || !context->pCamera) return Vector(-1.0f, -1.0f, -1.0f);
    return context->pCamera->worldToScreen(world.x, world.y, world.z);
}
