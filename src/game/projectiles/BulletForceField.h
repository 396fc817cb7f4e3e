#pragma once
// A boss's timed force field: a disc about a point whose radius grows to its
// full size, holds and shrinks back, harmful to the players' side all the
// while; shown as a textured ring with a wave running round it. It belongs to
// an anchor whose death ends it. Every peer runs the same life; the server
// tests and removes it; clients show the ring and play its loop. Kinds set
// the class constants.
#include "engine/core/object/ObjectReference.h"
#include "game/effects/LoopingSound.h"
#include "game/projectiles/Bullet.h"

class MeshSkin;
class Packet;
class Skin;
class Sound;

class BulletForceField : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // Class constants, set by each kind.
    Sound* classprop_pSound = nullptr;
    Skin* classprop_pRefQuad = nullptr;
    float classprop_soundRate = 1.0f;
    // Texture widths per second round the ring.
    float classprop_scrollSpeed = 0.0f;
    // The band is this many reference heights wide.
    float classprop_thickness = 1.0f;

    LoopingSound beamSound;
    // Clears itself when the object dies; then the field ends.
    ObjectRef<OqaBase> anchor{this};
    // At full strength, world units.
    float radius = 0.0f;
    float lifeProgress = 0.0f;
    double lifeRate = 0.0;
    double fadeFraction = 0.0;

    BulletForceField();
    ~BulletForceField() override = default;

    // The life on every peer; the server's hit test and removal; the
    // clients' ring and loop fade.
    void tick(double time, double delta) override;
    // GameObject's state, radius, lifeProgress, lifeRate and fadeFraction as
    // halves. A peer's non-finite number is malformed.
    void netSerializeState(Packet& packet) override;
    // The ring from the reference skin; none for a kind without one.
    void netPostReplicate() override;

    // Sender of local_construct on every peer; z does not travel (0 everywhere).
    void construct(OqaBase* newAnchor, const Vector& where, float z, float newRadius, double rate, double fraction);
    // No owner, the anchor, place, radius and life; clients start the loop
    // fading in. A peer's non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, OqaBase* newAnchor, Vector where, float newRadius, double rate,
                                 double fraction);

    // The radius at the current life: growing, full, shrinking.
    float strength() const;
    // The ring, or NULL.
    MeshSkin* ringSkin() const;

protected:
    // The kinds' constants; the sound and reference skin by name (a missing one is fatal).
    void setKind(const wchar_t* sound, float soundRate, const wchar_t* refQuad, float scrollSpeed, float thickness);

private:
    void layoutRing(double time, float s);
};
