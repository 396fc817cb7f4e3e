#include "menu/ContextMenuBackground.h"

#include "fx/ShakeCamera.h"
#include "menu/Starfield.h"

ContextMenuBackground::ContextMenuBackground() { appendChild(new Starfield(false)); }

void ContextMenuBackground::tickContents(double time, double delta) {
    Context::tickContents(time, delta);
    // The camera computes its position from the rest position after the
    // contents; the background queues no moves, so the rest position is
    // moved directly.
    static_cast<ShakeCamera*>(pCamera)->basePosition += Vector(0.0f, DRIFT_SPEED * static_cast<float>(delta), 0.0f);
}
