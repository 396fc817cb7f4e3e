#pragma once
// A found artifact shown a quarter of the screen below the centre, between
// two turning god coronas: it grows in after 2 s, stays, shrinks from 8.5 s
// and asks to be deleted at 9 s. Sizes are the logical screen's. Display
// only; not registered.
#include <cstdint>

#include "app/GodCorona.h"
#include "engine/gfx/Renderable.h"

class ArtifactReveal : public Renderable {
    OQA_DECLARE_CLASS();

public:
    // "godcorona1:0", drawn first, one and a half times as large.
    GodCorona coronaBack;
    // "godcorona2:0", between the back corona and the artifact.
    GodCorona coronaFront;

    // Frame 0 to 3 of "artifacts".
    explicit ArtifactReveal(int32_t index);
    ~ArtifactReveal() override = default;

    void tick(double time, double delta) override;
    // coronaBack, coronaFront, then the artifact.
    void render() override;
    // The coronas grow and shrink with the artifact.
    void updateVisuals() override;
};
