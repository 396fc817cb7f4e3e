// The crab boss in the boss test wave at zoom 1.25 on a server and a
// client: its classes and records, the arms, the drop and the loop, the
// 26 s cycle of field and barrage, the stages with their drops and broken
// plates, the ricochets and damage masks, detail 0, the death, a hostile
// host, and the campaign's wave 100.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "game/bosses/BossCrab5RPCs.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleCoin.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/effects/VentEmitter.h"
#include "game/enemies/ChickMinion.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/CrabTentacle5LaunchA.h"
#include "game/enemies/CrabTentacle5LaunchB.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/Navigator.h"
#include "game/projectiles/BulletEnergyBall.h"
#include "game/projectiles/BulletForceFieldGold.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/DropKind.h"
#include "game/waves/Wave.h"
#include "game/program/GameGlobal.h"
#include "engine/gfx/Context.h"
#include "fx/ContextBlender.h"
#include "fx/ShakeCamera.h"
#include "support/ClassRecordRows.h"
#include "support/FigureBossFight.h"

namespace {

using CrabFight = FigureBossFight<BossCrab5A>;

void crabConstruct(OqaBase* boss) { static_cast<BossCrab5A*>(boss)->construct(); }

template <class T>
int crabMade(NetRole* role, int32_t mark) {
    int n = 0;
    for (int32_t uid = mark + 1; uid < role->nextObjectUID; ++uid)
        if (auto* t = dynamic_cast<T*>(role->lookupObject(uid)); t && !t->bDestroyRequested) ++n;
    return n;
}

// The hit as the enemy framework takes it (divisors 1 in the rig); what it did.
int crabHit(CrabFight& f, int32_t damage, int32_t type = 0) {
    int done = 0;
    f.wave.onServer(
        [&] { done = f.server->takeDamage(nullptr, nullptr, damage, type, false, nullptr, f.server->position); });
    return done;
}

// The client's play-field camera.
ShakeCamera* crabCamera(CrabFight& f) {
    Context* context = f.wave.clientController()->getPlayfieldBlender();
    return context ? dynamic_cast<ShakeCamera*>(context->pCamera) : nullptr;
}

}  // namespace

TEST(BossCrab, ClassesRecordsAndSettings) {
    expectClassRecords({
        {&BossCrab5::classRecord, L"_1e479144", &EnemyGroupDamageStage::classRecord},
        {&BossCrab5A::classRecord, L"_e739ba05", &BossCrab5::classRecord},
    });
    Oqa engine{Oqa::BareTag{}};
    expectServerCallRecords({
        {&BossCrab5ConstructRPC::classRecord, 0xe716bc2cu, &BossCrab5::classRecord, 0},
        {&BossCrab5OnDamageTakenRPC::classRecord, 0x19e6cfd6u, &BossCrab5::classRecord, 3},
        {&BossCrab5OnDeathRPC::classRecord, 0x5aaa1b0au, &BossCrab5::classRecord, 1},
        {&BossCrab5AConstructRPC::classRecord, 0x0c3dc6adu, &BossCrab5A::classRecord, 0},
        {&BossCrab5AOnStateChangeRPC::classRecord, 0x810c2fecu, &BossCrab5A::classRecord, 0},
    });
    BossCrab5A crab;
    EXPECT_EQ(crab.points, 275000);
    EXPECT_EQ(crab.classprop_numDamageStages, 5);
    EXPECT_EQ(crab.resistantMask, 0x80);
    EXPECT_EQ(crab.vulnerableMask, 8);
    EXPECT_EQ(crab.immuneMask, 0);
    EXPECT_FALSE(crab.bBlocksWaveEnd);
    EXPECT_TRUE(crab.bCountedInStatistics);
    EXPECT_FALSE(crab.bDieWhenEmpty);
    EXPECT_FLOAT_EQ(crab.scale.x, 1.25f);
    EXPECT_FLOAT_EQ(crab.scale.y, 1.25f);
    for (int kind = 0; kind < NUM_DROP_KINDS; ++kind) {
        const int count = kind == DROP_ATOM ? 1 : kind == DROP_RANDOM_COIN ? 40 : 0;
        EXPECT_EQ(crab.carriedCount[kind], count) << kind;
        EXPECT_FLOAT_EQ(crab.carriedProbability[kind], count ? 1.0f : 0.0f) << kind;
    }
}

