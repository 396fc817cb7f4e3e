#pragma once
// The base of the bosses drawn as one BossFigure (the special forces, the
// special needs and the Henperor): the figure follows the boss's world
// matrix and is drawn before the enemy, and the figure's phase travels
// after the enemy's state. Not a class of its own in the registry: each
// boss registers with Enemy as its parent.
#include <cstdint>
#include <span>

#include "game/bosses/BossFigure.h"
#include "game/enemies/Enemy.h"

class FigureBoss : public Enemy {
public:
    struct Circle {
        float x, y, radius;
    };

    float bodyScale = 1.0f;
    // Set by the fight classes.
    int32_t startHitPoints = 0;
    BossFigure figure;

    // The parts take the world matrix.
    void updateVisuals() override;
    // The figure (unless hidden), then the enemy.
    void render() override;
    // The enemy's state, then the figure's phase as a half (any finite
    // value: the tick wraps it).
    void netSerializeState(Packet& packet) override;

protected:
    FigureBoss() = default;
    ~FigureBoss() override = default;

    // The phase that drives the figure (bob or breath), 0..1.
    virtual float& figurePhase() = 0;

    static constexpr int32_t NO_ORIENTATION = -1;

    // Every peer: the enemy's set-up, the hit points, the navigator's
    // orientation (unless NO_ORIENTATION), the shared start phase, the circles.
    void constructFigure(ReceivedPacket* from, std::span<const Circle> circles, int32_t orientation);
    // What every figure boss drops: one of the first kind, then foods.
    void carryFightDrops(DropKind first);
};
