#pragma once
// The playful hazards' tests: a whole local game on the data set's
// stand-ins, fence posts and fences made on the server in the creation
// order, and a stand-in ship part that notes every hit on each peer.
#include <cstdint>
#include <vector>

#include "BarrierRig.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/Fence.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayerInfo.h"

// A player-side stand-in with one circle, listed among the players' circles
// on every peer: notes every hit it takes.
class HitProbe : public GameObject {
    OQA_DECLARE_CLASS();

public:
    struct Hit {
        int32_t amount;
        int32_t type;
        Vector at;
    };
    std::vector<Hit> hits;

    // On every peer: one circle of that radius at the centre, listed.
    void local_construct(float radius);
    int takeDamage(ReceivedPacket*, GameObject*, int32_t amount, int32_t damageType, bool, CollisionCircle*,
                   const Vector& at) override {
        hits.push_back(Hit{amount, damageType, at});
        return amount;
    }
    // Its circle follows every frame, as a flying ship's does.
    void tick(double time, double delta) override {
        updateVisuals();
        GameObject::tick(time, delta);
    }
    CollisionCircle* circle() const { return static_cast<CollisionCircle*>(collisionCircles.firstChild); }
};

OQA_RPC(HitProbeConstructRPC, HitProbe, local_construct, 0x5eed5902, RPC::RUNS_EVERYWHERE | RPC::ONCE, float);

struct HazardRig : BarrierRig {
    // A Barrier5A3 post at the place.
    Barrier5A3* post(float x, float y) { return make<Barrier5A3>(nullptr, 1.0f, 1.0f, 0.0f, 0.0f, Vector(x, y)); }

    // A fence between the posts, inset 32, scale 1.
    Fence* fence(Enemy* a, Enemy* b, double onTime, double offTime, double startDelay, float inset = 32.0f) {
        Fence* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<Fence>(new Fence(), serverLayer(LAYER_ENEMIES), [&](Fence* f) {
                f->construct(a, b, inset, onTime, offTime, startDelay, 1.0f);
            });
        });
        return made;
    }

    // A probe at the place on the server; the caller steps the rig.
    HitProbe* probe(float x, float y, float radius);

    // On the server: an enemy standing at the place, facing 0.
    ProbeEnemy* standing(float x, float y);
    // The server's first player, and a shot of theirs to hit with.
    PlayerInfo* player() const;
    GameObject* shooter();
    // Children of a layer on a role that are of class T.
    template <class T>
    int countIn(NetRole* role, PlayLayer which) const {
        int n = 0;
        for (BasicLink* link = GameRig::controllerOf(role)->getLayer(static_cast<PlayLayer>(which))->firstChild; link;
             link = link->next)
            n += dynamic_cast<T*>(static_cast<OqaBase*>(link)) != nullptr;
        return n;
    }
};
