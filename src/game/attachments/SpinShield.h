#pragma once
// An energy strip circling its owner's ship (see OrbitingShield), bent
// along its orbit, with a larger circle than the pan. The server does not
// draw it. Made only by class ID.
#include "game/attachments/OrbitingShield.h"

class BendingQuad;

class SpinShield : public OrbitingShield {
    OQA_DECLARE_CLASS();

public:
    // The owned strip of "energyPull2:0", 8 segments.
    SpinShield();
    ~SpinShield() override = default;

    // The circles join the players' list; the strip is bent again.
    void netPostReplicate() override;

    // Handlers of the records in SpinShieldRPCs.h: owner and orbit, the
    // bend, a circle of radius 32 where the bent strip has its local
    // point (0, 0); hidden on the server.
    virtual void local_construct(PlayerInfo* owner, float radius, float speed, float offset);

    // NULL on a peer without pictures.
    BendingQuad* strip() const;
    // Along the orbit circle: the strip's width over the orbit radius; a
    // radius of 0 leaves it straight.
    void bendAlongOrbit();

protected:
    float facingOffset() const override;
    void sendOrbitAngle() override;
};
