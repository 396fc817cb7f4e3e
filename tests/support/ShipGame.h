#pragma once
// A game of the rig (support/GameRig.h) with the client's player and its
// ship: the play field 800 x 480 around the origin, ships kept 20 units
// inside it, scrolling up. The ship carries the hyper gun at level 0 that
// every new player starts with.
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "support/GameRig.h"

class GameController;
class MyRootObject;
class PlayerInfo;
class PlayerObject;

class ShipGame : public GameRig {
public:
    explicit ShipGame(int32_t gameType = 0);

    std::vector<GameController*> controllers() const { return {controllerOf(server), controllerOf(client)}; }
    static MyRootObject* root(NetRole* role);
    PlayerInfo* serverRecord() const;
    PlayerInfo* clientRecord() const;
    PlayerObject* serverShip() const;
    PlayerObject* clientShip() const;

    // n frames, the rectangles of zoom 1 set before each.
    void frame(int n);
    // Frames until the server's ship is in the state; the seconds it took (-1: never within the limit).
    double until(int32_t state, double limit = 5.0);
    // Brings the ship into play with its fly-in ring gone.
    void intoPlayUnshielded();
    // The owner steers there (its records carry the target to the server).
    void steer(const Vector& v);
    // Runs fn on the server and lets the client follow.
    template <class Fn>
    void serverDoes(Fn fn) {
        onServer(fn);
        frame(2);
    }
};
