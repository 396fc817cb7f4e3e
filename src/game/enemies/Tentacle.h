#pragma once
// A tentacle of a cave level: when the camera rail passes its appear mark
// it shoots out along its editor tentacle's path, recoils a little when
// hurt and slides back out, and goes once it has scrolled out of view or
// the rail passes its disappear mark. It hurts only by touch, through a
// chain of circles along its body. States 1 waiting, 2 emerging, 3 out,
// 4 recoil, 5 pause, 6 sliding back out.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "fx/InterpolatedValue.h"
#include "game/enemies/Enemy.h"
#include "game/paths/BezierPath.h"

class TentaclePlacement;
class MeshSkin;
class Packet;

class Tentacle : public Enemy {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_WAITING = 1, STATE_EMERGING = 2, STATE_OUT = 3, STATE_RECOIL = 4, STATE_PAUSE = 5, STATE_RECOVER = 6 };
    static constexpr int32_t HIT_POINTS = 50000;
    // Lost since the last recoil beyond this, a recoil is ten times as long.
    static constexpr int32_t HEAVY_PAIN = 4000;
    // Death smoke along the body, this far apart from the tip.
    static constexpr float DEATH_SPACING = 75.0f;

    // In the controller's loaded level; clears when the level goes.
    ObjectRef<Renderable> pEditorObject{this};
    // The editor path in its own coordinates; its length is L.
    BezierPath path;
    // The recoil's ease, a sixth of a second; its range is a recovery's too.
    InterpolatedValue extensionValue{3, true, false, 6.0f};
    // How far along the path the tip is.
    float extension = 0.0f;
    int32_t hitPointsAtLastPain = 0;

    // 50000 points; owns its lattice skin.
    Tentacle();
    ~Tentacle() override;

    using Enemy::local_construct;
    // The editor tentacle of that UID in the level's misc list (none: fatal
    // in the program's own spawn, malformed from a host), its path, 50000
    // hit points, the circles along the body, state 1.
    virtual void local_construct(ReceivedPacket* from, int32_t uid);
    // Both ends of the recoil range: `start` at once, then eased to `to`. A
    // host's non-finite value is malformed.
    void local_setExtension(ReceivedPacket* from, float start, float to);

    // The state's motion, the body laid along the path, the server's
    // removal, then the enemy's tick.
    void tick(double time, double delta) override;
    void local_onStateChange(ReceivedPacket* from) override;
    // A hit that does not kill starts a recoil in states 2, 3, 5 and 6.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Points; clients: smoke and bubbles along the body, roar and shake.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Enemy's, the state machine, the editor UID, the path, the recoil
    // value and the extension. A host's UID that the level does not hold,
    // a path past its cap or a non-finite value is malformed.
    void netSerializeState(Packet& packet) override;
    // The lattice skin, laid along the path up to the tip.
    void netPostReplicate() override;

    // The path's point at a distance, extended past both ends (the origin
    // for a path without a segment).
    Vector pathPoint(float distance) const;
    // Where the server sends the tip on a recoil from `from`.
    float recoilTarget(float from) const;
    // Circle offsets and radii along a picture of width W over a path of
    // length L (picture x from -W/2 at the rear to +W/2 at the tip).
    static void bodyCircles(float width, float length, float scaling, float* xs, float* radii, int32_t* count,
                            int32_t capacity);
    static Renderable* findEditorTentacle(int32_t uid);

private:
    // What the editor tentacle tells, or NULL once it has gone.
    const TentaclePlacement* placement() const;
    MeshSkin* lattice() const;
    // The lattice between extension - L and extension, strips rebuilt.
    void layBody();
};
