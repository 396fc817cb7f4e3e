#pragma once
// An armoured turret: a fixed base with a barrel that picks a player, turns
// towards the ship and fires bursts of eggs from its muzzle, with a flash and
// a recoil wobble. The damage shows as an overlay that grows over the base.
// States: 0 waiting for the first delay, 1 pick a target and turn, 2 fire,
// 3 between the shots of a burst.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Renderable.h"
#include "fx/InterpolatedValue.h"
#include "game/enemies/Enemy.h"

class ClippedQuad;
class Packet;
class PlayerInfo;
class Texture;

class Chaingun : public Enemy {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_INITIAL = 0, STATE_ACQUIRE = 1, STATE_FIRE = 2, STATE_BETWEEN_SHOTS = 3 };

    // Shortest turn: a shorter one gives the turret an endless speed and, with
    // single shots, an endless chain of state changes inside one call.
    static constexpr double MIN_ACQUIRE_DELAY = 0.001;
    // The muzzle in the chaingun's own units, and the flash's place.
    static constexpr float MUZZLE_X = 70.0f;
    static constexpr float FLASH_X = 50.0f;

    Texture* turretAnimation = nullptr;
    // Display-only parts drawn in the chaingun's frame; not replicated.
    Renderable turret;
    Renderable damageOverlay;
    Renderable muzzleFlash;
    // 1 right after a shot, back to 0 (clients).
    InterpolatedValue flashValue{2, true, false, 10.0f};
    InterpolatedValue recoilValue{2, true, false, 2.0f};
    // Position in the turret animation, 0 to 1.
    float animationPhase = 0.0f;
    ObjectRef<PlayerInfo> target{this};
    // The heading of the whole turret, radians; a turn takes acquireTargetDelay.
    InterpolatedValue turretAngle{6, true, true, 999.0f};
    double acquireTargetDelay = 0.0;
    double interBurstDelay = 0.0;
    // Shots per burst; Enemy's burstCount belongs to the autofire.
    int32_t shotsPerBurst = 0;
    int32_t shotCount = 0;
    int32_t maxHitPoints = 0;

    // The base "chaingunBase:0", the turret frames "chaingunAnim", the overlay
    // ":1" and the flash ":2"; points, cap per hit and drops.
    Chaingun();
    ~Chaingun() override;

    // Sends the set-up to every peer (delays and heading as the wire carries
    // them, so that every peer starts alike) and runs it here.
    void construct(int32_t newBurstCount, double initialDelay, double newAcquireTargetDelay,
                   double newInterBurstDelay, float initialHeading);
    // Hit points of the planet, one circle, the heading and the first state
    // after initialDelay. A peer's non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, int32_t newBurstCount, double initialDelay,
                                 double newAcquireTargetDelay, double newInterBurstDelay, float initialHeading);
    // Server: one egg from the muzzle along the heading, sent to every peer.
    void attackAtHeading(const Vector& muzzle, float newHeading);
    // Every peer: the egg; clients: "tubePop". A peer's non-finite number is malformed.
    void local_attackAtHeading(ReceivedPacket* from, Vector muzzle, float newHeading);

    // Aims, turns the whole turret; clients: overlay, animation, recoil, flash.
    void tick(double time, double delta) override;
    // On clients the overlay and the turret on the base where it stands.
    void updateLook() override;
    // The base, the overlay, the turret, and the flash while it shows.
    void render() override;
    void local_onStateChange(ReceivedPacket* from) override;
    // Clients: a clang from "impactIrons" at the hit.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Clients: flaming debris, sparks with the detail setting, the bang and a shake.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // The turret's speed: one turn in acquireTargetDelay.
    void netPostReplicate() override;
    // Enemy's state, the state machine, target, turret angle, the two delays
    // (halves), burst count, shot count and maximum hit points. A peer's
    // non-finite number is malformed.
    void netSerializeState(Packet& packet) override;

    // The turret's stretch for recoil strength v: 1 + 0.2 v sin(4 pi v).
    static float recoilStretch(float v);
    // The overlay's shown height for a picture of height h.
    static float overlayHeight(float h, int32_t hitPoints, int32_t maxHitPoints);
    // The animation frame of n at phase p.
    static int animationFrame(float phase, int n);

private:
    ClippedQuad* overlaySkin() const;
    // The overlay clipped to the damage and the turret's frame and recoil,
    // both on the base's transform.
    void placeParts();
};
