// The wave base: the campaign table's construction steps, the intro's
// starfield speed and boss defaults, the default end test, the clearing of
// the play field, and the replicated state.
#include "game/waves/Wave.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "fx/TextLabel.h"
#include "game/controller/GameController.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/hud/ContextHud.h"
#include "game/session/GameClient.h"
#include "game/hud/TextDisplay.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/WaveRPCs.h"
#include "platform/WideText.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"
#include "support/StubWave.h"

namespace {

// Notes the variant it had when its post-replication calls ran.
class VariantProbe : public Wave {
    OQA_DECLARE_CLASS();

public:
    // Both records start at -1, which is neither variant the test uses (9 and 0), so a
    // post-replication call that never ran cannot pass for one that did.
    int32_t variantAtPostReplicate = -1;
    int32_t variantAtLatePostReplicate = -1;
    void netPostReplicate() override { variantAtPostReplicate = variant; }
    void netPostReplicateLate() override { variantAtLatePostReplicate = variant; }
};

}  // namespace

// The macro stands at file scope, between the two unnamed namespaces, and still finds the class
// because their names are visible in the rest of the file. The ID must differ from that of the
// other probe further down.
OQA_IMPLEMENT_CLASS_ID(VariantProbe, 0x5eed3102, OQA_PARENT(Wave), OQA_LINK_FACTORY(VariantProbe))

namespace {

// A registered wave, deleted on every peer at the end of the scope (the role current).
struct Registered {
    Wave* wave;
    explicit Registered(Wave* w) : wave(w) {}
    ~Registered() {
        // The tests declare the holder inside the RolePair::as body, so this runs before the role
        // is given back. A null wave is skipped, which lets the holder take whatever creation
        // returned.
        if (wave) wave->requestDelete();
    }
    Wave* get() const { return wave; }
    Wave* operator->() const { return wave; }
};

}  // namespace

TEST(Wave, CreateWaveObjectRefusesIndicesOutsideTheTable) {
    // Both sides of the table are tried: -1 lies below it, 120 and 1000 above it. Each index gets
    // its own session, so one refused creation cannot affect the next.
    for (int32_t index : {120, -1, 1000}) {
        SCOPED_TRACE(index);
        GameRig session(GameRig::joinByHand());
        RolePair::as(session.server, [&] {
            GameController* gc = session.serverController();
            gc->setWaveIndex(index);
            EXPECT_FATAL(gc->createWaveObject(nullptr), "Unknown wave\\.");
        });
    }
}

TEST(Wave, CreateWaveObjectRegistersTheNamedClassWithItsVariantFirst) {
    GameRig session(GameRig::joinByHand());
    // Every campaign class is made as a probe; index 109 gives variant 9.
    StubWave::Table table(2, false, 0, VariantProbe::classRecord.factory);
    RolePair::as(session.server, [&] {
        GameController* gc = session.serverController();
        gc->setWaveIndex(109);
        // Two waves are made from the same index so that their UIDs can be compared: each call has
        // to register a new object, not hand back the first.
        Registered a(gc->createWaveObject(nullptr));
        Registered b(gc->createWaveObject(nullptr));
        auto* probe = dynamic_cast<VariantProbe*>(a.get());
        // ASSERT_NE returns from the lambda only, not from the test; the holders above still
        // request their deletions on that path.
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->variant, 9);
        // These two hold what the probe saw during the calls, while the check above reads the
        // variant as it is now. If creation set the variant after the post-replication calls, the
        // check above could still pass but these would fail.
        EXPECT_EQ(probe->variantAtPostReplicate, 9);
        EXPECT_EQ(probe->variantAtLatePostReplicate, 9);
        // Registered, outside the tree, each under a new UID.
        EXPECT_GT(a->objectUID, 0);
        EXPECT_GT(b->objectUID, a->objectUID);
        EXPECT_EQ(session.server->lookupObject(a->objectUID), a.get());
        EXPECT_EQ(a->parent, nullptr);
        gc->setWaveIndex(0);
        Registered c(gc->createWaveObject(nullptr));
        EXPECT_EQ(c->variant, 0);
    });
}

