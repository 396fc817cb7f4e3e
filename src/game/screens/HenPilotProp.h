#pragma once
// The hen pilot of the story scenes: an animated prop on "henSolo:0" with an
// engine flame behind her, drawn under her.
#include "game/effects/ExhaustFlame.h"
#include "game/screens/AnimatedProp.h"

class HenPilotProp : public AnimatedProp {
public:
    // Held by value; placed at the hen's local (-14, 0) every tick.
    ExhaustFlame flame;

    HenPilotProp();
    ~HenPilotProp() override = default;

    void tick(double time, double delta) override;
    // The flame, then the hen over it.
    void render() override;
};
