#pragma once
// A local game (server and client, the whole controller) for the bullet
// tests: the data set's pictures as stubs, every kind's streak 100 units
// long, the visible rectangle (-400, 240) to (400, -240) held every
// frame, targets that count their hits on every peer, and shots made on
// the server in the creation order and followed by the client.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/framework/CreateInOrder.h"
#include "game/vocabulary/PlayLayer.h"
#include "support/GameRig.h"

class BulletFast;
class CollisionCircle;
class GameController;
class OqaBase;
class PlayerInfo;
class ProbeEnemy;

class BulletRig : public GameRig {
public:
    // Length of the streak pictures here.
    static constexpr float STREAK = 100.0f;

    BulletRig();

    // n frames with the visible rectangle set before each.
    void frame(int n = 1);
    // The local player's record on the server and on the client.
    PlayerInfo* serverPlayer() const;
    PlayerInfo* clientPlayer() const;
    GameController* controller(NetRole* role) const { return controllerOf(role); }
    // A layer of the controller on that role.
    static OqaBase* layer(NetRole* role, int32_t which);

    // An enemy with that many hit points and one circle of the radius at
    // the point, made on the server; the client has it after two frames.
    ProbeEnemy* target(const Vector& where, float radius, int32_t hitPoints = 1000);
    // The enemy's circle on the server.
    static CollisionCircle* circleOf(ProbeEnemy* enemy);
    // The bullet made on the server in the creation order and constructed
    // with the owner (NULL: none) into the player-bullet layer; not stepped.
    template <class T>
    T* shoot(PlayerInfo* owner, const Vector& from, float angle, float speed = 1500.0f) {
        T* bullet = new T();
        shootMade(bullet, owner, from, angle, speed);
        return bullet;
    }
    void shootMade(BulletFast* bullet, PlayerInfo* owner, const Vector& from, float angle, float speed);
    // A point-like shot (ion, neutron, fork: their construct takes no speed)
    // made the same way.
    template <class T>
    T* shootPoint(PlayerInfo* owner, const Vector& from, float angle) {
        T* bullet = new T();
        onServer([&] {
            createInOrder(bullet, layer(server, LAYER_PLAYER_BULLETS),
                          [&](T* b) { b->construct(owner, from, 0.0f, angle); });
        });
        return bullet;
    }
};