// Four arms as members in creation order; placed at (0, 600), at (0, 150)
// after 2 s, then a loop 100 wide about that point for good; the golden
// field at 2, 28 and 54 s and each barrage 4 s after it, the arms 1 s
// apart; the peers in lock step.
TEST(BossCrab, ArmsMovesAndTheCycle) {
    CrabFight f(&crabConstruct, 1.25f);
    ASSERT_TRUE(f.start());
    struct Arm {
        const RuntimeClass* cls;
        float x, y, angle;
    };
    const Arm arms[BossCrab5A::TENTACLES] = {
        {&CrabTentacle5LaunchB::classRecord, 90.0f, 30.0f, 0.0f},
        {&CrabTentacle5LaunchB::classRecord, -90.0f, 30.0f, PI},
        {&CrabTentacle5LaunchA::classRecord, 75.0f, -50.0f, 0.0f},
        {&CrabTentacle5LaunchA::classRecord, -75.0f, -50.0f, PI},
    };
    for (BossCrab5A* b : {f.server, f.client}) {
        EXPECT_EQ(b->hitPoints, 275000);
        EXPECT_EQ(b->maxHitPoints, 275000);
        EXPECT_EQ(b->getChildCount(), 4u);
        BasicLink* child = b->firstChild;
        for (int i = 0; i < BossCrab5A::TENTACLES; ++i) {
            SCOPED_TRACE(i);
            CrabTentacle5Launch* t = b->tentacles[i].get();
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(static_cast<BasicLink*>(t), child);
            child = child ? child->next : nullptr;
            EXPECT_EQ(t->getRuntimeClass(), arms[i].cls);
            NavCommand* at = t->navigator->previousCommand.get();
            ASSERT_NE(at, nullptr);
            EXPECT_FLOAT_EQ(at->targetPosition.x, arms[i].x);
            EXPECT_FLOAT_EQ(at->targetPosition.y, arms[i].y);
            EXPECT_NEAR(at->targetAngle, arms[i].angle, 2e-3f);
        }
    }
    // Half a field height (600 at this zoom) above the centre.
    const double t0 = f.wave.time - f.server->timeInState;
    std::vector<double> fields, throws[BossCrab5A::TENTACLES];
    int32_t lastArmState[BossCrab5A::TENTACLES] = {};
    float minX = 0.0f, maxX = 0.0f, minY = 1e9f, maxY = -1e9f;
    int lockChecks = 0, balls = 0;
    for (int frame = 1; f.wave.time - t0 < 56.0; ++frame) {
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        f.wave.step(1);
        const double t = f.wave.time - t0;
        if (t < 28.0) balls += crabMade<BulletEnergyBall>(f.wave.server, mark);
        if (const int n = crabMade<BulletForceFieldGold>(f.wave.server, mark); n > 0) {
            EXPECT_EQ(n, 1);
            fields.push_back(t);
            auto made = CrabFight::inLayer<BulletForceFieldGold>(f.wave.server, LAYER_ENEMY_BULLETS);
            ASSERT_FALSE(made.empty());
            EXPECT_FLOAT_EQ(made.back()->radius, 400.0f);
            // Both travel as halves.
            EXPECT_NEAR(made.back()->lifeRate, 0.2, 1e-3);
            EXPECT_NEAR(made.back()->fadeFraction, 0.35, 1e-3);
            EXPECT_EQ(made.back()->anchor.get(), f.server);
        }
        for (int i = 0; i < BossCrab5A::TENTACLES; ++i) {
            const int32_t s = f.server->tentacles[i]->state;
            if (s == CrabTentacle5Launch::STATE_THROW && lastArmState[i] != s) throws[i].push_back(t);
            lastArmState[i] = s;
        }
        if (std::fabs(t - 2.0) < 0.01) {
            EXPECT_NEAR(f.server->position.x, 0.0f, 0.5f);
            EXPECT_NEAR(f.server->position.y, 150.0f, 0.5f);
        }
        if (t > 3.0) {
            minX = std::min(minX, f.server->position.x);
            maxX = std::max(maxX, f.server->position.x);
            minY = std::min(minY, f.server->position.y);
            maxY = std::max(maxY, f.server->position.y);
        }
        if (frame % 100 == 0) {
            EXPECT_TRUE(f.wave.inLockStep(false, false)) << t;
            ++lockChecks;
        }
    }
    EXPECT_GE(lockChecks, 5);
    // Three balls an arm in the first barrage.
    EXPECT_EQ(balls, 12);
    ASSERT_EQ(fields.size(), 3u);
    // Each scheduled change lands on the frame at or after it: up to a frame
    // late twice a cycle.
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_NEAR(fields[i], 2.0 + 26.0 * i, 0.05 + 0.1 * i + 1e-6) << i;
    // Each barrage swings every 3 s from 6 s (and 32 s), 1 s later an arm:
    // throw, wind-up and so on; the throw of the third ball at 18 s puts the
    // arm at rest in the same frame.
    for (int i = 0; i < BossCrab5A::TENTACLES; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(throws[i].size(), 6u);
        for (int k = 0; k < 3; ++k) {
            // Each step of 1 / (1/3 as a half) s lands on the frame at or after it.
            EXPECT_NEAR(throws[i][k], 6.0 + i + 6.0 * k, 0.1 + 0.05 * 2 * k) << k;
            EXPECT_NEAR(throws[i][3 + k], 32.0 + i + 6.0 * k, 0.2 + 0.05 * 2 * k) << k;
        }
        EXPECT_NEAR(f.server->tentacles[i]->swingSpeed, 1.0f / 3.0f, 1e-3f);
        EXPECT_EQ(f.server->tentacles[i]->cargoToLoad, 1);
    }
    EXPECT_NEAR(minX, -50.0f, 2.0f);
    EXPECT_NEAR(maxX, 50.0f, 2.0f);
    EXPECT_LT(maxY, 200.0f);
    EXPECT_GT(minY, 100.0f);
}

