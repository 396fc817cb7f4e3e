/*
 * Puts players, ships and one-off jobs into the server's world of a test session and counts the
 * pick-ups there. World changes run inside rig.onServer, and construction, ownership and position
 * go out as RPCs. A job meant for the middle of a frame rides in a throwaway object on the
 * enemies' layer, which the following step ticks.
 */
#include "PickupRig.h"

#include "engine/core/Oqa.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Context.h"
#include "game/collectibles/CollectibleGravityBounce.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/session/MyRootObject.h"

OQA_IMPLEMENT_CLASS_ID(ProbeShip, 0x5eed4701, OQA_PARENT(GameObject), OQA_LINK_FACTORY(ProbeShip))
OQA_RPC(ProbeShipConstructRPC, ProbeShip, local_construct, 0x5eed4702, RPC::RUNS_EVERYWHERE | RPC::ONCE, float, bool);

void ProbeShip::local_construct(float r, bool bCollector) {
    CollisionCircle::create(this, Vector(0.0f, 0.0f), r, [bCollector](CollisionCircle* c) { c->bPrimary = bCollector; });
}

namespace {
// Runs its job at its first tick and leaves.
class PickupRigFrameJob : public OqaBase {
public:
    std::function<void()> job;
    void tick(double, double) override {
        // Clearing the job keeps a further tick before removal from running it twice.
        if (job) job();
        job = nullptr;
        bDestroyRequested = true;
    }
};
}  // namespace

void PickupRig::runDuringServerFrame(const std::function<void()>& fn) {
    auto* runner = new PickupRigFrameJob();
    runner->job = fn;
    rig.onServer([&] { gc->getLayer(LAYER_ENEMIES)->appendChild(runner); });
    // Appending runs nothing yet; fn runs within this step, so it may capture the caller's locals
    // by reference.
    rig.step(1);
}

PickupRig::PickupRig(const GameRig::Setup& setup) : rig(setup) { gc = GameRig::controllerOf(rig.server); }

PlayerInfo* PickupRig::addPlayer(int32_t playerID) {
    PlayerInfo* player = nullptr;
    rig.onServer([&] {
        // The number sent shifts with playerID to stay distinct: player 2 sends 0x4702.
        player = createInOrder(new PlayerInfo(), GameRig::rootOf(rig.server)->playerInfoList.get(),
                               [&](PlayerInfo* p) { PlayerInfoConstructRPC::send(p, 0x4700u + playerID, playerID, L"P"); });
    });
    return player;
}

ProbeShip* PickupRig::addShip(PlayerInfo* owner, float x, float y, float r, bool bCollector) {
    ProbeShip* ship = nullptr;
    rig.onServer([&] {
        ship = createInOrder(new ProbeShip(), gc->getLayer(LAYER_SHIPS),
                             [&](ProbeShip* s) { ProbeShipConstructRPC::send(s, r, bCollector); });
        if (owner) GameObjectSetPlayerOwnerRPC::send(ship, owner);
        GameObjectSetPositionRPC::send(ship, Vector(x, y));
        // Registration comes after the construct call, which creates the circle; earlier there
        // would be none to register.
        ship->registerCollisionCircles(gc->getPlayerCircles());
    });
    return ship;
}

int PickupRig::countPickups(NetRole* role) {
    OqaBase* layer = GameRig::controllerOf(role)->getLayer(LAYER_COLLECTIBLES);
    int n = 0;
    for (BasicLink* l = layer->firstChild; l; l = l->next) n += isLive(l) ? 1 : 0;
    return n;
}

LogicalScreenView::LogicalScreenView() : view(new Context()), saved(OQA->currentContext) { OQA->currentContext = view; }

LogicalScreenView::~LogicalScreenView() {
    // Restored before the delete, so the engine never holds a freed context. Nested views must end
    // in reverse order.
    OQA->currentContext = saved;
    delete view;
}

void PickupRig::tickPlaced(CollectibleGravityBounce* fall, const Vector& position, const Vector& velocity) {
    rig.onServer([&] {
        fall->position = position;
        fall->velocity = velocity;
        fall->updateVisuals();
        // Set after updateVisuals, so the tick sees -1 whatever that call does.
        fall->visibilityFrame = -1;
        fall->tick(0.0, 0.0);
    });
}
