#pragma once
// A scene root: ticks and draws its contents.
#include "engine/core/OqaBase.h"

class Context : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    Context() = default;
    ~Context() override = default;

    // Ticks the contents with the engine's frame step.
    virtual void tickContext(double time, double delta);
    // Draws the contents in list order.
    virtual void renderContext();
};
