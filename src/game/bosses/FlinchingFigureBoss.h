#pragma once
// The figure bosses with a head that flinch when hit (the special forces and
// the special needs): a hit makes the body squash, the limbs tremble and the
// head hold its middle frame for half a second, sheds feathers and plays a
// pluck unless it killed. One bob phase drives the figure.
#include "game/bosses/FigureBoss.h"

class FlinchingFigureBoss : public FigureBoss {
public:
    // The flinch: the squash's share, the limbs' tremble, its rate, and the
    // hurt's decay per second.
    static constexpr float HURT_STRETCH = 0.05f;
    static constexpr float TREMBLE = 0.25f;
    static constexpr double TREMBLE_RATE = 64.0;
    static constexpr float HURT_DECAY = 2.0f;

    float headPhase = 0.0f;
    // 1 after a hit, down to 0 within half a second.
    float hurtLevel = 0.0f;
    // Wall-clock time of the last feather burst.
    double lastFeatherTime = 0.0;
    float bobPhase = 0.0f;

    // Presenting peers: the head's frame of its phase.
    void updateLook() override;

protected:
    FlinchingFigureBoss() = default;
    ~FlinchingFigureBoss() override = default;

    float& figurePhase() override { return bobPhase; }

    // The body's extra squash while hurt.
    float hurtStretch() const;
    // The limbs' extra turn while hurt, at the time.
    float tremble(double time) const;
    // Presenting peers: the head runs through its frames and back once a
    // second (it holds the middle one while hurt), then the hurt decays.
    void turnHead(double delta);
    // The head's frame: through the frames and back over the phase.
    void showHead();
    // A hit on a presenting peer: full hurt, a feather burst and, unless it
    // killed, a pluck at the hit pitched between the two offsets.
    void flinch(const Vector& hitPosition, bool bDead, float pluckFrom, float pluckTo);
};
