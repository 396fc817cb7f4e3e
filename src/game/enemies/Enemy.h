#pragma once
// Base of every opponent: hit points with the damage rule, a navigator that
// moves it, membership in a group, the autofire timer, the drops it carries,
// the key glow and the counts that let a wave end. The server decides deaths'
// consequences, autofire, key glows and vanishing; every peer runs the visible
// consequences through calls that run on the server and the clients.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/framework/EnemyLinks.h"
#include "game/framework/GameObject.h"
#include "game/navigation/NavigatorHost.h"
#include "game/vocabulary/DropKind.h"

class KeyGlow;
class Navigator;
class EnemyGroup;

class Enemy : public GameObject, public NavigatorHost {
    OQA_DECLARE_CLASS();

public:
    // Made by local_construct; deleted with the enemy.
    ObjectRef<Navigator> navigator{this};
    // The group the enemy belongs to; a peer naming anything else is refused.
    ObjectRef<EnemyGroup> group{this};
    // Counts in the game statistics, and its death as a player's kill.
    bool bCountedInStatistics = true;
    // May get a key glow; the glow's size, times the x scale.
    bool bMayCarryKey = false;
    float keyGlowSize = 0.0f;
    // Keeps the wave from ending / leaves once no blocker is left.
    bool bBlocksWaveEnd = true;
    bool bLeavesAtWaveEnd = false;
    // 0 or less is dead.
    int32_t hitPoints = 0;
    // Largest damage of one capped hit; 0 or less: no cap.
    int32_t maxDamagePerHit = -1;
    // Autofire: pauses between bursts (off while the minimum is 0 or less),
    // the first delay (0 or less: random), shots per burst and their spacing,
    // and the attack type of every shot.
    double minFireSeparation = 0.0;
    double maxFireSeparation = 0.0;
    double firstFireSeparation = 0.0;
    int32_t burstCount = 1;
    double burstSeparation = 0.0;
    int32_t autoAttackType = 0;
    // Per drop kind: the chance it drops and how many objects it makes.
    float carriedProbability[NUM_DROP_KINDS] = {};
    int32_t carriedCount[NUM_DROP_KINDS] = {};
    // Game time of the next shot; 0: not scheduled.
    double nextFireTime = 0.0;
    int32_t burstShotsFired = 0;
    // Holds the drops until the enemy dies; made by local_construct.
    ObjectRef<OqaBase> carried{this};
    ObjectRef<KeyGlow> keyGlow{this};

    // Placed at (0, -4096, 0); the skin "debugGroup:0" under debug bit 0x100.
    Enemy();
    // The key glow, the drop container and the navigator go too.
    ~Enemy() override;

    // NavigatorHost: the navigator, and the attack record sent.
    Navigator* getHostNavigator() const override;
    void sendHostAttack(const Vector& position, int32_t attackType) override;

    // Set-up on every peer: the navigator and the drop container, each
    // registered in this order, and the spawned count.
    virtual void local_construct(ReceivedPacket* from);
    // A hit that did damage / none.
    virtual void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition);
    virtual void local_onZeroDamageTaken(ReceivedPacket* from, GameObject* attacker, const Vector& hitPosition);
    // Death on every peer: the server's consequences, points and counts.
    virtual void local_onDeath(ReceivedPacket* from, GameObject* killer);
    // Leaves without dying.
    virtual void local_vanish() {}
    // One autofire shot; enemy kinds spawn their projectiles here.
    virtual void local_attack(ReceivedPacket* from, const Vector& position, int32_t attackType);
    // Server: hands the carried drops to the collectibles layer.
    virtual void server_releaseCarried();

    void tick(double time, double delta) override;
    void render() override;
    // GameObject's state, group, the two wave-end flags, carried, navigator,
    // hit points, key glow.
    void netSerializeState(Packet& packet) override;
    // The circles join the controller's enemy-circle list.
    void netPostReplicate() override;
    int takeDamage(ReceivedPacket* from, GameObject* attacker, int32_t amount, int32_t damageType, bool bCapped,
                   CollisionCircle* hitCircle, const Vector& hitPosition) override;

    // Sends the carried object, a Collectible, to every peer.
    void addCarried(OqaBase* object);

    void local_addCarried(ReceivedPacket* from, OqaBase* object);
    // A negative statistics amount counts the new hit points.
    void local_setHitPoints(int32_t newHitPoints, int32_t statisticsAmount);
    void local_setLeaveAtWaveEnd();
    // A glow of keyGlowSize times the x scale in the wave-helper layer.
    void local_createKeyGlow(ReceivedPacket* from);

    // Local setters, no remote call: only the server's copy uses them.
    void setAutofire(int32_t newBurstCount, int32_t attackType, double minSeparation, double maxSeparation,
                     double firstSeparation, double newBurstSeparation);
    // kind: a DropKind.
    void setCarried(int kind, int32_t count, float probability);

    // base + perPlanet times the controller's planet. Without a game:
    // from's packet is refused (base); this program's own (NULL), fatal.
    static int32_t scaleByPlanet(ReceivedPacket* from, int32_t base, int32_t perPlanet);
    // Whether there is a game to scale by: without one, from's packet is
    // refused (false); this program's own (NULL) goes on to scaleByPlanet's.
    static bool acceptInGame(ReceivedPacket* from);
    // A weapon type 0-12 among those the planet and the options allow; from
    // the network generator when asked, else the program-wide one.
    static int32_t randomGiftType(bool bUseNetRandom);
    // A satellite type 0-3, from the same generator choice.
    static int32_t randomSatelliteType(bool bUseNetRandom);

    // Server: rolls the drops into carried.
    void server_calcCarried();

private:
    // Server part of the tick: vanish, else autofire; then the key chance.
    void server_tick(double time);
    // One step of the autofire timer at game time t.
    void server_autofire(double time);
    // One object of a drop kind, made into carried when its condition holds.
    void server_makeCarried(int kind);
};
