#pragma once
// Base of everything released into the play field to hit something: a game
// object that carries its damage and the rules of a hit. It does not move;
// each kind moves itself, looks for a hit on the server and reports it here.
// A reported hit runs local_onCollideAt on every peer: the circle's owner
// takes the damage, a bullet that dies on hit goes, and the hit counts for
// the player who fired it.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/framework/GameObject.h"

class CollisionCircle;
class OqaBase;
class PlayerInfo;
class Skin;

class Bullet : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // The path length a stopping kind's stopDistance holds until a stop.
    static constexpr float NO_STOP = 99999.0f;

    // How hard a damaged enemy pushes itself away from the hit point.
    float knockbackFactor = 1.0f;
    // The target limits the damage to its own maximum per hit.
    bool bCapDamage = false;
    // Tested against the target's immune, resistant and vulnerable masks.
    int32_t damageTypeMask = 0;
    int32_t damage = 1;
    // The server removes the bullet at its hit.
    bool bDiesOnHit = true;
    // Counts as a shot fired once it has an owner.
    bool bCountsInStats = true;

    Bullet() = default;
    ~Bullet() override = default;

    // Sets the owner (here only, inside a call that runs on every peer);
    // with an owner and bCountsInStats, one more shot fired.
    virtual void setPlayerOwner(PlayerInfo* owner);
    // The hit on every peer: damage to the circle's owner, removal on the
    // server when the bullet dies on hit, impact and tally for the owner.
    // Kinds that show an impact call this first.
    virtual void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position);

    // Senders, for the kinds' server-side hit tests: a hit without a point
    // (each peer uses its own copy of the bullet's position) and a hit at a
    // point (z 0 everywhere).
    void collide(CollisionCircle* circle);
    void collideAt(CollisionCircle* circle, const Vector& position);
    // Handler of collide: collideAt with this peer's position, here only.
    void local_collide(ReceivedPacket* from, CollisionCircle* circle);
    // Handler of the hit records: local_onCollideAt. A record naming no
    // circle is refused (malformed) from a peer and fatal in our own code.
    void receiveHit(ReceivedPacket* from, CollisionCircle* circle, Vector position);

protected:
    // A skin of the data set by name; a missing one is fatal. NULL without
    // a resource manager.
    static Skin* findSkin(const wchar_t* name);
    // An impact effect, made on this peer alone, appended to the front
    // effects layer (deleted when there is none).
    static void addEffect(OqaBase* effect);
    // Placed at the point and turned to fly along the angle (heading,
    // direction and rotation about z).
    void placeAlong(const Vector& where, float angle);
    // That far along the heading.
    void advance(float distance);

private:
    static bool acceptHitCircle(ReceivedPacket* from, const CollisionCircle* circle);

    // The owning player's record, or NULL.
    PlayerInfo* ownerInfo() const;
};
