#pragma once
// A ship's primary gun and the base of the weapon kinds: one type and one
// power level for its whole life. Registered with the role but in no layer:
// the ship ticks and draws it. On the server the tick times the bursts and
// takes their heat; a shot is the fire record, which runs the kind's
// local_fire on every peer with the ship's position and heading, so every
// peer makes the same bullets under the same UIDs. This plain weapon's shot
// makes nothing.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/framework/GameObject.h"
#include "game/vocabulary/WeaponType.h"

class Packet;
class PlayerInfo;
class PlayerShip;
class ReceivedPacket;

class Weapon : public GameObject {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t NO_TYPE = WEAPON_NONE;

    int32_t weaponType = NO_TYPE;
    // Seconds between two shots of a burst.
    double fireInterval = 1.0;
    // Least time from the previous shot to the first shot of a new burst.
    double firstShotDelay = 0.15;
    double lastShotTime = 0.0;
    double timeSinceShot = 0.0;
    // Heat-gauge units per shot; a burst's first shot takes half.
    float heatPerShot = 0.0f;
    // A burst runs (server only).
    bool bFiring = false;
    // 0 once the owner is set, then the installed level.
    int32_t powerLevel = -1;
    // Seconds towards the next statistics update, and its period.
    double statsTimer = 0.0;
    double statsPeriod = 1.0;

    Weapon() = default;
    ~Weapon() override = default;

    // Server: fire timing, heat and the statistics of a local game; then, on
    // every role, the children.
    void tick(double time, double delta) override;
    // GameObject's state, then powerLevel and heatPerShot.
    void netSerializeState(Packet& packet) override;

    // Server: one shot. Here the fire record with the ship's position and
    // heading, run on every peer.
    virtual void fire();
    // Server: a burst starts or ends. Nothing here.
    virtual void startFiring() {}
    virtual void stopFiring() {}

    // Sends the owner record and runs it here.
    void sendPlayerOwner(PlayerInfo* owner);
    // Sends the power-level record and runs it here.
    void setPowerLevel(int32_t level);

    // Handler of the owner record: the owner, then power level 0.
    virtual void setPlayerOwner(PlayerInfo* owner);
    // Handler of the fire records: a weapon without an owner drops the shot
    // (a peer may name any weapon; the line is paid from the packet's
    // budget), otherwise local_fire.
    void receiveFire(ReceivedPacket* from, Vector position, float angle);
    // One shot of the kind at the position (its z is the shot's z; it
    // arrives as 0 in a record) along the angle, on every peer. Nothing here.
    virtual void local_fire(const Vector& position, float angle);
    // Handler of the power-level record: the level; on the server of a local
    // game the profile's savedPowerLevel. A kind's override calls it first.
    virtual void local_setPowerLevel(int32_t level);

    // A weapon type names a kind.
    static bool isValidType(int64_t type) { return type >= 0 && type < NO_TYPE; }
    // A new weapon of the kind, unregistered, without owner and at level -1;
    // any other number is the program's own error (fatal). Callers check
    // what comes from a peer or a file with isValidType first.
    static Weapon* createByType(uint32_t type);

    // clamp(level / 10, 0, 1) in single precision: how far the kinds that
    // scale with the level have come.
    static float levelFraction(int32_t level);
    // The pitch offset of the kinds' shot sounds: pitch 0.75 at level 0 and
    // below, 1.0 at 5, 1.25 from 10.
    static float levelPitchOffset(int32_t level);
    // The fire position plus a point of the ship's frame (x along the
    // heading, y to its left) turned by the heading; z stays the position's.
    static Vector muzzlePoint(const Vector& position, float angle, float x, float y);
    // A shot counter one further, wrapping instead of overflowing.
    static int32_t nextCount(int32_t count);
    // The place of a counter in a cycle of that period, never negative
    // (a peer may send any count).
    static int32_t cyclePhase(int32_t count, int32_t period);
    // The row of the kinds' level tables: levels 0 to 9 their own, 10 to 19
    // row 10, 20 and up row 11 (below 0 counts as 0).
    static int levelRow(int32_t level);

protected:
    // fn on every child of the kind whose destroy-requested and inactive
    // flags are clear, first to last.
    template <class T, class Fn>
    void forEachLive(Fn fn) {
        for (BasicLink* link = firstChild; link; link = link->next) {
            auto* child = dynamic_cast<T*>(static_cast<OqaBase*>(link));
            if (child && isLive(child)) fn(child);
        }
    }
    // The owning player and its ship; NULL when there is none.
    PlayerInfo* ownerInfo() const;
    PlayerShip* ownerShip() const;
    // The player-bullet layer of the running game; NULL without one.
    static OqaBase* playerBulletLayer();
    // The owner's ship pushed back by the amount, easing back at the speed.
    void kickBack(float amount, float speed);
    // The named shot sound at the position, pitched by the level; looked up
    // on every peer (missing: fatal), heard on presenting peers only.
    static void playShotSound(const wchar_t* name, int32_t level, const Vector& position);
    // The named sound at the position with that pitch offset as both bounds
    // (missing: fatal); heard on presenting peers only.
    static void playSoundPitched(const wchar_t* name, float offset, const Vector& position);
    // A display-only effect appended to the flash layer, the layer above the
    // player bullets; deleted when there is none.
    static void addFlash(OqaBase* effect);

private:
    // The server's half of the tick.
    void server_timeShots(double time, double delta);
    // One shot at that heat cost.
    void server_shoot(PlayerShip* ship, double time, float cost);
    // One more second of play with this weapon in the profile's statistics.
    void server_countSeconds(double delta);
};
