/*
 * Builds the server-side objects the hazard tests act on: each builder creates its object inside
 * rig.onServer, sends its setup as RPCs and returns the server's pointer, so a client copy must be
 * looked up separately.
 */
#include "HazardRig.h"

#include "game/framework/CollisionCircleEntry.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/session/MyRootObject.h"

OQA_IMPLEMENT_CLASS_ID(HitProbe, 0x5eed5901, OQA_PARENT(GameObject), OQA_LINK_FACTORY(HitProbe))

void HitProbe::local_construct(float radius) {
    CollisionCircle* c = CollisionCircle::create(this, Vector(), radius);
    // Without a current PlayField the circle still exists on the probe but stays unlisted.
    if (PlayField* field = PlayField::getCurrent()) field->getPlayerCircles()->appendChild(new CollisionCircleEntry(c));
}

HitProbe* HazardRig::probe(float x, float y, float radius) {
    HitProbe* made = nullptr;
    rig.onServer([&] {
        // The radius travels in the RPC because local_construct runs on every peer, each making
        // its own circle.
        made = createInOrder(new HitProbe(), serverLayer(LAYER_SHIPS),
                             [&](HitProbe* p) { HitProbeConstructRPC::send(p, radius); });
        GameObjectSetPositionRPC::send(made, Vector(x, y));
    });
    return made;
}

ProbeEnemy* HazardRig::standing(float x, float y) {
    ProbeEnemy* e = makeEnemyOnServer<ProbeEnemy>(rig, serverLayer(LAYER_ENEMIES), 100);
    rig.onServer([&] { GameObjectSetPositionRPC::send(e, Vector(x, y)); });
    return e;
}

PlayerInfo* HazardRig::player() const {
    auto* root = dynamic_cast<MyRootObject*>(rig.server->root);
    // Null when the root is another type or the player list is empty.
    return root ? static_cast<PlayerInfo*>(root->playerInfoList->firstChild) : nullptr;
}

GameObject* HazardRig::shooter() {
    GameObject* shot = nullptr;
    rig.onServer([&] {
        // The empty callback sends no construct RPC; the owner set next is the shot's only setup.
        shot = createInOrder(new GameObject(), rig.serverController(), [](GameObject*) {});
        GameObjectSetPlayerOwnerRPC::send(shot, player());
    });
    return shot;
}
