#pragma once
// A boss's timed electric beam: a straight crackling arc of fixed length from
// a point, fading in, harmful while fully on, fading out, then gone. It
// belongs to an anchor whose death ends it early. Every peer runs the same
// life; the server tests the beam against the players' side each tick and
// removes it; clients show the arc and play its loop. Kinds set the class
// constants.
#include "engine/core/object/ObjectReference.h"
#include "game/effects/LoopingSound.h"
#include "game/projectiles/Bullet.h"

class ElectricityArcSkin;
class Packet;
class Skin;
class Sound;

class BulletElectricityArc : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // Class constants, set by each kind.
    Sound* classprop_pSound = nullptr;
    Skin* classprop_pRefQuad = nullptr;
    float classprop_soundRate = 1.0f;
    // Share of the thickness following a sine hump along the beam.
    float classprop_taper = 0.0f;
    // Texture widths per second.
    float classprop_scrollSpeed = 0.0f;
    // World units, for the picture and the hit test.
    float classprop_length = 0.0f;
    float classprop_thickness = 1.0f;
    // Full width of the harmful band.
    float classprop_hitWidth = 0.0f;
    float classprop_scale = 1.0f;

    LoopingSound beamSound;
    // Clears itself when the object dies; then the arc ends.
    ObjectRef<OqaBase> anchor{this};
    // 0 at birth, 1 at the end.
    float lifeProgress = 0.0f;
    // lifeProgress per second.
    double lifeRate = 0.0;
    // Share of the life fading in, and again fading out.
    double fadeFraction = 0.0;

    BulletElectricityArc();
    ~BulletElectricityArc() override = default;

    // The life on every peer; the server's hit test and removal; the
    // clients' picture and sound fade.
    void tick(double time, double delta) override;
    // GameObject's state, then lifeProgress, lifeRate and fadeFraction as
    // halves. A peer's non-finite number is malformed.
    void netSerializeState(Packet& packet) override;
    // The picture from the reference skin; none for a kind without one.
    void netPostReplicate() override;

    // Sender of local_construct on every peer; z does not travel (0 everywhere).
    void construct(OqaBase* newAnchor, const Vector& where, float z, float angle, double rate, double fraction);
    // No owner, the anchor, place and heading, scale, life; clients start the
    // loop fading in over the fade-in. A peer's non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, OqaBase* newAnchor, Vector where, float angle, double rate,
                                 double fraction);

    // Picture strength 0..1 at the current life.
    float envelope() const;
    // Fully on: neither fading in nor out.
    bool isHarmful() const;
    // The picture, or NULL.
    ElectricityArcSkin* arcSkin() const;

protected:
    // The kinds' constants; the sound and the reference skin by name (a missing one is fatal).
    void setKind(const wchar_t* sound, float soundRate, const wchar_t* refQuad, float taper, float scrollSpeed,
                 float length, float thickness, float hitWidth, float newScale);
    // Heading and z rotation, with the cached direction; transform update.
    void faceAngle(float angle);

private:
    void server_testHits();
};
