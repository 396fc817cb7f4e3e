#include "HazardRig.h"

#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircleEntry.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayField.h"

OQA_IMPLEMENT_CLASS_ID(HitProbe, 0x5eed5901, OQA_PARENT(GameObject), OQA_LINK_FACTORY(HitProbe))
OQA_RPC(HitProbeConstructRPC, HitProbe, local_construct, 0x5eed5902, RPC::RUNS_EVERYWHERE, float);

void HitProbe::local_construct(float radius) {
    CollisionCircle* c = CollisionCircle::create(this, Vector(), radius);
    if (PlayField* field = PlayField::getCurrent()) field->getPlayerCircles()->appendChild(new CollisionCircleEntry(c));
}

HitProbe* HazardRig::probe(float x, float y, float radius) {
    HitProbe* made = nullptr;
    rig.onServer([&] {
        made = createInOrder(new HitProbe(), serverLayer(LAYER_SHIPS),
                             [&](HitProbe* p) { HitProbeConstructRPC::send(p, radius); });
        GameObjectSetPositionRPC::send(made, Vector(x, y));
    });
    return made;
}
