// An astronaut, a sphere ship and a safe built by a wave on every peer in the
// game-test session: the peers' UID maps and trees agree after the build,
// through twenty seconds of autofire, after the kills and their satellites,
// and for a joiner mid-wave.
#include <gtest/gtest.h>

#include "game/controller/GameController.h"
#include "game/attachments/Satellite.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Safebox.h"
#include "game/enemies/SphereShip5.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/BulletBolt.h"
#include "game/projectiles/BulletBolt3.h"
#include "game/projectiles/BulletBolt5.h"
#include "game/waves/Wave.h"
#include "support/StubWave.h"
#include "support/WaveHarness.h"

namespace {

// Builds, on every peer in the same order: an astronaut, a sphere ship and a safe.
class ArmouredMixWave : public Wave {
    OQA_DECLARE_CLASS();

public:
    void local_createWave(ReceivedPacket*) override {
        GameController* GC = GameController::getCurrent();
        if (!GC) return;
        OqaBase* layer = GC->getLayer(LAYER_ENEMIES);
        auto place = [&](auto* made, const Vector& at) {
            using T = std::remove_pointer_t<decltype(made)>;
            createInOrder<T>(
                made, layer, [](T* e) { e->construct(); },
                [&](T* e) { NavigatorJumpToRPC::send(e->navigator.get(), at, 0.0f, nullptr); });
        };
        place(new Astronaut(), Vector(-200.0f, 120.0f));
        place(new SphereShip5(), Vector(0.0f, 120.0f));
        place(new Safebox(), Vector(200.0f, 120.0f));
    }
};

OQA_IMPLEMENT_CLASS_ID(ArmouredMixWave, 0x5eed3161, OQA_PARENT(Wave), OQA_LINK_FACTORY(ArmouredMixWave))

template <class T>
T* firstArmoured(GameController* gc) {
    for (BasicLink* link = gc->getLayer(LAYER_ENEMIES)->firstChild; link; link = link->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(link)); t && !t->bDestroyRequested) return t;
    return nullptr;
}

template <class T>
int countArmoured(GameController* gc, PlayLayer layer) {
    int n = 0;
    for (BasicLink* link = gc->getLayer(static_cast<PlayLayer>(layer))->firstChild; link; link = link->next)
        if (dynamic_cast<T*>(static_cast<OqaBase*>(link))) ++n;
    return n;
}

}  // namespace

TEST(ArmouredSession, BuiltFiredAndKilledAlikeOnEveryPeer) {
    StubWave::Table table(0, false, 0, ArmouredMixWave::classRecord.factory);
    WaveHarness wave(0);
    ASSERT_TRUE(wave.build());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    for (const char* name : {"_a8918f41", "_c35603b0", "_ded4ece8"}) {
        auto found = wave.countsAfterBuild.find(name);
        ASSERT_NE(found, wave.countsAfterBuild.end()) << name;
        EXPECT_EQ(found->second, 1) << name;
    }
    GameController* server = wave.serverController();
    GameController* client = wave.clientController();
    WaveHarness::shelterShips(server);
    EXPECT_TRUE(wave.inLockStep());

    // Twenty seconds of autofire: bursts of green bolts and triples of blue
    // ones, each made on both peers under the same UIDs.
    int greenSeen = 0, blueSeen = 0;
    for (int second = 0; second < 20; ++second) {
        wave.step(50);
        // A client ticks a bolt in the frame it receives the call: flights
        // may differ by a frame, the objects and their headings may not.
        ASSERT_TRUE(wave.inLockStep(false)) << second;
        for (BasicLink* link = server->getLayer(LAYER_ENEMY_BULLETS)->firstChild; link; link = link->next) {
            auto* bolt = dynamic_cast<BulletBolt*>(static_cast<OqaBase*>(link));
            if (!bolt) continue;
            BulletBolt* twin = wave.twinOnClient(bolt);
            ASSERT_NE(twin, nullptr);
            EXPECT_EQ(twin->heading, bolt->heading);
        }
        EXPECT_EQ(countArmoured<BulletBolt3>(client, LAYER_ENEMY_BULLETS),
                  countArmoured<BulletBolt3>(server, LAYER_ENEMY_BULLETS));
        EXPECT_EQ(countArmoured<BulletBolt5>(client, LAYER_ENEMY_BULLETS),
                  countArmoured<BulletBolt5>(server, LAYER_ENEMY_BULLETS));
        greenSeen = std::max(greenSeen, countArmoured<BulletBolt3>(server, LAYER_ENEMY_BULLETS));
        blueSeen = std::max(blueSeen, countArmoured<BulletBolt5>(server, LAYER_ENEMY_BULLETS));
    }
    EXPECT_GE(greenSeen, 1);
    EXPECT_GE(blueSeen, 3);
    EXPECT_EQ(blueSeen % 3, 0);

    // The kills: the safe's satellite for the one player reaches the client.
    auto* astronaut = firstArmoured<Astronaut>(server);
    auto* ship = firstArmoured<SphereShip5>(server);
    auto* safe = firstArmoured<Safebox>(server);
    ASSERT_NE(astronaut, nullptr);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(safe, nullptr);
    wave.onServer([&] {
        for (Enemy* e : {static_cast<Enemy*>(astronaut), static_cast<Enemy*>(ship), static_cast<Enemy*>(safe)})
            e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, e->position);
    });
    wave.step(3);
    EXPECT_TRUE(wave.inLockStep(false));
    EXPECT_EQ(countArmoured<Satellite>(server, LAYER_SATELLITES), 1);
    EXPECT_EQ(countArmoured<Satellite>(client, LAYER_SATELLITES), 1);
    EXPECT_EQ(firstArmoured<Astronaut>(client), nullptr);
    EXPECT_EQ(firstArmoured<Safebox>(client), nullptr);

    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(ArmouredSession, AJoinerGetsStagesAndSpinMidWave) {
    StubWave::Table table(0, false, 0, ArmouredMixWave::classRecord.factory);
    WaveHarness wave(0);
    ASSERT_TRUE(wave.build());
    GameController* server = wave.serverController();
    WaveHarness::shelterShips(server);
    auto* astronaut = firstArmoured<Astronaut>(server);
    auto* safe = firstArmoured<Safebox>(server);
    ASSERT_NE(astronaut, nullptr);
    ASSERT_NE(safe, nullptr);
    wave.onServer([&] {
        astronaut->takeDamage(nullptr, nullptr, 900, 0, false, nullptr, astronaut->position);
        safe->takeDamage(nullptr, nullptr, 2600, 0, false, nullptr, safe->position);
    });
    wave.step(3);
    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    auto* joinedAstronaut = GameRig::twin<Astronaut>(late, astronaut->objectUID);
    auto* joinedSafe = GameRig::twin<Safebox>(late, safe->objectUID);
    ASSERT_NE(joinedAstronaut, nullptr);
    ASSERT_NE(joinedSafe, nullptr);
    EXPECT_EQ(joinedAstronaut->damageStage, 2);
    EXPECT_EQ(joinedAstronaut->pieceA.pSkin, astronaut->pieceA.pSkin);
    EXPECT_EQ(joinedSafe->damageStage, safe->damageStage);
    EXPECT_EQ(joinedSafe->pSkin, safe->pSkin);
    EXPECT_NEAR(joinedSafe->spin, safe->spin, 1e-3f);
}