// From 275,000 down: at 220,000 an atom and plate 3 broken (":7"), at
// 165,000 a gift and plate 2 (":6"), at 110,000 an atom and plate 1
// (":5"), at 55,000 a gift and plate 4 (":8"); each with glass and steam
// on the client, a ricochet on every hit, and a shake. Then the death: an
// atom and 40 coins, no enemy bullet, no ricochet, the wave's end.
TEST(BossCrab, StagesBreakPlatesAndDrop) {
    CrabFight f(&crabConstruct, 1.25f);
    ASSERT_TRUE(f.start());
    f.wave.global->config.detailLevel = 1;
    Sound* glass = f.wave.addSound(L"glassShatterHeavy");
    struct Case {
        int32_t hitPoints, stage;
        int atoms, gifts;
        int frames[BossCrab5::PARTS];
    };
    const Case cases[] = {
        {220000, 1, 1, 0, {0, 1, 2, 7, 4}},
        {165000, 2, 0, 1, {0, 1, 6, 7, 4}},
        {110000, 3, 1, 0, {0, 5, 6, 7, 4}},
        {55000, 4, 0, 1, {0, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        const int ricochets = f.groupStarts(L"ricochets");
        const int glassBefore = f.wave.soundStarts(glass);
        const size_t vents = CrabFight::inLayer<VentEmitter>(f.wave.client, LAYER_EFFECTS_FRONT).size();
        crabHit(f, 55000);
        // Past the ricochets' shortest interval before the next hit.
        f.wave.step(5);
        EXPECT_EQ(f.client->hitPoints, c.hitPoints);
        EXPECT_EQ(f.client->damageStage, c.stage);
        for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
            EXPECT_EQ(crabMade<CollectibleAtom>(role, mark), c.atoms);
            EXPECT_EQ(crabMade<CollectibleGift>(role, mark), c.gifts);
        }
        for (int part = 0; part < BossCrab5::PARTS; ++part) {
            const std::wstring name = L"bossCrab5Body:" + std::to_wstring(c.frames[part]);
            EXPECT_EQ(f.client->bodyParts[part].pSkin, findSkinResource(name.c_str())) << part;
        }
        EXPECT_EQ(f.groupStarts(L"ricochets"), ricochets + 1);
        // Two plays at most of the stub, and nothing ends in the rig.
        if (glassBefore < 2) {
            EXPECT_EQ(f.wave.soundStarts(glass), glassBefore + 1);
        }
        EXPECT_GT(CrabFight::inLayer<VentEmitter>(f.wave.client, LAYER_EFFECTS_FRONT).size(), vents);
        ASSERT_NE(crabCamera(f), nullptr);
        EXPECT_NEAR(crabCamera(f)->shakeAmplitude, 0.025, 1e-6);
    }
    // The death.
    while (f.server->state != BossCrab5A::STATE_FIELD) f.wave.step(1);
    f.wave.step(1);
    ASSERT_FALSE(CrabFight::inLayer<OqaBase>(f.wave.client, LAYER_ENEMY_BULLETS).empty());
    const int ricochets = f.groupStarts(L"ricochets");
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    crabHit(f, 55000);
    f.wave.step(2);
    EXPECT_EQ(f.groupStarts(L"ricochets"), ricochets);
    for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
        EXPECT_EQ(crabMade<CollectibleAtom>(role, mark), 1);
        EXPECT_EQ(crabMade<CollectibleCoin>(role, mark), 40);
        EXPECT_TRUE(CrabFight::inLayer<OqaBase>(role, LAYER_ENEMY_BULLETS).empty());
        EXPECT_TRUE(CrabFight::inLayer<BossCrab5A>(role, LAYER_ENEMIES).empty());
    }
    int frames = 0;
    while (frames < 100 && f.wave.serverController()->state == GC_PLAY) {
        f.wave.step(1);
        ++frames;
    }
    EXPECT_LT(frames, 100);
}

