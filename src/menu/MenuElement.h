#pragma once
// A renderable that can offer navigation points to the menu screen's keys.
#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"

class MenuElement : public Renderable {
public:
    // The element's position is its navigation point 0.
    bool bNavigable = false;

    MenuElement() = default;
    ~MenuElement() override = default;

    // Point index in screen coordinates; (-1, -1, -1) when there is none.
    virtual Vector getNavigationPoint(int index);

protected:
    // A world point of the element's context as a screen point.
    Vector toScreen(const Vector& world);
};
