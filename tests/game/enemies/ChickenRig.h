#pragma once
// The chickens' tests: a whole local game whose pictures are the data set's
// stand-ins (every picture 16 frames), chickens and placeholders made in the
// creation order on the server, and the campaign position set on every peer.
#include <functional>
#include <type_traits>

#include "EnemyProbes.h"
#include "game/controller/GameController.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "support/GameRig.h"

// Frames of every stand-in picture.
constexpr int CHICKEN_RIG_FRAMES = 16;

struct ChickenRig {
    GameRig rig;

    explicit ChickenRig(const GameRig::Setup& setup = fullGame()) : rig(setup) {
        rig.addDataSetStubs(CHICKEN_RIG_FRAMES);
    }

    OqaBase* layer(NetRole* role, PlayLayer which) const {
        return GameRig::controllerOf(role)->getLayer(static_cast<PlayLayer>(which));
    }
    OqaBase* serverLayer(PlayLayer which) const { return layer(rig.server, which); }

    // Planet, campaign progress and wave index on the server and the client.
    void setCampaign(int32_t planet, float progress) {
        for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
            GameController* gc = GameRig::controllerOf(role);
            if (!gc) continue;
            gc->setPlanet(planet);
            gc->setWaveProgress(progress);
        }
    }

    // Made on the server in the creation order into the enemy layer, the
    // configuration's setters after the post-replication calls; not stepped.
    template <class T>
    T* make(const std::function<void(T*)>& configure = {}) {
        T* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<T>(
                new T(), serverLayer(LAYER_ENEMIES),
                [](T* e) {
                    if constexpr (std::is_base_of_v<Razizor, T>)
                        RazizorConstructRPC::send(e);
                    else
                        EnemyConstructRPC::send(e);
                },
                configure);
        });
        return made;
    }
};