// One big hit changes the stage once, to the last: one gift, every plate
// broken. Corn shots do 0.85 times, hyper-gun shots 1.25 times. With the
// detail setting at 0 a stage change only shakes.
TEST(BossCrab, BigHitMasksAndNoDetail) {
    CrabFight f(&crabConstruct, 1.25f);
    ASSERT_TRUE(f.start());
    f.wave.global->config.detailLevel = 0;
    Sound* glass = f.wave.addSound(L"glassShatterHeavy");
    struct Case {
        int32_t damage, type, done;
    };
    const Case cases[] = {{1000, 0, 1000}, {1000, 0x80, 850}, {1000, 8, 1250}, {1000, 0x88, 1062}};
    for (const Case& c : cases) EXPECT_EQ(crabHit(f, c.damage, c.type), c.done) << c.type;
    f.wave.step(1);
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    const size_t vents = CrabFight::inLayer<VentEmitter>(f.wave.client, LAYER_EFFECTS_FRONT).size();
    crabHit(f, 230000);
    f.wave.step(2);
    EXPECT_EQ(f.client->damageStage, 4);
    EXPECT_EQ(crabMade<CollectibleGift>(f.wave.client, mark), 1);
    EXPECT_EQ(crabMade<CollectibleAtom>(f.wave.client, mark), 0);
    const int broken[BossCrab5::PARTS] = {0, 5, 6, 7, 8};
    for (int part = 0; part < BossCrab5::PARTS; ++part) {
        const std::wstring name = L"bossCrab5Body:" + std::to_wstring(broken[part]);
        EXPECT_EQ(f.client->bodyParts[part].pSkin, findSkinResource(name.c_str())) << part;
    }
    EXPECT_EQ(f.wave.soundStarts(glass), 0);
    EXPECT_EQ(CrabFight::inLayer<VentEmitter>(f.wave.client, LAYER_EFFECTS_FRONT).size(), vents);
    ASSERT_NE(crabCamera(f), nullptr);
    EXPECT_NEAR(crabCamera(f)->shakeAmplitude, 0.025, 1e-6);
}

