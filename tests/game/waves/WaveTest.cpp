// The wave base: the campaign table's construction steps, the intro's
// starfield speed and boss defaults, the default end test, the clearing of
// the play field, and the replicated state.
#include "game/waves/Wave.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/io/Packet.h"
#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"
#include "support/StubWave.h"

namespace {

// Notes the variant it had when its post-replication calls ran.
class VariantProbe : public Wave {
    OQA_DECLARE_CLASS();

public:
    int32_t variantAtPostReplicate = -1;
    int32_t variantAtLatePostReplicate = -1;
    void netPostReplicate() override { variantAtPostReplicate = variant; }
    void netPostReplicateLate() override { variantAtLatePostReplicate = variant; }
};

}  // namespace

OQA_IMPLEMENT_CLASS_ID(VariantProbe, 0x5eed3102, OQA_PARENT(Wave), OQA_LINK_FACTORY(VariantProbe))

namespace {

RuntimeClass* probeTable(int32_t index, int32_t* variant) {
    *variant = index == 109 ? 9 : 0;
    return &VariantProbe::classRecord;
}

// A registered wave, deleted on every peer at the end of the scope (the role current).
struct Registered {
    Wave* wave;
    explicit Registered(Wave* w) : wave(w) {}
    ~Registered() {
        if (wave) wave->requestDelete();
    }
    Wave* get() const { return wave; }
    Wave* operator->() const { return wave; }
};

struct ProbeTable {
    ProbeTable() { GameController::waveTableHook = &probeTable; }
    ~ProbeTable() { GameController::waveTableHook = nullptr; }
};

}  // namespace

TEST(Wave, CreateWaveObjectRefusesIndicesOutsideTheTable) {
    for (int32_t index : {120, -1, 1000}) {
        SCOPED_TRACE(index);
        GameRig session(GameRig::joinByHand());
        RolePair::as(session.server, [&] {
            GameController* gc = session.serverController();
            gc->waveIndex = index;
            EXPECT_FATAL(gc->createWaveObject(), "Unknown wave\\.");
        });
    }
}

TEST(Wave, CreateWaveObjectRegistersTheNamedClassWithItsVariantFirst) {
    GameRig session(GameRig::joinByHand());
    ProbeTable table;
    RolePair::as(session.server, [&] {
        GameController* gc = session.serverController();
        gc->waveIndex = 109;
        Registered a(gc->createWaveObject());
        Registered b(gc->createWaveObject());
        auto* probe = dynamic_cast<VariantProbe*>(a.get());
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->variant, 9);
        EXPECT_EQ(probe->variantAtPostReplicate, 9);
        EXPECT_EQ(probe->variantAtLatePostReplicate, 9);
        // Registered, outside the tree, each under a new UID.
        EXPECT_GT(a->objectUID, 0);
        EXPECT_GT(b->objectUID, a->objectUID);
        EXPECT_EQ(session.server->lookupObject(a->objectUID), a.get());
        EXPECT_EQ(a->parent, nullptr);
        gc->waveIndex = 0;
        Registered c(gc->createWaveObject());
        EXPECT_EQ(c->variant, 0);
    });
}

TEST(Wave, WithoutATableTheWaveIsThePlainAbstractOne) {
    GameRig session(GameRig::joinByHand());
    RolePair::as(session.server, [&] {
        Registered wave(session.serverController()->createWaveObject());
        EXPECT_EQ(wave->getRuntimeClass(), &Wave::classRecord);
        EXPECT_FATAL(wave->local_createWave(), "Attempt to create abstract wave\\.");
    });
}

TEST(Wave, IntroSetsStarfieldSpeedAndBossMusic) {
    struct Case {
        int32_t waveInPlanet;
        bool bBoss;
        int32_t music;
        float speed;
        int32_t musicAfter;
    };
    const Case cases[] = {
        {0, false, 0, 25.0f, 0}, {9, false, 0, 250.0f, 0}, {4, false, 3, 125.0f, 3},
        {9, true, 0, 0.0f, 4},   {9, true, 5, 0.0f, 5},
    };
    GameRig session(GameRig::joinByHand());
    RolePair::as(session.server, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.waveInPlanet);
            session.serverController()->waveInPlanet = c.waveInPlanet;
            Wave wave;
            wave.bBossWave = c.bBoss;
            wave.music = c.music;
            wave.local_showIntro();
            EXPECT_EQ(wave.starfieldSpeed, c.speed);
            EXPECT_EQ(wave.music, c.musicAfter);
        }
    });
}

TEST(Wave, IsFinishedOnlyWhenNeitherCountHolds) {
    struct Case {
        int32_t blocking;
        int32_t leaving;
        bool bFinished;
    };
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}, {3, 2, false}};
    GameRig session(GameRig::joinByHand());
    RolePair::as(session.server, [&] {
        GameController* gc = session.serverController();
        Wave wave;
        for (const Case& c : cases) {
            gc->blockingEnemies = c.blocking;
            gc->leavingEnemies = c.leaving;
            EXPECT_EQ(wave.isFinished(), c.bFinished) << c.blocking << " " << c.leaving;
        }
    });
}

TEST(Wave, EndWaveEmptiesTheEnemyAndHelperLayers) {
    GameRig session(GameRig::joinByHand());
    StubWave::Table table(3);
    RolePair::as(session.server, [&] {
        GameController* gc = session.serverController();
        Registered wave(gc->createWaveObject());
        wave->local_createWave();
        EXPECT_EQ(gc->layers[LAYER_ENEMIES]->getChildCount(), 3u);
        EXPECT_EQ(StubWave::createdWaves, 1);
        gc->layers[LAYER_WAVE_HELPERS]->local_addChild(new OqaBase());
        OqaBase* kept = new OqaBase();
        gc->layers[LAYER_COLLECTIBLES]->local_addChild(kept);
        wave->local_endWave();
    });
    session.tickServerRoot();
    GameController* gc = session.serverController();
    EXPECT_EQ(gc->layers[LAYER_ENEMIES]->firstChild, nullptr);
    EXPECT_EQ(gc->layers[LAYER_WAVE_HELPERS]->firstChild, nullptr);
    // Other layers stay.
    EXPECT_EQ(gc->layers[LAYER_COLLECTIBLES]->getChildCount(), 1u);
}

TEST(Wave, ReplicatedStateCarriesItsFlagsZoomAngleMusicAndVariant) {
    GameRig session(GameRig::joinByHand());
    Wave sent;
    sent.introLine2 = 1500;
    sent.bCleanSweep = true;
    sent.bCleanSweepLost = true;
    sent.bBossWave = true;
    sent.zoom = 1.75f;
    sent.scrollAngle = 0.3f;
    sent.music = 5;
    sent.variant = 7;
    sent.starfieldSpeed = 99.0f;
    Packet out(PACKET_NETWORK);
    sent.netSerializeState(out);
    std::unique_ptr<Packet> in = RolePair::copyForReading(out);
    Wave copy;
    copy.netSerializeState(*in);
    EXPECT_FALSE(in->hasError());
    EXPECT_TRUE(copy.bCleanSweepLost);
    EXPECT_TRUE(copy.bBossWave);
    EXPECT_EQ(copy.zoom, 1.75f);
    EXPECT_EQ(copy.scrollAngle, 0.3f);
    EXPECT_EQ(copy.music, 5);
    EXPECT_EQ(copy.variant, 7);
    // Not sent: the constructor's intro texts and offer, the intro's speed.
    EXPECT_EQ(copy.introLine2, 0);
    EXPECT_FALSE(copy.bCleanSweep);
    EXPECT_EQ(copy.starfieldSpeed, 0.0f);
}