TEST(Wave, TheBareWaveClassBuildsNoWave) {
    GameRig session(GameRig::joinByHand());
    RolePair::as(session.server, [&] {
        Wave wave;
        EXPECT_EQ(wave.getRuntimeClass(), &Wave::classRecord);
        EXPECT_EQ(Wave::classRecord.classID, 0x00316133u);
        // The base class can be constructed, but its creation step is fatal, so a class meant to
        // be played has to override local_createWave, even with an empty body as StageProbe does.
        EXPECT_FATAL(wave.local_createWave(nullptr), "Attempt to create abstract wave\\.");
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
    // Without a boss the speed is 25 * (waveInPlanet + 1): 0 gives 25, 4 gives 125 and 9 gives
    // 250, and the music stays as it was, even at 0. A boss wave stops the starfield whatever its
    // place in the planet, and takes music 4 only if none was set; a 5 is kept.
    const Case cases[] = {
        {0, false, 0, 25.0f, 0}, {9, false, 0, 250.0f, 0}, {4, false, 3, 125.0f, 3},
        {9, true, 0, 0.0f, 4},   {9, true, 5, 0.0f, 5},
    };
    GameRig session(GameRig::joinByHand());
    RolePair::as(session.server, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.waveInPlanet);
            session.serverController()->setWaveInPlanet(c.waveInPlanet);
            // A new wave for each case, so that no speed or music carries over from the one
            // before.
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
    // Either count alone keeps the wave open, so each is tried at 1 with the other at 0; a test
    // that looked at only one of them would fail one of these rows.
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}, {3, 2, false}};
    GameRig session(GameRig::joinByHand());
    RolePair::as(session.server, [&] {
        GameController* gc = session.serverController();
        Wave wave;
        for (const Case& c : cases) {
            // A new frame's counts.
            gc->updateEnemyCounters(0);
            for (int32_t i = 0; i < c.blocking; ++i) gc->countBlockingEnemy();
            for (int32_t i = 0; i < c.leaving; ++i) gc->countLeavingEnemy();
            // The wave is given no counts of its own here: its answer follows the controller's,
            // which is why the same wave object can serve every case. The streamed pair names the
            // failing row.
            EXPECT_EQ(wave.isFinished(), c.bFinished) << c.blocking << " " << c.leaving;
        }
    });
}

TEST(Wave, EndWaveEmptiesTheEnemyAndHelperLayers) {
    GameRig session(GameRig::joinByHand());
    StubWave::Table table(3);
    RolePair::as(session.server, [&] {
        GameController* gc = session.serverController();
        Registered wave(gc->createWaveObject(nullptr));
        // Creating the wave object only registers it; the three enemies appear with this separate
        // step, which the test has to call by hand because no state machine is driving the wave.
        wave->local_createWave(nullptr);
        EXPECT_EQ(gc->getLayer(LAYER_ENEMIES)->getChildCount(), 3u);
        EXPECT_EQ(StubWave::createdWaves, 1);
        // The helper layer gets a child of its own, since an empty layer would pass the later
        // check even if the wave's end ignored it.
        gc->getLayer(LAYER_WAVE_HELPERS)->local_addChild(nullptr, new OqaBase());
        OqaBase* kept = new OqaBase();
        gc->getLayer(LAYER_COLLECTIBLES)->local_addChild(nullptr, kept);
        // The emptied layers are checked only after the server root has been ticked, so the test
        // does not ask for the children to be gone as soon as this call returns.
        wave->local_endWave();
    });
    session.tickServerRoot();
    GameController* gc = session.serverController();
    EXPECT_EQ(gc->getLayer(LAYER_ENEMIES)->firstChild, nullptr);
    EXPECT_EQ(gc->getLayer(LAYER_WAVE_HELPERS)->firstChild, nullptr);
    // Other layers stay.
    EXPECT_EQ(gc->getLayer(LAYER_COLLECTIBLES)->getChildCount(), 1u);
}

