#pragma once
// A boss's timed tapered beam: a ray from a point whose cone opens to a given
// aperture, holds and closes, harmful to the players' side only while fully
// open and with no length limit; shown as a strip as long as the play
// field's diagonal that widens with the aperture. It belongs to an anchor
// whose death ends it. Every peer runs the same life; the server tests and
// removes it; clients show the strip and play its loop. Kinds set the class
// constants.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/effects/LoopingSound.h"
#include "game/projectiles/Bullet.h"

class Packet;
class Quad;
class Skin;
class Sound;

class BulletTaper : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // Class constants, set by each kind.
    Sound* classprop_pSound = nullptr;
    Skin* classprop_pRefQuad = nullptr;
    // Picture width at the start, world units.
    float classprop_startWidth = 0.0f;
    // Texture offset units per second along the strip (wrapping at 256).
    float classprop_scrollSpeed = 0.0f;
    // Off: a strip of columns; on: a mesh of cells.
    bool classprop_bTaperMesh = false;
    // The mesh's mode: non-zero keeps the texture's proportions.
    uint8_t classprop_meshMode = 0;
    float classprop_soundRate = 1.0f;
    // The renderable's scale; the picture's lengths are divided by it.
    float classprop_scale = 1.0f;

    LoopingSound beamSound;
    // The play field's diagonal, set after replication.
    float beamLength = 0.0f;
    // Clears itself when the object dies; then the beam ends.
    ObjectRef<OqaBase> anchor{this};
    // Full cone aperture at full strength, radians.
    float aperture = 0.0f;
    float lifeProgress = 0.0f;
    double lifeRate = 0.0;
    double fadeFraction = 0.0;

    BulletTaper();
    ~BulletTaper() override = default;

    // The life on every peer; the server's hit test and removal; the
    // clients' strip and loop fade.
    void tick(double time, double delta) override;
    // GameObject's state, aperture, lifeProgress, lifeRate and fadeFraction
    // as halves. A peer's non-finite number is malformed.
    void netSerializeState(Packet& packet) override;
    // The length from the play field, and the strip from the reference skin
    // (none for a kind without one).
    void netPostReplicate() override;

    // Sender of local_construct on every peer; z does not travel (0 everywhere).
    void construct(OqaBase* newAnchor, const Vector& where, float z, float angle, float newAperture, double rate,
                   double fraction);
    // No owner, the anchor, place, heading, scale, aperture and life; clients
    // start the loop fading in. A peer's non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, OqaBase* newAnchor, Vector where, float angle, float newAperture,
                                 double rate, double fraction);

    // The aperture at the current life: opening, full, closing.
    float strength() const;
    // Fully open: neither opening nor closing.
    bool isHarmful() const;
    // The picture (a strip or a mesh), or NULL.
    Quad* beamSkin() const;

protected:
    // The kinds' constants; the sound and reference skin by name (a missing one is fatal).
    void setKind(const wchar_t* sound, float soundRate, const wchar_t* refQuad, float scrollSpeed, float startWidth,
                 float newScale);
    // Heading and z rotation, with the cached direction; transform update.
    void faceAngle(float angle);

private:
    // Length and both widths onto the strip or mesh.
    void shapeSkin(float startWidth, float endWidth);
};
