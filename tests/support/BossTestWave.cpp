/*
 * Static fields carry a test's choice into the waves that the table's factory makes. Use fills
 * them before it installs the table, the intro and the build read them, and the build records its
 * boss for the test to inspect. The fields are shared by the whole program, so two Use objects
 * must not overlap: the end of one clears the other's choice.
 */
#include "support/BossTestWave.h"

#include "engine/core/ErrorManager.h"
#include "engine/net/NetRole.h"
#include "game/bosses/BossCaveA.h"
#include "game/bosses/BossCoopA.h"
#include "game/bosses/BossIceA.h"
#include "game/bosses/BossJellyfishA.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

// In the test waves' ID range, which the wave registry's checks pass over.
OQA_IMPLEMENT_CLASS_ID(BossTestWave, 0x5eed3180, OQA_PARENT(Wave), OQA_LINK_FACTORY(BossTestWave))

RuntimeClass* BossTestWave::bossClass = nullptr;
BossTestWave::SendConstruct BossTestWave::sendConstruct = nullptr;
float BossTestWave::waveZoom = 2.0f;
OqaBase* BossTestWave::lastServerBoss = nullptr;
OqaBase* BossTestWave::lastClientBoss = nullptr;

// --- The jellyfish ---
void BossTestWave::sendJellyfishConstruct(OqaBase* boss) { static_cast<BossJellyfishA*>(boss)->construct(); }

void BossTestWave::local_showIntro() {
    bBossWave = true;
    Wave::local_showIntro();
    // Set after the base intro, so a zoom chosen there cannot win.
    zoom = waveZoom;
}

void BossTestWave::local_createWave(ReceivedPacket*) {
    GameController* GC = GameController::getCurrent();
    if (!GC || !bossClass) return;
    auto* boss = static_cast<OqaBase*>(bossClass->createObject());
    OqaBase* made = createInOrder(
        boss, GC->getLayer(LAYER_ENEMIES),
        [&] {
            if (sendConstruct) sendConstruct(boss);
        },
        [] {});
    // The role current during the call picks the pointer; with no role the boss counts as a
    // client's, and a later client overwrites an earlier one.
    NetRole* role = NetRole::getCurrent();
    (role && role->isServer() ? lastServerBoss : lastClientBoss) = made;
}

void BossTestWave::sendCoopConstruct(OqaBase* boss) {
    auto* coop = static_cast<BossCoopA*>(boss);
    coop->construct();
    // The navigator is read after the construct call; a boss without one gets no jump.
    if (Navigator* nav = coop->navigator.get()) NavigatorJumpToRPC::send(nav, Vector(0.0f, 0.0f, 0.0f), 0.0f, nullptr);
}

void BossTestWave::sendCaveConstruct(OqaBase* boss) { static_cast<BossCaveA*>(boss)->construct(); }

void BossTestWave::sendIceConstruct(OqaBase* boss) { static_cast<BossIceA*>(boss)->construct(); }

BossTestWave::Use::Use(RuntimeClass* boss, SendConstruct construct, float zoom) {
    bossClass = boss;
    sendConstruct = construct;
    waveZoom = zoom;
    lastServerBoss = lastClientBoss = nullptr;
    table = std::make_unique<StubWave::Table>(0, false, 0, classRecord.factory);
}

BossTestWave::Use::~Use() {
    // The table goes first, while the fields its waves read are still set.
    table.reset();
    bossClass = nullptr;
    sendConstruct = nullptr;
    waveZoom = 2.0f;
    lastServerBoss = lastClientBoss = nullptr;
}
