#pragma once
// The pointer picture: follows the pointer of the context it ticks in, is
// hidden or faint in touch mode, and plays its texture's frames forward
// while pressed and backward when released.
#include "engine/gfx/Renderable.h"

class Texture;

class MousePointer : public Renderable {
public:
    // The resource "mousePointer"; its skins are the frames. Not owned.
    Texture* pointerTexture = nullptr;
    // Press level, 0 to 1.
    float press = 0.0f;

    MousePointer();

    // Children are not ticked.
    void tick(double time, double delta) override;
};
