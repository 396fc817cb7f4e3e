#pragma once
// A pick-up gun that drifts across the play field, bouncing off its edges,
// and vanishes after 15 s unless a ship's docking station takes it. Docked,
// it belongs to the dock's player, glides onto the dock, follows it and
// kicks back when it fires; its dock ticks and draws it. Released, it drifts
// away from the ship with a fresh 15 s. The server decides every bounce, the
// time-out and the release drift; the peers hear of them as remote calls.
#include <cstdint>
#include <memory>

#include "engine/core/object/ObjectReference.h"
#include "fx/InterpolatedValue.h"
#include "fx/InterpolatedVector.h"
#include "game/framework/GameObject.h"

class GodCorona;
class Packet;
class SatelliteDock;

class Satellite : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // Seconds a satellite drifts before it vanishes.
    static constexpr double DRIFT_SECONDS = 15.0;
    // The satellite kinds, also the types of createByType.
    enum Kind { KIND_MICROGUN = 0, KIND_FLAMETHROWER = 1, KIND_FLU_GUN = 2, KIND_ROCKET = 3, NUM_KINDS = 4 };

    // Docks take only satellites of their own category.
    int32_t dockCategory = 0;
    // A Kind; NUM_KINDS for none.
    int32_t satelliteKind = NUM_KINDS;
    // The hosting dock; none while drifting.
    ObjectRef<SatelliteDock> pDock{this};
    // From where it was caught to its dock in one second, fastest at first.
    InterpolatedVector dockGlide{3, true, 1.0f};
    // Kick-back along the owner ship's heading while docked, easing back to 0.
    InterpolatedValue recoil{3, true, false, 1.0f};
    // Drift in world units per second; z stays 0.
    Vector velocity;
    // Seconds of drifting left.
    double lifetime = DRIFT_SECONDS;
    // The glow behind a drifting satellite; none on a peer without resources.
    std::unique_ptr<GodCorona> corona;

    Satellite();
    ~Satellite() override;

    // A new, unregistered satellite weapon of the kind; any other type is
    // the fatal "Unknown Satellite type.".
    static Satellite* createByType(int32_t type);

    // Handlers of the records in SatelliteRPCs.h.
    // Places it and draws its drift from the shared generator: pi/16 to
    // 3pi/16 into one of the four quadrants, 100 to 200 units a second.
    virtual void local_construct(Vector at);
    // With a dock the satellite becomes the dock owner's and glides in;
    // without one the server sends it away from the ship, and it has no
    // owner and a fresh 15 s of drifting.
    virtual void local_dock(SatelliteDock* newDock);
    // recoil jumps to the kick and eases back to 0 at the return speed.
    virtual void local_setRecoil(float kick, float returnSpeed);
    virtual void local_setMotion(Vector at, Vector newVelocity);
    // Clients: the vanish (a ring at high detail, a flare, a beep). The
    // caller deletes the satellite.
    virtual void local_outOfAmmo();

    // Faces the scroll direction; docked it follows its dock, drifting it
    // moves, bounces and times out.
    void tick(double time, double delta) override;
    // The corona while drifting, then the satellite.
    void render() override;
    // GameObject's state, the state machine, the dock, the glide, the
    // velocity (x, y).
    void netSerializeState(Packet& packet) override;

private:
    void tickDocked(double time, double delta);
    void tickDrifting(double time, double delta);
    // Server: a velocity leading further out of the play field turns back.
    void server_bounce();
    // Server: a velocity away from the owner's ship, sent to every peer.
    void server_driftAwayFromShip();
};