TEST(Wave, ReplicatedStateCarriesItsFlagsZoomAngleMusicAndVariant) {
    GameRig session(GameRig::joinByHand());
    Wave sent;
    sent.introLine2 = 1500;
    sent.bCleanSweep = true;
    sent.bCleanSweepLost = true;
    sent.bBossWave = true;
    sent.zoom = 1.75f;
    // 0.3 has no exact binary form, so the exact comparison after reading fails if the angle is
    // rounded or packed into fewer bits on the way.
    sent.scrollAngle = 0.3f;
    sent.music = 5;
    sent.variant = 7;
    sent.starfieldSpeed = 99.0f;
    Packet out(PACKET_NETWORK);
    sent.netSerializeState(out);
    std::unique_ptr<Packet> in = RolePair::copyForReading(out);
    Wave copy;
    // The same method writes and reads, depending on the packet it is given, so the field order is
    // shared by both directions. The copy starts from constructor values, which shows what really
    // travelled: a field that is not sent keeps its default.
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
    // The clean sweep offer stays behind although its loss is sent: two separate flags, and only
    // bCleanSweepLost belongs to the replicated state.
    EXPECT_FALSE(copy.bCleanSweep);
    EXPECT_EQ(copy.starfieldSpeed, 0.0f);
}

namespace {

// Counts the state changes it ran on its peer.
class StageProbe : public Wave {
    OQA_DECLARE_CLASS();

public:
    int stateChanges = 0;
    // The empty body avoids the base class's fatal creation step and leaves the wave without
    // enemies.
    void local_createWave(ReceivedPacket*) override {}
    // Stays open until the test lets it end.
    bool isFinished() override { return false; }
    void local_onStateChange(ReceivedPacket*) override { ++stateChanges; }
};

// The words a role's message line shows, one space between labels.
std::string messageLine(NetRole* role, int32_t line) {
    TextDisplay* display = GameRig::controllerOf(role)->getHud()->getMessageLine(line);
    std::string text;
    // Children that are not text labels are passed over. The space goes in only once there is
    // text, so a line without labels gives an empty string, which is what the cases expect for a
    // title that is not set.
    for (BasicLink* l = display->firstChild; l; l = l->next)
        if (auto* label = dynamic_cast<TextLabel*>(static_cast<OqaBase*>(l))) {
            if (!text.empty()) text += " ";
            text += wideToUtf8(label->text);
        }
    return text;
}

}  // namespace

OQA_IMPLEMENT_CLASS_ID(StageProbe, 0x5eed3104, OQA_PARENT(Wave), OQA_LINK_FACTORY(StageProbe))

