#include "game/controller/Drops.h"

#include "app/Global.h"
#include "app/Unlockable.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/GameType.h"
#include "engine/net/NetRole.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleAtomRPCs.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/collectibles/CollectibleGiftRPCs.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameRoot.h"
#include "platform/ProgramRandom.h"

#undef THEROLE
#define THEROLE (NetRole::getCurrent())

namespace {

// Where a ray from the centre, within pi/8 of the scroll target, leaves the
// play field grown by 50 units on every side. Draws from the network random.
Vector dropEdgePoint(const GameController& gc, NetRole* role) {
    float left, top, right, bottom;
    gc.getPlayfieldBounds(&left, &top, &right, &bottom);
    const RectF rect{left - 50.0f, top + 50.0f, right + 50.0f, bottom - 50.0f};
    const float angle = gc.getScrollDirection().to + role->netRandom.getF(QUARTER_PI) - EIGHTH_PI;
    return Global::rayToRectEdge(rect, Vector(0.0f, 0.0f), angle);
}

}  // namespace

void Drops::dropPowerup(PlayerInfo* reservedPlayer) {
    OQA_ASSERT(THEROLE!=NULL);
    const Vector point = dropEdgePoint(gc, THEROLE);
    createInOrder(new CollectibleAtom(), gc.getLayer(LAYER_COLLECTIBLES),
                  [&](CollectibleAtom* atom) { CollectibleAtomConstructRPC::send(atom, point, reservedPlayer); });
}

void Drops::dropGift(int32_t weaponKind) {
    OQA_ASSERT(THEROLE!=NULL);
    const Vector point = dropEdgePoint(gc, THEROLE);
    createInOrder(new CollectibleGift(), gc.getLayer(LAYER_COLLECTIBLES),
                  [&](CollectibleGift* gift) { CollectibleGiftConstructRPC::send(gift, weaponKind, point); });
}

bool Drops::isKeyGlowDue() {
    // No glows in an uncounted game, none before the wait is over.
    if (gc.getUncountedGame() != 0) return false;
    const double now = gc.time;
    if (now < nextKeyGlowTime) return false;
    // About one call in a hundred.
    if (programRandom() % 100 != 0) return false;
    // A shorter wait with the gold paint job in a game on one machine.
    const bool bOneMachine = isOneMachineGame(currentGameType());
    const double factor = (bOneMachine && gc.getUnlockables()[UNLOCKABLESPACESHIP_GOLD]) ? 0.75 : 1.0;
    // The next wait: 30 s plus up to 60, 30 or 15 s by difficulty.
    const float r = programRandomFraction();
    const float range = gc.getDifficulty() == 0 ? 60.0f : (gc.getDifficulty() == 1 ? 30.0f : 15.0f);
    const double previous = nextKeyGlowTime;
    nextKeyGlowTime = now + factor * static_cast<double>(r * range + 30.0f);
    // The first pass only arms the timer.
    return previous != 0.0;
}
