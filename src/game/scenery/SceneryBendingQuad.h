#pragma once
// A free-standing scenery picture on a bendable lattice (a vase polyp): its
// base bend is set in the editor, and convulsions travel along it from root
// to tip when the level's animator adds bend impulses.
#include <cstdint>

#include "engine/core/object/OqaBase.h"
#include "game/level/SceneryObject.h"
#include "game/scenery/QuadResourceArg.h"

class MeshSkin;
class Quad;

// One convulsion running along the picture.
class BendImpulse : public OqaBase {
public:
    // Progress per second.
    double rate = 0.0;
    // Bulge strength.
    float amount = 0.0f;
    // From 0; the impulse ends past 1.
    float progress = 0.0f;

    BendImpulse(double rate, float amount);
    ~BendImpulse() override;
};

class SceneryBendingQuad : public SceneryObject {
    OQA_DECLARE_CLASS();

public:
    // Not owned; "vantrelle:0" until a picture is assigned.
    Quad* pRefQuad = nullptr;
    // Total bend of the picture's length along a circular arc, radians.
    float baseBendAngle = 0.0f;
    // Mirror the picture across its length.
    bool bMirrorSkin = false;
    // The running convulsions (BendImpulse children).
    OqaBase impulses;

    SceneryBendingQuad();
    ~SceneryBendingQuad() override;

    // Impulses advance and end; the lattice is rebuilt every tick.
    void tick(double time, double delta) override;
    // While a level is edited, key B with the pointer held bends the picture.
    bool handleEvent(Event* event) override;
    // A fresh lattice: 16 x 4 with the detail setting High, else 8 x 2.
    void netPostReplicate() override;
    void addPropertiesTo(PropertyContainer* container) override;
    void onEdited() override;

    // The construct call on every peer.
    void construct(Quad* picture);
    void local_construct(ReceivedPacket* from, QuadResourceArg picture);
    // A new convulsion from the root.
    void addBendImpulse(float amount, double rate);

    // The lattice; null before netPostReplicate.
    MeshSkin* getMesh() const;
    // Column shapes from the impulses, then the arc.
    void rebuild();
};
