#pragma once
// Base of the four satellite guns: a satellite that every ship's dock takes
// (category 1) and that fires while its player holds the alternate fire.
// Only the server runs the trigger (press, spin-up, start, shots at the
// kind's interval, release, stop); each step is a remote call, so every peer
// spawns the same projectiles and drives the same looks. The satellite
// vanishes with its last shot.
#include <cstdint>
#include <memory>

#include "engine/gfx/Renderable.h"
#include "game/attachments/Satellite.h"
#include "game/effects/LoopingSound.h"

class Packet;
class Texture;

class SatelliteWeapon : public Satellite {
    OQA_DECLARE_CLASS();

public:
    // The category of every ship's docks.
    static constexpr int32_t DOCK_CATEGORY = 1;

    // Seconds the trigger must be held before firing starts.
    double spinUpTime = 0.0;
    // Seconds between shots while firing goes on.
    double fireInterval = 1.0;
    // Seconds after the last shot before firing may start again.
    double minShotGap = 0.1;
    // Shots; the satellite vanishes when roundsFired reaches it.
    int32_t ammunition = 1;
    // Server trigger state: game time of the last shot, seconds since it
    // while firing, seconds the trigger has been held, firing on.
    double lastShotTime = 0.0;
    double shotTimer = 0.0;
    double holdTime = 0.0;
    bool bFiring = false;
    // Shots so far, on every peer; wraps.
    int32_t roundsFired = 0;

    // Body and indicator frames; none for the rocket or without resources.
    Texture* pBodyFrames = nullptr;
    Texture* pAmmoFrames = nullptr;
    // Empties shot by shot; follows the satellite.
    Renderable ammoIndicator;
    LoopingSound fireLoop;

    SatelliteWeapon();
    ~SatelliteWeapon() override;

    // The indicator frame of n frames after `rounds` of `ammunition` shots.
    static int32_t ammoFrame(int32_t rounds, int32_t ammunition, int32_t frames);
    // x + 1 without overflow: the counters wrap.
    static int32_t wrapIncrement(int32_t x) { return static_cast<int32_t>(static_cast<uint32_t>(x) + 1u); }

    // Senders (server): the shot at the satellite's position and heading,
    // and the trigger's steps.
    virtual void fire();
    virtual void pressTrigger();
    virtual void releaseTrigger();
    virtual void startFiring();
    virtual void stopFiring();
    // Handler of fire: a peer's non-finite position or angle is malformed.
    void receiveFire(ReceivedPacket* from, Vector at, float angle);
    // The bookkeeping of every shot: the count, the statistics and, on the
    // server, the vanish with the last one. Each kind calls it first.
    virtual void local_fire(const Vector& at, float z, float angle);
    virtual void local_onTriggerPressed() {}
    virtual void local_onTriggerReleased() {}
    virtual void local_startFiring() {}
    virtual void local_stopFiring() {}

    // Server: the trigger; then the satellite's own tick on every peer.
    void tick(double time, double delta) override;
    // Clients: the indicator on the satellite where it stands.
    void updateLook() override;
    // Satellite's state, then roundsFired.
    void netSerializeState(Packet& packet) override;

    // Docked, the owner's ship in play and its alternate fire held.
    bool isTriggerHeld() const;

protected:
    // The body and indicator textures, frame 0 of each shown.
    void setUpLooks(const wchar_t* bodyName, const wchar_t* ammoName);
    // Frame i of the body texture (clamped); nothing without it.
    void showBodyFrame(int32_t i);
    int32_t bodyFrameCount() const;
    // The indicator shows the frame for roundsFired.
    void updateAmmoIndicator();
    // Clients: the indicator takes the position and turn, the loop's pan follows.
    void followSatellite();
    // The player-bullet layer, NULL without a play field.
    static OqaBase* playerBulletLayer();
    // The layer of effects below the ships, NULL without a play field.
    static OqaBase* lowerEffectsLayer();
    // Clients: a one-shot sound at the point, pitch offset in [from, to].
    static void playAt(const wchar_t* name, const Vector& at, float from, float to);

private:
    void server_trigger(double time, double delta);
    // The indicator takes the position and turn.
    void placeAmmoIndicator();
};
