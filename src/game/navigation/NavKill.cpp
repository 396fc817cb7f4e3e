/*
 * Requests destruction of the owner on each step, on the server only; without an owner the step
 * does nothing.
 */
#include "game/navigation/NavKill.h"

#include "engine/core/rpc/RPC.h"
#include "game/framework/EnemyLinks.h"
#include "game/framework/GameObject.h"

OQA_IMPLEMENT_HASHED_CLASS(NavKill, 0x5f0520b1, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavKill))

void NavKill::step(double, double) {
    serverOnly([this] {
        if (GameObject* owner = getOwner()) owner->bDestroyRequested = true;
    });
}