TEST(Wave, TheIntroShowsTheWaveNumberAndOnlyTheTitlesThatAreSet) {
    struct Case {
        int32_t index;
        const char* line1;
        const char* line2;
        const char* line3;
    };
    // The table index counts from 0 and the shown number from 1, so index 17 reads "Wave 18". The
    // rows cover both titles, the first title alone and neither.
    const Case cases[] = {
        {0, "Wave 1", "First Impressions", ""},
        {17, "Wave 18", "Popcorn", "Turn up the heat!"},
        {99, "Wave 100", "Giant Robotic Space Crab v2.0", "New and Improved!"},
        {30, "Wave 31", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        GameRig rig;
        rig.addDataSetStubs();
        GameController* gc = rig.serverController();
        // Words as labels, not flying glyphs, to read them back.
        for (int32_t line = 1; line <= 3; line++)
            rig.clientController()->getHud()->getMessageLine(line)->bAnimateGlyphs = false;
        // The client's lines are switched to plain labels before this, because the state change is
        // what brings the intro text. The wave is chosen first, so that the setup state finds the
        // right index.
        rig.onServer([&] {
            gc->setWave(c.index);
            gc->gotoState(GC_WAVESETUP, 0);
        });
        rig.step(3);
        EXPECT_EQ(messageLine(rig.client, 1), c.line1);
        EXPECT_EQ(messageLine(rig.client, 2), c.line2);
        EXPECT_EQ(messageLine(rig.client, 3), c.line3);
    }
}

TEST(Wave, DeletingTheWaveLeavesItsEnemies) {
    GameRig session(GameRig::joinByHand());
    StubWave::Table table(2);
    GameController* gc = session.serverController();
    int32_t uid = 0;
    RolePair::as(session.server, [&] {
        Wave* wave = gc->createWaveObject(nullptr);
        // The UID is noted while the wave still exists; after the deletion it is the only way left
        // to ask about the object without touching the old pointer.
        uid = wave->objectUID;
        wave->local_createWave(nullptr);
        wave->requestDelete();
    });
    session.tickServerRoot();
    EXPECT_EQ(session.server->lookupObject(uid), nullptr);
    // Deleting a wave is not the same as ending it: local_endWave clears the enemy layer, while a
    // plain deletion leaves both enemies there.
    EXPECT_EQ(gc->getLayer(LAYER_ENEMIES)->getChildCount(), 2u);
}

TEST(Wave, IsFinishedOnlyOnceTheLeavingEnemyIsGone) {
    // One enemy blocks, one leaves at the wave end (2 s after the last blocker).
    StubWave::Table table(2);
    GameRig rig;
    rig.addDataSetStubs();
    GameController* gc = rig.serverController();
    rig.onServer([&] {
        gc->setWave(1);
        gc->gotoState(GC_WAVESETUP, 0);
    });
    // The loop is bounded, so a controller that never reaches play fails the assertion below
    // instead of hanging the run.
    for (int i = 0; i < 400 && gc->state != GC_PLAY; i++) rig.step();
    ASSERT_EQ(gc->state, GC_PLAY);
    // The layer hands out bare links, hence the cast in two steps. Neither step is checked at run
    // time; it relies on the stub wave putting only enemies into this layer.
    Enemy* leaving = static_cast<Enemy*>(static_cast<OqaBase*>(gc->getLayer(LAYER_ENEMIES)->firstChild));
    rig.onServer([&] {
        // The first enemy is marked as leaving before the second is killed, so no frame passes in
        // which the survivor counts as a blocker with the other one already dead.
        EnemySetLeaveAtWaveEndRPC::send(leaving);
        auto* blocker = static_cast<Enemy*>(static_cast<OqaBase*>(leaving->next));
        blocker->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    // While it is counted the wave stays open; the first frame without it ends it.
    int framesOpen = 0;
    while (gc->state == GC_PLAY && framesOpen < 500) {
        rig.step();
        // The state is looked at again straight after the step, so the frame that ends the wave is
        // neither counted nor held to the checks for an open wave.
        if (gc->state != GC_PLAY) break;
        ++framesOpen;
        EXPECT_EQ(gc->getLeavingEnemies(), 1);
        rig.onServer([&] { EXPECT_FALSE(gc->getCurrentWave()->isFinished()); });
    }
    EXPECT_EQ(gc->state, GC_WAVEEND);
    // A step is about 20 ms, so the 2 s wait takes about 100 of them; 90 leaves some slack but
    // still fails if the wave ends at once.
    EXPECT_GE(framesOpen, 90);
    EXPECT_EQ(gc->getLeavingEnemies(), 0);
}

TEST(Wave, ADelayedStateChangeRunsOnEveryPeer) {
    StubWave::Table table(1, false, 0, StageProbe::classRecord.factory);
    GameRig rig;
    rig.addDataSetStubs();
    GameController* gc = rig.serverController();
    rig.onServer([&] {
        gc->setWave(0);
        gc->gotoState(GC_WAVESETUP, 0);
    });
    for (int i = 0; i < 400 && gc->state != GC_PLAY; i++) rig.step();
    ASSERT_EQ(gc->state, GC_PLAY);
    rig.step(2);
    auto* onServer = dynamic_cast<StageProbe*>(gc->getCurrentWave());
    auto* onClient = dynamic_cast<StageProbe*>(rig.clientController()->getCurrentWave());
    ASSERT_NE(onServer, nullptr);
    ASSERT_NE(onClient, nullptr);
    // The second argument is a delay in seconds. StageProbe never reports itself finished, so the
    // wave is still the current one when the 0.5 s have passed.
    rig.onServer([&] { onServer->gotoState(3, 0.5); });
    rig.step(10);
    // Ten steps are about 0.2 s, too early for the change. The 25 that follow bring it to about
    // 0.7 s, by which time each peer must have run it exactly once.
    EXPECT_EQ(onServer->stateChanges, 0);
    rig.step(25);
    EXPECT_EQ(onServer->stateChanges, 1);
    EXPECT_EQ(onClient->stateChanges, 1);
    EXPECT_EQ(onServer->state, 3);
    EXPECT_EQ(onClient->state, 3);
}

TEST(Wave, ALateJoinersWaveComesFromItsState) {
    GameRig rig;
    rig.addDataSetStubs();
    GameController* gc = rig.serverController();
    rig.onServer([&] {
        gc->setWave(17);
        gc->gotoState(GC_WAVESETUP, 0);
    });
    rig.step(3);
    Wave* wave = gc->getCurrentWave();
    ASSERT_NE(wave, nullptr);
    // The values are written straight into the server's wave, with no RPC, before the late client
    // exists. That client can therefore get them only from the state it is sent on joining.
    wave->zoom = 1.25f;
    wave->scrollAngle = 3.1415927f;
    wave->music = 5;
    wave->bCleanSweepLost = true;
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    const Wave* copy = rig.twinOnClient(wave, late);
    ASSERT_NE(copy, nullptr);
    // The late client must build the campaign class itself; a plain Wave would show 0x00316133
    // here and would lack the titles checked below.
    EXPECT_EQ(copy->getRuntimeClass()->classID, 0xf28ed9dbu);
    EXPECT_EQ(copy->zoom, 1.25f);
    EXPECT_EQ(copy->scrollAngle, 3.1415927f);
    EXPECT_EQ(copy->music, 5);
    EXPECT_TRUE(copy->bCleanSweepLost);
    // From its constructor: the titles; it did not build the wave itself.
    EXPECT_EQ(copy->introLine2, 1483);
    EXPECT_EQ(copy->introLine3, 1484);
    EXPECT_FALSE(copy->bWaveBuilt);
}

TEST(Wave, AZoneMarkerShowsOnClientsAtWholeUnitsForThreeSeconds) {
    struct Case {
        bool bSafe;
        float x, y;
        float radius;
        float shownX, shownY;
        uint32_t colour;
    };
    // Positions are cut toward zero, not rounded or floored: 12.7 becomes 12, -3.9 becomes -3
    // where flooring would give -4, and -0.5 becomes 0.
    const Case cases[] = {
        {true, 12.7f, -3.9f, 200.0f, 12.0f, -3.0f, 0xff00ff00u},
        {false, -0.5f, 0.5f, 120.0f, 0.0f, 0.0f, 0xff0040ffu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        GameRig rig;
        rig.addDataSetStubs(4);
        GameController* gc = rig.serverController();
        rig.onServer([&] {
            // The wave is only registered, never built or started; that is enough for the RPC to
            // reach its copy on the client.
            Wave* wave = gc->createWaveObject(nullptr);
            WaveShowZoneMarkerRPC::send(wave, Vector(c.x, c.y), c.radius, c.bSafe);
        });
        rig.step(2);
        // The server's tree gets none; a client's rear effects layer (the fourth) one.
        EXPECT_EQ(gc->getLayer(LAYER_EFFECTS_BACK)->firstChild, nullptr);
        OqaBase* layer = rig.clientController()->getLayer(LAYER_EFFECTS_BACK);
        ASSERT_EQ(layer->getChildCount(), 1u);
        auto* strip = dynamic_cast<WarningStrip*>(static_cast<OqaBase*>(layer->firstChild));
        ASSERT_NE(strip, nullptr);
        // Both kinds of marker pass the WarningStrip cast, so this second cast is what tells a
        // safe zone from a danger zone.
        EXPECT_EQ(dynamic_cast<SafeZoneStrip*>(strip) != nullptr, c.bSafe);
        // Its colour, the alpha fading in.
        EXPECT_EQ(strip->color & 0x00ffffffu, c.colour & 0x00ffffffu);
        EXPECT_EQ(strip->position.x, c.shownX);
        EXPECT_EQ(strip->position.y, c.shownY);
        EXPECT_EQ(strip->position.z, 0.0f);
        // Gone after its 3 s.
        rig.step(140);
        // This is step 142 since sending, just short of 3 s at about 20 ms a step; the next 20
        // carry it past the end. The pair of checks brackets the lifetime from both sides.
        EXPECT_EQ(layer->getChildCount(), 1u);
        rig.step(20);
        EXPECT_EQ(layer->firstChild, nullptr);
    }
}
