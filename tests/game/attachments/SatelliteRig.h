#pragma once
// A game of ShipGame (the client's player and its ship, the play field
// 800 x 480 around the origin, scrolling up) with every picture and sound of
// the data set stubbed, for satellites and docking stations. Satellites are
// made on the server in the creation order into the satellite layer.
#include <cstdint>

#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "support/ShipGame.h"

class SatelliteDock;

// A satellite that counts the setMotion records it ran.
class MotionCountingSatellite : public Satellite {
    OQA_DECLARE_CLASS();

public:
    int motions = 0;

    void local_setMotion(Vector at, Vector newVelocity) override;
};

class SatelliteGame : public ShipGame {
public:
    // Every picture of the data set stubbed with `frames` frames.
    explicit SatelliteGame(int32_t gameType = 0, int frames = 4);

    // The satellite layer of the role's controller.
    static OqaBase* satelliteLayer(NetRole* role);
    // Placed by one setMotion; the client has it when this returns.
    template <class T = Satellite>
    T* drop(const Vector& at, const Vector& velocity, T* made = new T()) {
        onServer([&] {
            made = createInOrder(made, satelliteLayer(server),
                                 [&](T* s) { SatelliteSetMotionRPC::send(s, at, velocity); });
        });
        frame(2);
        return made;
    }
    // Ship dock i (0..5) on the role's copy of the ship.
    SatelliteDock* dockOf(NetRole* role, int i) const;
    // The server gives the dock of the ship the satellite (or none); the
    // client follows.
    void dock(int i, Satellite* satellite);
};
