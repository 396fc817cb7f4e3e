/*
 * Test enemies log the calls that reach their handlers twice over: in counters on the instance and
 * in one static list that outlives it. A test makes an enemy through makeEnemyOnServer and sends
 * hits through hit, whose remote call comes back as local_hit and goes on into takeDamage. The
 * damage and death handlers run the Enemy version before they log.
 */
#include "EnemyProbes.h"

#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/NetRole.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "support/GameRig.h"

OQA_IMPLEMENT_CLASS_ID(ProbeEnemy, 0x5eed2501, OQA_PARENT(Enemy), OQA_LINK_FACTORY(ProbeEnemy))
OQA_IMPLEMENT_CLASS_ID(StagedProbe, 0x5eed2502, OQA_PARENT(EnemyDamageStage), OQA_LINK_FACTORY(StagedProbe))
OQA_RPC(ProbeEnemyHitRPC, ProbeEnemy, local_hit, 0x5eed2510, RPC::RUNS_EVERYWHERE, GameObject*, int32_t, int32_t, bool);

std::vector<ProbeEnemy::Event> ProbeEnemy::events;

namespace {

// With no current role the answer is false, so such an event would count as a client's.
bool runsOnServer() {
    NetRole* role = NetRole::getCurrent();
    return role && role->isServer();
}

}  // namespace

// Scans the shared list, which nothing here empties; a test that counts should clear it first.
int ProbeEnemy::count(int32_t uid, bool bOnServer, char kind) {
    int n = 0;
    for (const Event& e : events)
        if (e.uid == uid && e.bOnServer == bOnServer && e.kind == kind) ++n;
    return n;
}

void ProbeEnemy::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                                     const Vector& hitPosition) {
    Enemy::local_onDamageTaken(from, attacker, bDead, hitPosition);
    ++damageCalls;
    if (bDead) ++deadFlagCalls;
    events.push_back({runsOnServer(), objectUID, 'd'});
    // A fatal hit logs both 'd' and 'k', so the 'd' count includes it.
    if (bDead) events.push_back({runsOnServer(), objectUID, 'k'});
}

void ProbeEnemy::local_onZeroDamageTaken(ReceivedPacket* from, GameObject* attacker, const Vector& hitPosition) {
    Enemy::local_onZeroDamageTaken(from, attacker, hitPosition);
    ++zeroDamageCalls;
    events.push_back({runsOnServer(), objectUID, 'z'});
}

void ProbeEnemy::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    ++deaths;
    events.push_back({runsOnServer(), objectUID, 'x'});
}

void ProbeEnemy::local_vanish() {
    ++vanishes;
    events.push_back({runsOnServer(), objectUID, 'v'});
}

void ProbeEnemy::local_attack(ReceivedPacket*, const Vector& where, int32_t) { attackPositions.push_back(where); }

void ProbeEnemy::hit(GameObject* attacker, int32_t amount, int32_t damageType, bool bCapped) {
    ProbeEnemyHitRPC(this, attacker, amount, damageType, bCapped).call();
}

void ProbeEnemy::local_hit(ReceivedPacket* from, GameObject* attacker, int32_t amount, int32_t damageType,
                           bool bCapped) {
    lastDamage = takeDamage(from, attacker, amount, damageType, bCapped, nullptr, position);
}

GameRig::Setup fullGame(int32_t gameType) {
    GameRig::Setup setup;
    setup.gameType = gameType;
    setup.bShellController = false;
    return setup;
}

template <class T>
T* makeEnemyOnServer(GameRig& rig, OqaBase* parent, int32_t hitPoints) {
    T* enemy = nullptr;
    rig.onServer([&] {
        // The construct call goes out before the hit points, since a StagedProbe's construct step
        // sets them to 100 and would undo an earlier value.
        enemy = createInOrder(new T(), parent, [](T* e) { EnemyConstructRPC::send(e); });
        EnemySetHitPointsRPC::send(enemy, hitPoints, -1);
    });
    return enemy;
}

// The template's body is in this source file, so another enemy class needs its own line here to
// link.
template ProbeEnemy* makeEnemyOnServer<ProbeEnemy>(GameRig&, OqaBase*, int32_t);
template StagedProbe* makeEnemyOnServer<StagedProbe>(GameRig&, OqaBase*, int32_t);
template Enemy* makeEnemyOnServer<Enemy>(GameRig&, OqaBase*, int32_t);
