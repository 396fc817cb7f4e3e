#pragma once
// A boss on a rig's server as a wave makes it: the server's zoom set to 1,
// two frames played, then the boss made in the enemies' layer and
// constructed there (null if it could not be made).
//
//   BossIceA* boss = makeServerBossAtZoomOne<BossIceA>(f.rig);
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "support/GameRig.h"

template <class Boss>
Boss* makeServerBossAtZoomOne(GameRig& rig) {
    GameController* server = GameRig::controllerOf(rig.server);
    rig.onServer([&] { GameControllerSetZoomRPC::send(server, 1.0f, 10.0f); });
    rig.step(2);
    Boss* boss = nullptr;
    rig.onServer([&] {
        boss = createInOrder<Boss>(new Boss(), server->getLayer(LAYER_ENEMIES), [](Boss* b) { b->construct(); });
    });
    return boss;
}
