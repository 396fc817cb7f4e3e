#pragma once
// A found artifact shown a quarter of the screen below the centre: it grows
// in after 2 s, stays, shrinks from 8.5 s and asks to be deleted at 9 s.
// Display only; not registered.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class ArtifactReveal : public Renderable {
    OQA_DECLARE_CLASS();

public:
    // Frame 0 to 3 of "artifacts".
    explicit ArtifactReveal(int32_t index);
    ~ArtifactReveal() override = default;

    void tick(double time, double delta) override;
};
