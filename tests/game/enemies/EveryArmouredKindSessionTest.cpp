// One of each saucer kind, a wreck, an astronaut, a sphere ship, a safe and a
// chaingun built by a wave in one handler on every peer of the game-test
// session: the peers' UID maps agree after the build and through a minute of
// autofire; the kills leave their wrecks and pilots waiting for the next
// controller tick and the safe's satellite; a joiner afterwards holds the
// server's objects to half precision.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/attachments/Satellite.h"
#include "game/controller/GameController.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/Safebox.h"
#include "game/enemies/SphereShip5.h"
#include "game/enemies/UfoSaucerAlien.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerChickVariant.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/enemies/UfoSaucerWreck.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/BulletBolt.h"
#include "game/projectiles/BulletBolt1.h"
#include "game/projectiles/BulletBolt3.h"
#include "game/projectiles/BulletBolt5.h"
#include "game/projectiles/Egg5.h"
#include "game/waves/Wave.h"
#include "platform/WideText.h"
#include "support/StubWave.h"
#include "support/WaveHarness.h"

namespace {

// Builds, in one handler on every peer and in the same order, one of each
// kind across the upper field; the chaingun with the bursts of three eggs.
class EveryArmouredKindWave : public Wave {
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
        place(new UfoSaucerChick(), Vector(-320.0f, 180.0f));
        place(new UfoSaucerChickVariant(), Vector(-200.0f, 180.0f));
        place(new UfoSaucerRazizor(), Vector(-80.0f, 180.0f));
        place(new UfoSaucerAlien(), Vector(40.0f, 180.0f));
        place(new Astronaut(), Vector(-300.0f, 60.0f));
        place(new SphereShip5(), Vector(-100.0f, 60.0f));
        place(new Safebox(), Vector(100.0f, 60.0f));
        createInOrder<Chaingun>(
            new Chaingun(), layer, [](Chaingun* c) { c->construct(3, 4.0, 4.0, 0.25, HALF_PI); },
            [](Chaingun* c) { NavigatorJumpToRPC::send(c->navigator.get(), Vector(300.0f, 60.0f), 0.0f, nullptr); });
        // A wreck of its own, still at first: it falls off the field.
        createInOrder<UfoSaucerWreck>(new UfoSaucerWreck(), layer, [](UfoSaucerWreck* w) {
            w->construct(Vector(200.0f, 180.0f), 0.0f, 0.5f, Vector(0.0f, 0.0f), 0.0f);
        });
    }
};

OQA_IMPLEMENT_CLASS_ID(EveryArmouredKindWave, 0x5eed3162, OQA_PARENT(Wave), OQA_LINK_FACTORY(EveryArmouredKindWave))

template <class T>
std::vector<T*> everyKindOf(GameController* gc, PlayLayer layer) {
    std::vector<T*> found;
    for (BasicLink* link = gc->getLayer(static_cast<PlayLayer>(layer))->firstChild; link; link = link->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(link)); t && !t->bDestroyRequested) found.push_back(t);
    return found;
}

template <class T>
T* everyKindFirst(GameController* gc) {
    const std::vector<T*> found = everyKindOf<T>(gc, LAYER_ENEMIES);
    return found.empty() ? nullptr : found.front();
}

// Objects waiting in the controller's holder of deferred enemies, by class.
std::map<std::string, int> everyKindDeferred(GameController* gc) {
    std::map<std::string, int> counts;
    OqaBase* holder = gc->getDeferredEnemies();
    for (BasicLink* link = holder ? holder->firstChild : nullptr; link; link = link->next) {
        const auto* o = static_cast<OqaBase*>(link);
        if (dynamic_cast<const UfoSaucerWreck*>(o)) ++counts["wreck"];
        else if (dynamic_cast<const Razizor*>(o)) ++counts["chicken"];
        else if (dynamic_cast<const Chick*>(o)) ++counts["chick"];
        else ++counts["other"];
    }
    return counts;
}

// The distance between neighbouring half floats at a value's magnitude.
float everyKindHalfStep(float value) {
    int exponent = 0;
    std::frexp(value, &exponent);
    return std::ldexp(1.0f, exponent - 11);
}

}  // namespace

