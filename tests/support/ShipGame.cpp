/*
 * Runs a game around the client's ship, whose server record is found by connection and whose
 * client record is that one's twin. Waiting, flying in and steering rest on these lookups and on
 * frame.
 */
#include "support/ShipGame.h"

#include <algorithm>

#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/session/MyRootObject.h"

ShipGame::ShipGame(int32_t gameType) : GameRig(Setup{.gameType = gameType, .bShellController = false}) {
    for (GameController* gc : controllers()) gc->getScrollDirection().setValue(PI / 2);
    frame(1);
}

MyRootObject* ShipGame::root(NetRole* role) { return static_cast<MyRootObject*>(role->root); }

PlayerInfo* ShipGame::serverRecord() const { return root(server)->findPlayerInfoByConnection(client->hostUID); }

PlayerInfo* ShipGame::clientRecord() const { return twinOnClient(serverRecord()); }

PlayerObject* ShipGame::serverShip() const { return serverRecord()->pPlayerObject.get(); }

PlayerObject* ShipGame::clientShip() const { return clientRecord()->pPlayerObject.get(); }

void ShipGame::frame(int n) {
    for (int i = 0; i < n; ++i) {
        for (GameController* gc : controllers()) {
            // Left, top, right, bottom. The outer ship rectangle lies 5 units beyond the inner one
            // on each side.
            const float visible[4] = {-400, 240, 400, -240};
            const float ship[4] = {-380, 210, 380, -190};
            const float outer[4] = {-385, 215, 385, -195};
            gc->getView().setVisibleRect(visible);
            gc->getView().setShipRect(ship);
            gc->getView().setShipRectOuter(outer);
        }
        step(1);
    }
}

// Returns 0 without a frame if the state already holds.
double ShipGame::until(int32_t state, double limit) {
    double t = 0;
    while (serverShip()->state != state) {
        if (t > limit) return -1;
        frame(1);
        t += FRAME;
    }
    return t;
}

void ShipGame::intoPlayUnshielded() {
    // A failed assertion leaves only this method; the calling test carries on.
    ASSERT_GE(until(PlayerObject::STATE_PLAYING), 0);
    frame(110);
    ASSERT_FALSE(serverShip()->isShielded());
    ASSERT_FALSE(clientShip()->isShielded());
}

// Both sides are set, so the server has the target without waiting for the client's records.
void ShipGame::steer(const Vector& v) {
    clientRecord()->controls.ownerTarget = v;
    serverRecord()->controls.target = v;
}
