#pragma once
// A local game for the crab arms: arms made on the server into the enemy
// layer by their construct calls, their links and tip, the balls they throw
// and the player's ship whose collector circles the tips aim at.
#include <cstdint>
#include <vector>

#include "EnemyProbes.h"
#include "engine/core/object/OqaBase.h"
#include "game/controller/GameController.h"
#include "game/enemies/CrabSegment5.h"
#include "game/enemies/CrabSegment5Launch.h"
#include "game/enemies/CrabTentacle5.h"
#include "game/enemies/CrabTentacle5Launch.h"
#include "game/enemies/CrabTentacle5RPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletEnergyBall.h"
#include "game/session/MyRootObject.h"
#include "support/GameRig.h"

struct CrabArmRig {
    GameRig rig;

    CrabArmRig() : rig(fullGame()) { rig.addDataSetStubs(4); }

    OqaBase* layerOn(NetRole* role, PlayLayer which) const {
        return GameRig::controllerOf(role)->getLayer(static_cast<PlayLayer>(which));
    }

    // A plain arm (links only), made on the server; not stepped.
    CrabTentacle5* makeArm(int32_t armType, const Vector& at, float angle) {
        CrabTentacle5* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<CrabTentacle5>(new CrabTentacle5(), layerOn(rig.server, LAYER_ENEMIES),
                                                [&](CrabTentacle5* t) {
                                                    CrabTentacle5ConstructRPC::send(t, at, angle, armType);
                                                });
        });
        return made;
    }

    // A throwing arm of kind T; not stepped.
    template <class T>
    T* makeThrowingArm(int32_t armType, const Vector& at, float angle) {
        T* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<T>(new T(), layerOn(rig.server, LAYER_ENEMIES), [&](T* t) {
                CrabTentacle5LaunchConstructRPC::send(t, at, angle, armType);
            });
        });
        return made;
    }

    // The arm's members from the body outwards.
    static std::vector<CrabSegment5*> links(const OqaBase* arm) {
        std::vector<CrabSegment5*> found;
        for (BasicLink* link = arm ? arm->firstChild : nullptr; link; link = link->next)
            found.push_back(dynamic_cast<CrabSegment5*>(static_cast<OqaBase*>(link)));
        return found;
    }

    std::vector<BulletEnergyBall*> balls(NetRole* role) const {
        std::vector<BulletEnergyBall*> found;
        for (BasicLink* link = layerOn(role, LAYER_ENEMY_BULLETS)->firstChild; link; link = link->next)
            if (auto* ball = dynamic_cast<BulletEnergyBall*>(static_cast<OqaBase*>(link))) found.push_back(ball);
        return found;
    }

    PlayerInfo* serverPlayer() {
        PlayerInfo* player = nullptr;
        rig.onServer([&] { player = rig.serverRoot()->findSoloPlayerInfo(); });
        return player;
    }

    // On the server the player's record forgets its ship (false) or gets it
    // back: without a ship the tips have nothing to aim at, so only forced
    // throws throw.
    void setShipSeenByTips(bool bSeen) {
        PlayerInfo* player = serverPlayer();
        ASSERT_NE(player, nullptr);
        if (!bSeen) {
            hiddenShip = player->pPlayerObject.get();
            ASSERT_NE(hiddenShip, nullptr);
            player->pPlayerObject.set(nullptr);
        } else if (hiddenShip) {
            player->pPlayerObject.set(hiddenShip);
            hiddenShip = nullptr;
        }
    }

private:
    PlayerObject* hiddenShip = nullptr;
};