TEST(EveryArmouredKindSession, BuiltFiredKilledAndJoinedAlikeOnEveryPeer) {
    StubWave::Table table(0, false, 0, EveryArmouredKindWave::classRecord.factory);
    WaveHarness wave(0);
    ASSERT_TRUE(wave.build());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    // One of each, by class ID.
    for (const char* name : {"_52b86fcf", "_acf9b424", "_e293ad02", "_52967096", "_5427c4a9", "_a8918f41",
                             "_c35603b0", "_ded4ece8", "_04d1ee8d"}) {
        auto found = wave.countsAfterBuild.find(name);
        ASSERT_NE(found, wave.countsAfterBuild.end()) << name;
        EXPECT_EQ(found->second, 1) << name;
    }
    GameController* server = wave.serverController();
    GameController* client = wave.clientController();
    WaveHarness::shelterShips(server);
    EXPECT_TRUE(wave.inLockStep());
    const int32_t builtWreckUID = everyKindFirst<UfoSaucerWreck>(server)->objectUID;

    // A minute of autofire. The trees are compared whenever the server's
    // changed (a shot made or gone); a client ticks a shot in the frame it
    // receives the call, so flights may differ by a frame, headings not.
    int treeChecks = 0;
    std::map<std::string, int> mostSeen;
    const double autofireEnd = wave.time + 60.0;
    for (int frame = 0; wave.time < autofireEnd; ++frame) {
        const uint64_t before = GameRig::treeFingerprint(*wave.server);
        wave.step();
        if (GameRig::treeFingerprint(*wave.server) == before) continue;
        ++treeChecks;
        ASSERT_TRUE(wave.inLockStep(false)) << "frame " << frame;
        for (BasicLink* link = server->getLayer(LAYER_ENEMY_BULLETS)->firstChild; link; link = link->next) {
            auto* shot = dynamic_cast<GameObject*>(static_cast<OqaBase*>(link));
            if (!shot) continue;
            auto* twin = GameRig::twin<GameObject>(wave.client, shot->objectUID);
            ASSERT_NE(twin, nullptr) << "frame " << frame;
            if (auto* bolt = dynamic_cast<BulletBolt*>(shot)) {
                EXPECT_EQ(static_cast<BulletBolt*>(twin)->heading, bolt->heading) << "frame " << frame;
            }
            if (auto* egg = dynamic_cast<Egg5*>(shot)) {
                EXPECT_EQ(static_cast<Egg5*>(twin)->heading, egg->heading) << "frame " << frame;
            }
        }
        auto note = [&](const char* kind, int n) { mostSeen[kind] = std::max(mostSeen[kind], n); };
        note("bolt1", static_cast<int>(everyKindOf<BulletBolt1>(server, LAYER_ENEMY_BULLETS).size()));
        note("bolt3", static_cast<int>(everyKindOf<BulletBolt3>(server, LAYER_ENEMY_BULLETS).size()));
        note("bolt5", static_cast<int>(everyKindOf<BulletBolt5>(server, LAYER_ENEMY_BULLETS).size()));
        note("egg", static_cast<int>(everyKindOf<Egg5>(server, LAYER_ENEMY_BULLETS).size()));
    }
    EXPECT_GT(treeChecks, 0);
    // The chick saucer's pairs, the astronaut's bursts, the sphere ship's
    // triples, the chicken saucer's and the chaingun's eggs.
    EXPECT_GE(mostSeen["bolt1"], 2);
    EXPECT_GE(mostSeen["bolt3"], 1);
    EXPECT_GE(mostSeen["bolt5"], 3);
    EXPECT_GE(mostSeen["egg"], 3);
    // The still wreck fell off the field and left every peer, scoring nothing.
    EXPECT_EQ(wave.server->lookupObject(builtWreckUID), nullptr);
    EXPECT_EQ(wave.client->lookupObject(builtWreckUID), nullptr);
    EXPECT_EQ(wave.serverScore(), 0);

    // The kills, in one frame: the three saucers' wrecks and pilots wait
    // outside the layers until the controller's next tick.
    std::vector<Enemy*> victims;
    for (Enemy* e : std::vector<Enemy*>{everyKindFirst<UfoSaucerChick>(server), everyKindFirst<UfoSaucerChickVariant>(server),
                                        everyKindFirst<UfoSaucerRazizor>(server), everyKindFirst<Astronaut>(server),
                                        everyKindFirst<SphereShip5>(server), everyKindFirst<Safebox>(server),
                                        everyKindFirst<Chaingun>(server)}) {
        ASSERT_NE(e, nullptr);
        victims.push_back(e);
    }
    // Both chick saucers are UfoSaucerChick: the first found is one of them.
    victims[0] = nullptr;
    for (UfoSaucerChick* e : everyKindOf<UfoSaucerChick>(server, LAYER_ENEMIES))
        if (!dynamic_cast<UfoSaucerChickVariant*>(e)) victims[0] = e;
    ASSERT_NE(victims[0], nullptr);
    std::vector<int32_t> victimUIDs;
    for (Enemy* e : victims) victimUIDs.push_back(e->objectUID);
    wave.onServer([&] {
        for (Enemy* e : victims) e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, e->position);
    });
    EXPECT_EQ(everyKindDeferred(server), (std::map<std::string, int>{{"chick", 2}, {"chicken", 1}, {"wreck", 3}}));
    EXPECT_TRUE(everyKindOf<UfoSaucerWreck>(server, LAYER_ENEMIES).empty());
    EXPECT_TRUE(everyKindOf<Chick>(server, LAYER_ENEMIES).empty());
    wave.step();
    EXPECT_TRUE(everyKindDeferred(server).empty());
    for (GameController* gc : {server, client}) {
        EXPECT_EQ(everyKindOf<UfoSaucerWreck>(gc, LAYER_ENEMIES).size(), 3u);
        EXPECT_EQ(everyKindOf<Chick>(gc, LAYER_ENEMIES).size(), 2u);
        EXPECT_EQ(everyKindOf<Razizor>(gc, LAYER_ENEMIES).size(), 1u);
    }
    wave.step(2);
    for (int32_t uid : victimUIDs) {
        EXPECT_EQ(wave.server->lookupObject(uid), nullptr) << uid;
        EXPECT_EQ(wave.client->lookupObject(uid), nullptr) << uid;
    }
    // The astronaut's five foods among the drops, the same on both peers.
    const size_t drops = everyKindOf<GameObject>(server, LAYER_COLLECTIBLES).size();
    EXPECT_GE(drops, 5u);
    EXPECT_EQ(everyKindOf<GameObject>(client, LAYER_COLLECTIBLES).size(), drops);
    // The one player's satellite from the safe, on both peers.
    EXPECT_EQ(everyKindOf<Satellite>(server, LAYER_SATELLITES).size(), 1u);
    EXPECT_EQ(everyKindOf<Satellite>(client, LAYER_SATELLITES).size(), 1u);
    EXPECT_TRUE(wave.inLockStep(false));

    // A joiner: the same tree, and every enemy where the server has it, to
    // the step of a half float there (a chicken's path, not its bob: each
    // peer flaps in its own phase once it joined).
    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    auto placeOf = [](Enemy* e) { return e->navigator.get() ? e->navigator->position : e->position; };
    int compared = 0;
    for (BasicLink* link = server->getLayer(LAYER_ENEMIES)->firstChild; link; link = link->next) {
        auto* e = dynamic_cast<Enemy*>(static_cast<OqaBase*>(link));
        if (!e) continue;
        auto* joined = GameRig::twin<Enemy>(late, e->objectUID);
        ASSERT_NE(joined, nullptr) << e->objectUID;
        const Vector want = placeOf(e), got = placeOf(joined);
        EXPECT_NEAR(got.x, want.x, everyKindHalfStep(want.x)) << wideToUtf8(e->getRuntimeClass()->name);
        EXPECT_NEAR(got.y, want.y, everyKindHalfStep(want.y)) << wideToUtf8(e->getRuntimeClass()->name);
        ++compared;
    }
    // Three wrecks, two chicks, a chicken and the alien's saucer, never shot.
    EXPECT_EQ(compared, 7);
}
