#pragma once
// A player's spaceship in play. The owner's record turns the controls into
// a target; the ship copies, clamps and smooths it, faces the scroll
// direction, banks when it moves sideways, carries the primary weapon, the
// super weapon, the add-ons and six docking stations, dies on a hit or a
// crash and flies in again while its player has lives. The server decides;
// every peer runs the handlers and builds the same sub-objects in order.
#include <cstdint>
#include <string>

#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Renderable.h"
#include "fx/InterpolatedValue.h"
#include "fx/InterpolatedVector.h"
#include "game/framework/PlayerShip.h"
#include "game/player/SpaceshipModel.h"
#include "game/player/SpeechBubble.h"

class CollisionCircle;
class Packet;
class SatelliteDock;
class SuperWeapon;
class Weapon;

class PlayerObject : public PlayerShip {
    OQA_DECLARE_CLASS();

public:
    // Ship states.
    enum {
        STATE_SPAWN = 1,
        STATE_FLYIN = 2,
        STATE_PLAYING = 3,
        STATE_DEAD = 4,
        STATE_OUTOFLIVES = 5,
    };
    static constexpr int NUM_DOCKS = 6;
    // Heat values are stored in millionths.
    static constexpr int32_t HEAT_SCALE = 1000000;

    // Owned; none before the first install. References: a role that ends
    // deletes what it registered, and the ship sees them go.
    ObjectRef<Weapon> primaryWeapon{this};
    // Logical position, before the recoil offset; the drawn one (Renderable's
    // position) adds the recoil along the facing.
    Vector logicalPosition{0, 0, 0};
    // Firing heat left, 0..1 in millionths; refill per second.
    int32_t heatReserve = 1000000;
    int32_t heatRecovery = 350000;
    int32_t bOverheated = 0;
    SpaceshipModel model;
    // Owned: the super weapon, the add-on container, the dock container.
    ObjectRef<SuperWeapon> superWeapon{this};
    ObjectRef<OqaBase> addons{this};
    ObjectRef<OqaBase> docks{this};
    // The own ship's local target, drawn in friends games.
    Renderable networkPredictor;
    // Banking, -1..1.
    float roll = 0.0f;
    // Eases another player's ship between position updates.
    InterpolatedVector positionSmoother;
    // Display offset along the facing.
    InterpolatedValue recoil{3, true, false, 1.0f};
    SpeechBubble speechBubble{0, false};

    PlayerObject();
    // Requests deletion of the add-ons, docks, weapon and super weapon.
    ~PlayerObject() override;

    void tick(double time, double delta) override;
    void render() override;
    // GameObject's part, the state, the four object pointers, position,
    // heat reserve, recovery, overheat flag, the model.
    void netSerializeState(Packet& packet) override;
    void netPostReplicate() override;
    // The model's frames at the banking it has, placed on the ship.
    void updateLook() override;
    // Every hit in STATE_PLAYING kills the ship unless an add-on protects it.
    int takeDamage(ReceivedPacket* from, GameObject* attacker, int32_t amount, int32_t damageType, bool bCapped,
                   CollisionCircle* hitCircle, const Vector& hitPosition) override;
    // Handlers of the records in PlayerObjectRPCs.h.
    void local_onStateChange(ReceivedPacket* from) override;
    void local_onCrash(ReceivedPacket* from, CollisionCircle* ownCircle, CollisionCircle* otherCircle) override;

    // The ship's share of the saved game (kind 0 wave, 1 planet); the same
    // call writes and reads. A weapon type outside 0..12 marks the packet bad.
    void serializeSavegame(int kind, Packet& packet) override;
    virtual void local_say(int32_t textId, const std::wstring& text, double seconds);
    virtual void local_construct(PlayerInfo* owner);
    virtual void local_syncPosition(Vector p, bool bStationary);

    void local_setRecoil(float amount, float rate);
    void local_setShipPosition(Vector p);
    void local_setHeat(float value);
    void local_setOverheated(bool bFlag);
    void local_installWeapon(int32_t type, int32_t level);
    void local_giveInvulnerability(double seconds);

    // In STATE_PLAYING, and not overheated when asked.
    bool isReadyToFire(bool bCheckOverheat) const override;
    float getHeat() const override { return static_cast<float>(heatReserve) / HEAT_SCALE; }
    bool isOverheated() const { return bOverheated != 0; }
    // The first live circle that is primary; none otherwise.
    CollisionCircle* getPrimaryCircle();
    // An add-on that protects the ship is attached.
    bool isShielded() const;
    // Dock i (0..5) in dock order; none when missing.
    SatelliteDock* getDock(int i) const;

    // The look, for the model.
    void setColours(uint32_t hull, uint32_t cockpit, uint32_t fuselage, uint32_t pods, uint32_t wing, uint32_t specular,
                    uint32_t specular2, uint32_t exhaust, uint32_t exhaust2) override;
    void setPaintJobs(int32_t fuselage, int32_t pods, int32_t wing) override;

    // PlayerShip's reads and senders.
    const Vector& getLogicalPosition() const override { return logicalPosition; }
    Weapon* getPrimaryWeapon() const override;
    void readCarriedWeapon(int32_t* kind, int32_t* level) const override;
    void sendHeat(float value) override;
    void sendRecoil(float amount, float rate) override;
    void sendInstallWeapon(int32_t type, int32_t level) override;
    void sendSay(const std::wstring& text) override;

    // Every frame on every peer: the stations light up as a free satellite
    // comes near; the server docks it when it flies into the nearest one.
    void updateDocks();
    // Server: a crash call for each circle over a collision terrain.
    void checkTerrainCollisions();

private:
    // Facing by the scroll direction, drawn position with the recoil.
    void applyFacing();
    void tickServerHalf(double delta);
    void tickClientHalf(double time, double delta);
    // The model drawn with the ship's transform.
    void placeModel();
    void enterFlyIn();
    void enterDeath();
    void explode();
};
