#pragma once
// The bubble shields' tests: a whole local game on the data set's stand-ins
// with a 64-wide "bubble:0", probe enemies to bind bubbles to, and bubbles
// made on the server in the creation order at a place.
#include "EnemyProbes.h"
#include "game/controller/GameController.h"
#include "game/enemies/BubbleShield.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GameRig.h"

struct BubbleRig {
    GameRig rig;

    BubbleRig() : rig(fullGame()) {
        rig.addQuad(L"bubble:0", 64.0f, 64.0f);
        rig.addDataSetStubs(16);
    }

    OqaBase* serverLayer(PlayLayer which) const {
        return rig.serverController()->getLayer(static_cast<PlayLayer>(which));
    }

    ProbeEnemy* probe() { return makeEnemyOnServer<ProbeEnemy>(rig, serverLayer(LAYER_ENEMIES), 100); }

    // Made on the server into the enemy layer, its navigator jumped to `at`;
    // not stepped.
    BubbleShield* make(Enemy* bound, Enemy* partner, float radius = 20.0f, double delay = 999.0,
                       double shown = 999.0, double popped = 1.0, const Vector& at = Vector(0.0f, 100.0f)) {
        BubbleShield* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<BubbleShield>(
                new BubbleShield(), serverLayer(LAYER_ENEMIES),
                [&](BubbleShield* b) { b->construct(bound, partner, radius, delay, shown, popped); },
                [&](BubbleShield* b) { NavigatorJumpToRPC::send(b->navigator.get(), at, 0.0f, nullptr); });
        });
        return made;
    }

    // The first live circle, or NULL.
    static CollisionCircle* circleOf(GameObject* owner) {
        for (BasicLink* link = owner->collisionCircles.firstChild; link; link = link->next)
            if (CollisionCircle* circle = GameObject::asLiveCircle(link)) return circle;
        return nullptr;
    }
};
