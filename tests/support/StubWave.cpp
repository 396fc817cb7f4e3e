/*
 * Runs the test wave from the factory swap to the deadly hits. Table's constructor stores the
 * counts in StubWave's statics and redirects the campaign's wave classes; each wave made
 * afterwards reads those statics, so they must be set before it is built. Its blockers go into the
 * enemy layer at once, while deferred enemies wait in a helper whose tick hands them over.
 */
#include "support/StubWave.h"

#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/enemies/Enemy.h"
#include "engine/core/rpc/RPC.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/waves/CampaignTable.h"

OQA_IMPLEMENT_CLASS_ID(StubWave, 0x5eed3101, OQA_PARENT(Wave), OQA_LINK_FACTORY(StubWave))

int StubWave::blockers = 2;
int StubWave::deferred = 0;
bool StubWave::bBossAtTenth = false;
int StubWave::createdWaves = 0;

namespace {

// Local to each peer; on the server it defers its enemies once play has no blocker left.
class DeferringHelper : public OqaBase {
public:
    std::vector<Enemy*> waiting;
    void tick(double, double) override {
        GameController* GC = GameController::getCurrent();
        // All four conditions must hold in the same frame; until then the enemies stay in waiting
        // and the next tick tries again.
        if (waiting.empty() || !GC || GC->state != 7 || GC->getBlockingEnemies() != 0) return;
        serverOnly([&] {
            for (Enemy* enemy : waiting) GameControllerAddEnemyDeferredRPC::send(GC, enemy);
        });
        // Cleared on every peer, not just on the server, so the handover happens once.
        waiting.clear();
    }
};

}  // namespace

StubWave::StubWave() {
    const GameController* GC = GameController::getCurrent();
    // The position counts from 0, so 9 is the tenth wave.
    bBossWave = bBossAtTenth && GC && GC->getWaveInPlanet() == 9;
}

void StubWave::local_createWave(ReceivedPacket*) {
    // Counted before the controller check, so a wave created without a controller still counts.
    ++createdWaves;
    GameController* GC = GameController::getCurrent();
    if (!GC) return;
    for (int i = 0; i < blockers; i++) {
        auto* enemy = new Enemy();
        enemy->position = Vector(static_cast<float>(i * 40), 100.0f, 0.0f);
        createInOrder(enemy, GC->getLayer(LAYER_ENEMIES), [](Enemy* e) {
            EnemyConstructRPC::send(e);
            EnemySetHitPointsRPC::send(e, 10, -1);
        });
    }
    if (deferred <= 0) return;
    auto* helper = new DeferringHelper();
    for (int i = 0; i < deferred; i++) {
        auto* enemy = new Enemy();
        enemy->position = Vector(static_cast<float>(i * 40), 150.0f, 0.0f);
        helper->waiting.push_back(createInOrder(enemy, nullptr, [](Enemy* e) {
            EnemyConstructRPC::send(e);
            EnemySetHitPointsRPC::send(e, 10, -1);
        }));
    }
    GC->getLayer(LAYER_ENEMIES)->local_addChild(nullptr, helper);
}

void StubWave::killBlockers(GameController* controller) {
    // Gathered first and hit afterwards, so the walk over the links does not depend on what a
    // death does to the layer.
    std::vector<Enemy*> live;
    for (BasicLink* link = controller->getLayer(LAYER_ENEMIES)->firstChild; link; link = link->next) {
        auto* enemy = dynamic_cast<Enemy*>(static_cast<OqaBase*>(link));
        if (enemy && !enemy->bDestroyRequested && !enemy->bInactive) live.push_back(enemy);
    }
    for (Enemy* enemy : live) enemy->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
}

StubWave::Table::Table(int blockersPerWave, bool bBossWaves, int deferredPerWave, RuntimeClass::Factory factory) {
    StubWave::blockers = blockersPerWave;
    StubWave::deferred = deferredPerWave;
    StubWave::bBossAtTenth = bBossWaves;
    StubWave::createdWaves = 0;
    for (int32_t index = 0; index < CampaignTable::NUM_WAVES; index++) {
        RuntimeClass* cls = CampaignTable::classOf(*CampaignTable::cellAt(index));
        bool bSeen = false;
        // A class can fill several cells. Saving it a second time would record the swapped factory
        // as its own, and the destructor, restoring in order, would leave that one in place.
        for (const auto& entry : saved) bSeen = bSeen || entry.first == cls;
        if (bSeen) continue;
        saved.emplace_back(cls, cls->factory);
        cls->factory = factory ? factory : StubWave::classRecord.factory;
    }
}

StubWave::Table::~Table() {
    // createdWaves keeps its count after the table is gone; the next table sets it to 0.
    for (const auto& [cls, factory] : saved) cls->factory = factory;
    StubWave::blockers = 2;
    StubWave::deferred = 0;
    StubWave::bBossAtTenth = false;
}
