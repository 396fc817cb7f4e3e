#pragma once
// The blast of a player's explosive: an invisible disc that grows from its
// centre to a radius and damages every enemy it reaches once, less toward the
// edge. Only the server decides who is hit (among the enemies on screen when
// it started); every peer applies the damage through the hit call.
#include <cstdint>

#include "engine/core/object/OqaBase.h"
#include "game/framework/GameObject.h"

class CollisionCircle;
class PlayerInfo;

class Shockwave : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // ShockwaveTarget children: the circles the server may still hit.
    OqaBase pTargets;
    // Damage-type mask of every hit.
    int32_t damageType = 0;
    // Radius at progress 1, world units.
    float radius = 0.0f;
    int32_t damageAtCentre = 0;
    int32_t damageAtEdge = 0;
    // Progress per second.
    double rate = 0.0;
    // 0..1.
    float progress = 0.0f;

    Shockwave();
    // The target entries go with it.
    ~Shockwave() override;

    // Server: grows, and hits each recorded circle the disc reaches; elsewhere nothing.
    void tick(double time, double delta) override;
    // GameObject's state, radius, the three ints, rate and progress; the
    // targets stay on the server.
    void netSerializeState(Packet& packet) override;

    // Server: the creation recipe, into the player-bullets layer. The wave at
    // the position (z arrives as 0 everywhere), owned by the player.
    static Shockwave* create(PlayerInfo* owner, int32_t damageAtCentre, int32_t damageAtEdge, int32_t damageType,
                             const Vector& position, float z, float radius, double rate);

    // The construct call, to every peer.
    void construct(PlayerInfo* owner, int32_t damageAtCentre, int32_t damageAtEdge, int32_t damageType,
                   const Vector& position, float z, float radius, double rate);
    virtual void local_construct(PlayerInfo* owner, float x, float y, float radius, int32_t damageAtCentre,
                                 int32_t damageAtEdge, int32_t damageType, double rate);
    // The hit call, to every peer.
    void hit(CollisionCircle* circle, int32_t damage, const Vector& hitPoint);
    void local_hit(ReceivedPacket* from, CollisionCircle* circle, int32_t damage, float x, float y);

    // Damage at a progress, truncated.
    int32_t damageAt(float atProgress) const;
    PlayerInfo* getOwningPlayer() const;

private:
    // Records the enemy circles on screen now.
    void server_collectTargets();
    // Grows and hits.
    void server_grow(double delta);
};
