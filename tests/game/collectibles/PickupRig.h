#pragma once
// A game-test session for pick-ups: players, ships with one circle each
// (a collector unless told otherwise) in the controller's player circles,
// and pick-ups made on the server by the creation order into the
// collectibles layer.
#include <functional>

#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "support/GameRig.h"

class CollectibleGravityBounce;
class Context;
class PlayerInfo;

// A camera that sees the logical screen around the origin, the engine's
// current context while it lives.
class LogicalScreenView {
public:
    LogicalScreenView();
    ~LogicalScreenView();
    LogicalScreenView(const LogicalScreenView&) = delete;
    LogicalScreenView& operator=(const LogicalScreenView&) = delete;

private:
    Context* view;
    Context* saved;
};

// A ship stand-in: its construct call, on every peer, gives it one circle.
class ProbeShip : public GameObject {
    OQA_DECLARE_CLASS();

public:
    void local_construct(float r, bool bCollector);
    CollisionCircle* circle() { return static_cast<CollisionCircle*>(collisionCircles.firstChild); }
};

struct PickupRig {
    GameRig rig;
    GameController* gc = nullptr;

    explicit PickupRig(const GameRig::Setup& setup = GameRig::Setup{});

    // A player record in the root's list.
    PlayerInfo* addPlayer(int32_t playerID);
    // A ship at (x, y) with a circle of radius r, owned by the player (or
    // none), its circle appended to the controller's player circles.
    ProbeShip* addShip(PlayerInfo* owner, float x, float y, float r = 10.0f, bool bCollector = true);

    // A pick-up made on the server: construct, then into the collectibles layer.
    template <class T>
    T* make(const std::function<void(T*)>& construct) {
        T* made = nullptr;
        rig.onServer(
            [&] { made = createInOrder(new T(), gc->getLayer(LAYER_COLLECTIBLES), [&](T* t) { construct(t); }); });
        return made;
    }
    // The same from inside the server's next frame, as a dying enemy drops
    // it: the enemies' layer ticks after the collectibles' layer, so the
    // server first moves it in the frame after; a client, which runs the
    // call before its own frame, is one frame ahead from then on.
    template <class T>
    T* makeDuringFrame(const std::function<void(T*)>& construct) {
        T* made = nullptr;
        runDuringServerFrame(
            [&] { made = createInOrder(new T(), gc->getLayer(LAYER_COLLECTIBLES), [&](T* t) { construct(t); }); });
        return made;
    }
    // Places a falling pick-up with the velocity, marks it unseen since its
    // last render and runs one zero-length server tick of it.
    void tickPlaced(CollectibleGravityBounce* fall, const Vector& position, const Vector& velocity);
    // Steps one frame in which fn runs on the server from the enemies' layer.
    void runDuringServerFrame(const std::function<void()>& fn);
    // The number of pick-ups in the collectibles layer on the role.
    static int countPickups(NetRole* role);
};
