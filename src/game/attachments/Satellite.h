#pragma once
// A pick-up gun that drifts until a ship's docking station takes it; docked,
// it belongs to the dock's player and its dock ticks and draws it.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/framework/GameObject.h"

class Packet;
class SatelliteDock;

class Satellite : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // Docks take only satellites of their own category.
    int32_t dockCategory = 0;
    // 0 microgun, 1 flamethrower, 2 flu gun, 3 rocket; 4 none.
    int32_t satelliteKind = 4;
    // The hosting dock; none while drifting.
    ObjectRef<SatelliteDock> pDock{this};
    // Seconds of drifting left.
    double lifetime = 15.0;

    Satellite() = default;
    ~Satellite() override = default;

    // With a dock the satellite becomes the dock owner's; without one it has
    // no owner and a fresh 15 s of drifting.
    virtual void local_dock(SatelliteDock* newDock);

    // GameObject's state, then the dock.
    void netSerializeState(Packet& packet) override;
};
