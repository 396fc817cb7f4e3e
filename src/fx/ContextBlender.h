#pragma once
// A context whose camera is a shaking camera, so that its view can shake and
// glide along queued moves. Animated backgrounds and screens derive from it.
#include "engine/gfx/Context.h"

class ContextBlender : public Context {
    OQA_DECLARE_CLASS();

public:
    ContextBlender();
    ~ContextBlender() override = default;
};