// A hostile host: a bare fight spawned and copied stands harmless; a crab
// state whose arm reference names a chick is malformed.
TEST(BossCrab, HostileHostOnAClient) {
    CrabFight f(&crabConstruct, 1.25f);
    ASSERT_TRUE(f.start());
    BossCrab5A* bare = nullptr;
    ChickMinion* chick = nullptr;
    f.wave.onServer([&] {
        bare = new BossCrab5A();
        f.wave.server->registerObject(bare, 0);
        GameRig::controllerOf(f.wave.server)->getLayer(LAYER_ENEMIES)->addChild(bare);
        chick =
            createInOrder<ChickMinion>(new ChickMinion(), GameRig::controllerOf(f.wave.server)->getLayer(LAYER_ENEMIES),
                                       [](ChickMinion* m) { ChickConstructRPC::send(m); });
    });
    f.wave.step(3);
    ASSERT_NE(f.wave.twinOnClient(bare), nullptr);
    ASSERT_NE(chick, nullptr);
    Packet copy(PACKET_NETWORK);
    f.wave.onServer([&] { f.wave.server->sendCopyObject(bare, &copy); });
    EXPECT_TRUE(RolePair::deliver(copy, f.wave.client));
    f.wave.step(5);
    EXPECT_NE(f.wave.twinOnClient(bare), nullptr);
    EXPECT_EQ(f.wave.client->exitReason, 0);
    // The writer names each object by its UID.
    OqaBase* named = f.server->tentacles[2].get();
    const int32_t kept = named->objectUID;
    named->objectUID = chick->objectUID;
    Packet state(PACKET_NETWORK);
    f.wave.onServer([&] { f.wave.server->sendCopyObject(f.server, &state); });
    named->objectUID = kept;
    EXPECT_FALSE(RolePair::deliver(state, f.wave.client));
    EXPECT_EQ(f.wave.client->exitReason, NetRole::EXIT_MALFORMED);
    EXPECT_NE(f.wave.readLog().find("Pointer to an object of the wrong class."), std::string::npos);
}

// The campaign's wave 100 builds the crab at zoom 1.25 under its two titles.
TEST(BossCrab, CampaignWaveHundredBuildsTheCrab) {
    WaveHarness wave(99);
    ASSERT_TRUE(wave.build());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->bBossWave);
        EXPECT_EQ(w->music, 4);
        EXPECT_FLOAT_EQ(w->zoom, 1.25f);
        EXPECT_EQ(w->introLine2, 1458);
        EXPECT_EQ(w->introLine3, 1459);
    }
    for (NetRole* role : {static_cast<NetRole*>(wave.server), static_cast<NetRole*>(wave.client)}) {
        auto crabs = CrabFight::inLayer<BossCrab5A>(role, LAYER_ENEMIES);
        ASSERT_EQ(crabs.size(), 1u);
        NavCommand* start = crabs[0]->navigator->previousCommand.get();
        ASSERT_NE(start, nullptr);
        EXPECT_FLOAT_EQ(start->targetPosition.y, 600.0f);
    }
}
