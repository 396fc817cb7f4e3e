#pragma once
// Enemies for tests that note what reaches their handlers, and the helpers
// that make them in the creation order on a GameRig's server.
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyDamageStage.h"
#include "support/GameRig.h"

// Counts damage, death, vanish and attack calls; local_hit is a call that
// runs on every peer and hits the enemy there.
class ProbeEnemy : public Enemy {
    OQA_DECLARE_CLASS();

public:
    // Every handler run, on whichever peer, kept past the enemy's deletion:
    // 'd' damage, 'k' damage with the dead flag, 'z' no damage, 'x' death,
    // 'v' vanish.
    struct Event {
        bool bOnServer;
        int32_t uid;
        char kind;
    };
    static std::vector<Event> events;
    // Events of that kind for the UID on the server or on the clients.
    static int count(int32_t uid, bool bOnServer, char kind);

    int damageCalls = 0;
    int deadFlagCalls = 0;
    int zeroDamageCalls = 0;
    int deaths = 0;
    int vanishes = 0;
    std::vector<Vector> attackPositions;
    // The damage the last local_hit reported.
    int lastDamage = -1;

    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    void local_onZeroDamageTaken(ReceivedPacket* from, GameObject* attacker, const Vector& hitPosition) override;
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    void local_vanish() override;
    void local_attack(ReceivedPacket* from, const Vector& where, int32_t attackType) override;

    // A capped or uncapped hit of the type, on every peer.
    void hit(GameObject* attacker, int32_t amount, int32_t damageType, bool bCapped);
    void local_hit(ReceivedPacket* from, GameObject* attacker, int32_t amount, int32_t damageType, bool bCapped);
};

// Four stages of 100 hit points; counts stage changes and shows.
class StagedProbe : public EnemyDamageStage {
    OQA_DECLARE_CLASS();

public:
    int changes = 0;
    int shows = 0;

    StagedProbe() {
        classprop_numDamageStages = 4;
        maxHitPoints = 100;
    }
    // As enemy classes do: full hit points in the construct step, so the
    // first stage shown is 0.
    void local_construct(ReceivedPacket* from) override {
        EnemyDamageStage::local_construct(from);
        hitPoints = maxHitPoints;
    }
    void onDamageStageChanged() override { ++changes; }
    void showDamageStage() override { ++shows; }
};

// A rig whose root built the whole controller, layers included (no shell).
GameRig::Setup fullGame(int32_t gameType = 0);

// Made on the rig's server in the creation order under the parent, with its
// hit points set; the caller steps the rig.
template <class T>
T* makeEnemyOnServer(GameRig& rig, OqaBase* parent, int32_t hitPoints);
