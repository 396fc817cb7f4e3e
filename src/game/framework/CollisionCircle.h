#pragma once
// A hit circle of a game object: a child of the owner's collision-circle
// container that follows the owner's transform. The hit tests read no flags;
// callers choose the circles by bEnabled, bOnScreen, bPassive, bPrimary and
// the owner's bIntangible.
#include <cstdint>
#include <functional>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "game/framework/CreateInOrder.h"

class GameObject;

class CollisionCircle : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    Vector worldPosition;
    float worldRadius = 0.0f;
    bool bEnabled = true;
    // The ship's circle that collects pick-ups.
    bool bPrimary = false;
    // Ignored by area damage, shock waves, fences and pick-ups.
    bool bPassive = false;
    // Multiplies the damage taken through this circle.
    float damageFactor = 1.0f;
    // Touches the visible play field.
    bool bOnScreen = false;
    // worldPosition at the end of the previous frame.
    Vector previousPosition;
    int32_t lastUpdateFrame = -1;
    // Auto-clearing: a peer may attach the circle to an object other than its
    // holder. Without an owner the circle keeps its last position.
    ObjectRef<GameObject> pOwner{this};
    // Centre and radius in the owner's local units.
    Vector offset;
    float radius = 0.0f;

    // The most samples a swept test takes.
    static constexpr int MAXSWEEPSAMPLES = 1024;

    // A circle made in the creation order, attached to the owner, configured
    // and added to the owner's collision-circle container. Inside a call
    // that runs on every peer it is made alike everywhere. Its registration
    // checks name the caller.
    static CollisionCircle* create(GameObject* owner, const Vector& offset, float radius,
                                   const std::function<void(CollisionCircle*)>& configure = {},
                                   const CreationSite& site = CreationSite());

    // Handlers of the records in CollisionCircleRPCs.h.
    virtual void local_attach(GameObject* owner, Vector offset, float radius);
    void local_setEnabled(bool bOn) { bEnabled = bOn; }
    void local_setPassive(bool bOn) { bPassive = bOn; }
    void local_setPrimary(bool bOn) { bPrimary = bOn; }
    void local_setDamageFactor(float factor) { damageFactor = factor; }
    void local_broadcastDamage(ReceivedPacket* from, GameObject* attacker, int32_t amount, int32_t typeMask,
                               bool bCapped, Vector position);

    // The owner's takeDamage with this circle, on this peer only; 0 without owner.
    int damageOwner(ReceivedPacket* from, GameObject* attacker, int32_t amount, int32_t typeMask, bool bCapped,
                    const Vector& position);

    // Keeps the previous frame's position (once per frame), then follows the
    // owner and sets bOnScreen against the controller's visible rectangle.
    // Code that writes the position or radius of a listed circle directly
    // calls CircleGrid::noteChange.
    void updateWorldPosition();

    bool overlaps(const CollisionCircle* other) const;
    bool overlapsPoint(const Vector& p, float extra) const;
    // From the previous to the current position, in samples from the current
    // one back; the previous position itself is never tested.
    bool sweepHitsCircle(const CollisionCircle* other) const;
    bool sweepHitsPoint(const Vector& p, float extra) const;
    // A beam from o at angle a (radians), length L, half width w. The
    // outputs are written only when asked for.
    bool hitsBeam(const Vector& o, float a, float L, float w, bool bSweep, float* outDistance = nullptr,
                  float* outAngle = nullptr) const;
    // A cone from apex o along angle a with full aperture b; no length limit.
    bool hitsCone(const Vector& o, float a, float b, bool bSweep) const;

    // The circle in "debugCircle:0", coloured by its flags, with its damage
    // factor when that is not 1.
    void renderDebug();

    // OqaBase's part, the owner, the three flags, offset, radius, damage
    // factor (raw) and the centre; a reader sets previousPosition to the centre.
    // A circle holds no children: a listed child is malformed.
    void netSerializeState(Packet& packet) override;
    // A circle holds no children: refused when a peer asks, fatal otherwise.
    // (Its container is outside the tree, where the cycle test cannot see.)
    void local_addChild(ReceivedPacket* from, OqaBase* object) override;

    // The number of swept samples for a move of squared length m2 and a
    // diameter d (d > 0), capped at MAXSWEEPSAMPLES.
    static int sweepSamples(float m2, float d);

private:
    bool sweepHits(const Vector& p, float reach) const;
    // updateWorldPosition's work; it tells the broad phases when the circle moved.
    void followOwner();
};
