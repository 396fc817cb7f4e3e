#pragma once
// The corn, firework and food-bubble tests: a whole local game on the data
// set's stand-ins, the playful enemies made on the server in the creation
// order, and a shooter owned by the first player.
#include <cstdint>
#include <vector>

#include "EnemyProbes.h"
#include "game/controller/GameController.h"
#include "game/enemies/Corn.h"
#include "game/enemies/CornFirework.h"
#include "game/enemies/CornFireworkRPCs.h"
#include "game/enemies/FoodBubble.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/session/MyRootObject.h"
#include "support/GameRig.h"

struct CornRig {
    GameRig rig;

    // At zoom 1 the field is the logical 800 x 480.
    CornRig() : rig(fullGame()) {
        rig.addDataSetStubs(16);
        for (GameController* gc : {rig.serverController(), rig.clientController()}) {
            gc->getView().setZoomNow(1.0f);
            gc->updateRectangles();
            // Past the wave's first 5 s: no early-kill bonus.
            gc->getAwards().waveStats.playTime = 10.0;
        }
    }

    OqaBase* serverLayer(PlayLayer which) const {
        return rig.serverController()->getLayer(static_cast<PlayLayer>(which));
    }

    // Left, top, right, bottom of the server's play field.
    const float* rect() const { return rig.serverController()->getVisibleRect(); }

    void setDifficulty(int32_t difficulty) {
        for (GameController* gc : {rig.serverController(), rig.clientController()}) gc->setDifficulty(difficulty);
    }

    PlayerInfo* player() const {
        auto* root = dynamic_cast<MyRootObject*>(rig.server->root);
        return root ? static_cast<PlayerInfo*>(root->playerInfoList->firstChild) : nullptr;
    }

    // A plain object owned by the first player, heading as given; not stepped.
    GameObject* makeShooter(float heading = 0.0f) {
        GameObject* shooter = nullptr;
        PlayerInfo* owner = player();
        rig.onServer([&] {
            shooter = createInOrder(new GameObject(), rig.serverController(), [](GameObject*) {});
            GameObjectSetPlayerOwnerRPC::send(shooter, owner);
        });
        shooter->heading = heading;
        return shooter;
    }

    Corn* makeCorn(const Vector& at, float speed = 0.0f, float heading = 0.0f, float scale = 1.0f,
                   float heatRate = 0.5f) {
        return placeCorn(rig, at, speed, heading, scale, heatRate);
    }

    // The same in any local game.
    static Corn* placeCorn(GameRig& game, const Vector& at, float speed, float heading, float scale, float heatRate) {
        Corn* made = nullptr;
        game.onServer([&] {
            made = createInOrder<Corn>(new Corn(), game.serverController()->getLayer(LAYER_ENEMIES),
                                       [&](Corn* c) { c->construct(at, speed, heading, scale, heatRate); });
        });
        return made;
    }

    // A firework of class T (CornFirework or its minion) put at `from` and
    // flown in a straight line to `to` over `seconds`.
    template <class T = CornFirework>
    T* makeFirework(const Vector& from, const Vector& to, double seconds, float scale = 1.0f,
                    float explosionSize = 30.0f) {
        return launchFirework<T>(rig, from, to, seconds, scale, explosionSize);
    }

    // The same in any local game (a frame test's too).
    template <class T = CornFirework>
    static T* launchFirework(GameRig& game, const Vector& from, const Vector& to, double seconds, float scale,
                             float explosionSize) {
        T* made = nullptr;
        game.onServer([&] {
            made = createInOrder<T>(new T(), game.serverController()->getLayer(LAYER_ENEMIES),
                                    [&](T* f) { f->construct(scale, to, explosionSize); });
            Navigator* nav = made->navigator.get();
            NavigatorJumpToRPC::send(nav, from, 0.0f, nullptr);
            // Time-based: the progress rate is the inverse of the time.
            NavGotoPoint* leg = createInOrder(new NavGotoPoint(), nullptr, [&](NavGotoPoint* c) {
                NavGotoPointConstructRPC::send(c, static_cast<float>(1.0 / seconds), true, to);
            });
            NavigatorAppendCommandRPC::send(nav, leg);
        });
        return made;
    }

    // A food bubble of the type, put at `at` by its navigator.
    FoodBubble* makeBubble(int32_t foodType, const Vector& at) { return placeBubble(rig, foodType, at); }

    // The same in any local game.
    static FoodBubble* placeBubble(GameRig& game, int32_t foodType, const Vector& at) {
        FoodBubble* made = nullptr;
        game.onServer([&] {
            made = createInOrder<FoodBubble>(new FoodBubble(), game.serverController()->getLayer(LAYER_ENEMIES),
                                             [&](FoodBubble* b) { b->construct(foodType); });
            NavigatorJumpToRPC::send(made->navigator.get(), at, 0.0f, nullptr);
        });
        return made;
    }

    // Every object of class T in a layer of a controller, in child order.
    template <class T>
    static std::vector<T*> inLayer(GameController* gc, PlayLayer which) {
        std::vector<T*> found;
        for (BasicLink* link = gc->getLayer(static_cast<PlayLayer>(which))->firstChild; link; link = link->next)
            if (T* t = dynamic_cast<T*>(static_cast<OqaBase*>(link))) found.push_back(t);
        return found;
    }
};

// The positions of the pieces in a role's collectibles layer, in child order.
template <class T>
std::vector<Vector> piecePlaces(GameController* gc) {
    std::vector<Vector> places;
    for (T* piece : CornRig::inLayer<T>(gc, LAYER_COLLECTIBLES)) places.push_back(piece->position);
    return places;
}

inline std::vector<CollisionCircle*> liveCircles(GameObject* owner) {
    std::vector<CollisionCircle*> found;
    for (BasicLink* link = owner->collisionCircles.firstChild; link; link = link->next)
        if (CollisionCircle* c = GameObject::asLiveCircle(link)) found.push_back(c);
    return found;
}
