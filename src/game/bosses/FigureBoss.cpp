/*
 * Keeps a figure of several parts fastened to an enemy's transform and gives the bosses built on
 * it their common set-up, drops and replicated bob phase.
 */
#include "game/bosses/FigureBoss.h"

#include "engine/core/io/Packet.h"
#include "engine/net/NetRandom.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/navigation/Navigator.h"

void FigureBoss::updateVisuals() {
    Enemy::updateVisuals();
    // Works on a copy, so postXform itself stays unchanged.
    Matrix world = postXform;
    applyXform(&world);
    figure.follow(world);
}

void FigureBoss::render() {
    // A hidden boss hides its parts too.
    if (!bHidden) figure.render();
    Enemy::render();
}

void FigureBoss::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    float phase = figurePhase();
    packet.doHalf(&phase);
    // After a failed read the figure keeps its old phase.
    if (packet.bWriting || packet.hasError()) return;
    figurePhase() = phase;
}

void FigureBoss::constructFigure(ReceivedPacket* from, std::span<const Circle> circles, int32_t orientation) {
    Enemy::local_construct(from);
    EnemySetHitPointsRPC::send(this, startHitPoints, -1);
    if (orientation != NO_ORIENTATION)
        if (Navigator* nav = navigator.get()) nav->local_setOrientation(orientation);
    // Every peer draws from the shared random source, so the figures start their bob in step.
    figurePhase() = enemySharedRandom(from).getF(1.0f);
    for (const Circle& c : circles) CollisionCircle::create(this, Vector(c.x, c.y, 0.0f), c.radius);
}

// Only the first drop differs between bosses; the foods are the same for all callers.
void FigureBoss::carryFightDrops(DropKind first) {
    setCarried(first, 1, 1.0f);
    setCarried(DROP_FOOD9, 1, 1.0f);
    setCarried(DROP_FOOD8, 1, 1.0f);
    setCarried(DROP_FOOD7, 1, 1.0f);
    setCarried(DROP_RANDOM_FOOD, 5, 1.0f);
    setCarried(DROP_FOOD0, 10, 1.0f);
}
