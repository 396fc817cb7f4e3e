// The game controller: its construction on every peer, its layers and
// state, the wave table, zoom and bounds.
#include "game/controller/GameController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "app/ProfileData.h"
#include "engine/core/Oqa.h"
#include "engine/net/LocalPacket.h"

#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/Camera.h"
#include "fx/ContextBlender.h"
#include "game/hud/ContextHud.h"
#include "game/scenery/ContextBackground.h"
#include "game/session/MyRootObject.h"
#include "support/GameRig.h"
#include "support/LoggedEngine.h"
#include "support/RolePair.h"

namespace {

// The cast gives null if the root is of another type. Callers use the result at once, so a role
// must already have its MyRootObject.
MyRootObject* rootOf(NetRole* role) { return dynamic_cast<MyRootObject*>(role->root); }

}  // namespace

// Checks the freshly joined pair from two sides: the structure within each controller, then equal
// UIDs across the peers, since object references in packets are matched by UID.
TEST(GameController, BothPeersHoldTheControllerContextsAndLayers) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    EXPECT_TRUE(RolePair::sameObjectMaps(*pair.server, *pair.client));
    for (NetRole* role : {static_cast<NetRole*>(pair.server), static_cast<NetRole*>(pair.client)}) {
        SCOPED_TRACE(role->isServer() ? "server" : "client");
        GameController* gc = rootOf(role)->gameController.get();
        ASSERT_NE(gc, nullptr);
        // Child order is drawing order: background, play field, foreground, HUD.
        ASSERT_EQ(gc->getChildCount(), 4u);
        EXPECT_EQ(gc->getChild(0), gc->getBackground());
        EXPECT_EQ(gc->getChild(1), gc->getPlayfieldBlender());
        EXPECT_EQ(gc->getChild(2), gc->getForeground());
        EXPECT_EQ(gc->getChild(3), gc->getHud());
        ASSERT_EQ(gc->getPlayfieldBlender()->getChildCount(), 16u);
        for (int i = 0; i < NUM_LAYERS; i++)
            EXPECT_EQ(gc->getPlayfieldBlender()->getChild(i), gc->getLayer(static_cast<PlayLayer>(i))) << i;
        // The loop above compares by number and would not notice reordered layer names; these two
        // lines pin enemies to position 7 and ships to 12.
        EXPECT_EQ(gc->getPlayfieldBlender()->getChild(7), gc->getLayer(LAYER_ENEMIES));
        EXPECT_EQ(gc->getPlayfieldBlender()->getChild(12), gc->getLayer(LAYER_SHIPS));
        ASSERT_NE(gc->getDeferredEnemies(), nullptr);
        // The deferred enemies belong to the controller but have no parent, so they stay outside
        // the drawn tree and out of the child count of 4.
        EXPECT_EQ(gc->getDeferredEnemies()->parent, nullptr);
        EXPECT_EQ(gc->state, 1);
    }
    // The same UIDs on both sides.
    GameController* a = rootOf(pair.server)->gameController.get();
    GameController* b = rootOf(pair.client)->gameController.get();
    EXPECT_EQ(a->objectUID, b->objectUID);
    for (int i = 0; i < NUM_LAYERS; i++)
        EXPECT_EQ(a->getLayer(static_cast<PlayLayer>(i))->objectUID, b->getLayer(static_cast<PlayLayer>(i))->objectUID);
}

// Reads the server's state packet by hand, value by value, to pin the order on the wire. Any field
// added, removed or moved in netSerializeState shifts the reads after it and must be matched here.
TEST(GameController, StateListsLayersSixFiveFourBetweenThreeAndSeven) {
    RolePair pair;
    GameController* gc = rootOf(pair.server)->gameController.get();
    Packet state(PACKET_NETWORK);
    RolePair::as(pair.server, [&] { gc->netSerializeState(state); });
    std::unique_ptr<Packet> in = RolePair::copyForReading(state);
    // The child list (none), then the state part.
    bool hasChildren = true;
    in->doBool(&hasChildren);
    EXPECT_TRUE(hasChildren);
    OqaBase* child = nullptr;
    std::vector<int32_t> children;
    // Pointers are read back as the server, the role that wrote them, so they resolve to the very
    // objects the test compares with.
    RolePair::as(pair.server, [&] {
        for (int i = 0; i < 4; i++) {
            in->doPointer2(&child);
            children.push_back(child ? child->objectUID : 0);
        }
        // A null pointer closes the child list after the four children.
        in->doPointer2(&child);
        EXPECT_EQ(child, nullptr);
        int32_t s = 0, g = 0;
        float t = 0;
        // The values of these two ints and the half float are not compared, but they must be read
        // to bring the packet to the references that follow.
        in->doInt(&s);
        in->doInt(&g);
        in->doHalf(&t);
        const std::vector<OqaBase*> refs = {gc->getBackground(), gc->getForeground(), gc->getPlayfieldBlender(),
                                            gc->getHud(), gc->getDeferredEnemies()};
        for (OqaBase* expected : refs) {
            in->doPointer2(&child);
            EXPECT_EQ(child, expected);
        }
        // Drawing positions from 1.
        const int order[16] = {1, 2, 3, 6, 5, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        // Entries count from 1 and children from 0, hence layer - 1. The fourth entry, 6, stands
        // for child 5, and the sixth, 4, for child 3.
        for (int layer : order) {
            in->doPointer2(&child);
            EXPECT_EQ(child, gc->getPlayfieldBlender()->getChild(layer - 1)) << layer;
        }
    });
    EXPECT_FALSE(in->hasError());
}

// A host's zoom and rail speeds travel raw: a non-finite one makes the
// state malformed, and the client keeps no non-finite value.
TEST(GameController, NonFiniteZoomOrRailSpeedInAStateIsMalformed) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Field {
        const char* name;
        void (*set)(GameController&, float);
        float (*get)(GameController&);
    };
    // Each row writes and reads one field, so the loops can spoil a single value and then inspect
    // all four on the receiving side. The lambdas capture nothing, which lets them convert to
    // plain function pointers.
    const Field fields[] = {
        {"zoom", [](GameController& gc, float f) { gc.getView().setZoomNow(f); },
         [](GameController& gc) { return gc.getView().getZoom(); }},
        {"rail speed", [](GameController& gc, float f) { gc.getCameraRail().speed = f; },
         [](GameController& gc) { return gc.getCameraRail().speed; }},
        {"rail target speed", [](GameController& gc, float f) { gc.getCameraRail().targetSpeed = f; },
         [](GameController& gc) { return gc.getCameraRail().targetSpeed; }},
        {"rail acceleration", [](GameController& gc, float f) { gc.getCameraRail().acceleration = f; },
         [](GameController& gc) { return gc.getCameraRail().acceleration; }},
    };
    struct Value {
        const char* name;
        float value;
    };
    // The finite value is the control: it must pass through unchanged, which shows that refusals
    // come from the value and not from the setup.
    const Value values[] = {{"NaN", nan}, {"+inf", inf}, {"-inf", -inf}, {"finite", -1.5f}};
    for (const Field& field : fields) {
        for (const Value& v : values) {
            SCOPED_TRACE(testing::Message() << field.name << " " << v.name);
            RolePair pair;
            ASSERT_TRUE(pair.join());
            GameController* sent = rootOf(pair.server)->gameController.get();
            GameController* received = rootOf(pair.client)->gameController.get();
            ASSERT_NE(received, nullptr);
            // All four fields get ordinary values first, so the one overwritten by field.set is
            // the only possible cause of an error.
            sent->getView().setZoomNow(1.5f);
            sent->getCameraRail().speed = 2.0f;
            sent->getCameraRail().targetSpeed = 3.0f;
            sent->getCameraRail().acceleration = -1.0f;
            field.set(*sent, v.value);
            Packet state(PACKET_NETWORK);
            RolePair::as(pair.server, [&] { sent->netSerializeState(state); });
            std::unique_ptr<Packet> in = RolePair::copyForReading(state);
            // The same method reads here and writes above; the packet's direction decides which.
            RolePair::as(pair.client, [&] { received->netSerializeState(*in); });
            // Comparing with -1.5 picks out the control case, as NaN and both infinities are
            // unequal to it.
            const bool bFinite = v.value == -1.5f;
            EXPECT_EQ(in->hasError(), !bFinite);
            // All fields are checked, not just the spoiled one, so a bad value cannot slip into a
            // neighbour.
            for (const Field& other : fields) EXPECT_TRUE(std::isfinite(other.get(*received))) << other.name;
            if (bFinite) {
                EXPECT_EQ(field.get(*received), -1.5f);
            }
        }
    }
}

// Both rail distances travel as half floats, whose codes are all finite:
// not-a-number goes as 0, infinity as the largest half.
TEST(GameController, RailDistancesInAStateArriveFinite) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    GameController* sent = rootOf(pair.server)->gameController.get();
    GameController* received = rootOf(pair.client)->gameController.get();
    // Each distance tests one kind of bad value: segmentDistance sends NaN and must arrive as 0,
    // while distance sends infinity and must arrive as 129984. Neither may mark the packet as
    // malformed.
    sent->getCameraRail().segmentDistance = std::numeric_limits<float>::quiet_NaN();
    sent->getCameraRail().distance = std::numeric_limits<float>::infinity();
    Packet state(PACKET_NETWORK);
    RolePair::as(pair.server, [&] { sent->netSerializeState(state); });
    std::unique_ptr<Packet> in = RolePair::copyForReading(state);
    RolePair::as(pair.client, [&] { received->netSerializeState(*in); });
    EXPECT_FALSE(in->hasError());
    EXPECT_EQ(received->getCameraRail().segmentDistance, 0.0f);
    EXPECT_EQ(received->getCameraRail().distance, 129984.0f);
}

TEST(GameController, SetWaveTable) {
    RolePair pair;
    GameController* gc = rootOf(pair.server)->gameController.get();
    struct Case {
        int32_t index;
        int32_t waveIndex, planet, waveInPlanet;
        float waveProgress, planetProgress;
    };
    // An index splits into planet and wave by tens: 55 is planet 5, wave 5. Indexes are held to 0
    // to 120, so -5 becomes 0 and 500 becomes 120. Progress divides by 119 and 11 and stops at 1,
    // which matters for index 120, where 120/119 and 12/11 would exceed it.
    const Case cases[] = {
        {-5, 0, 0, 0, 0.0f, 0.0f},
        {500, 120, 12, 0, 1.0f, 1.0f},
        {55, 55, 5, 5, 55.0f / 119.0f, 5.0f / 11.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        RolePair::as(pair.server, [&] { gc->setWave(c.index); });
        EXPECT_EQ(gc->getWaveIndex(), c.waveIndex);
        EXPECT_EQ(gc->getPlanet(), c.planet);
        EXPECT_EQ(gc->getWaveInPlanet(), c.waveInPlanet);
        EXPECT_FLOAT_EQ(gc->getWaveProgress(), c.waveProgress);
        EXPECT_FLOAT_EQ(gc->getPlanetProgress(), c.planetProgress);
    }
}

namespace {

// An 800 x 480 screen without a window, for the game's cameras.
}  // namespace

TEST(GameController, StartingChapterZoomAndProfile) {
    struct Case {
        int chapter;
        int32_t waveIndex, planet;
        float zoom;
    };
    // Planets 0 and 4 are open space, planet 3 has a scenery level.
    const Case cases[] = {{1, 0, 0, 3.0f}, {5, 40, 4, 3.0f}, {4, 30, 3, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        // The callback fills the profile as the rig is built, and the controller is expected to
        // have taken its chapter, difficulty and unlockables from it. No client joins here.
        GameRig game(GameRig::joinByHand(0, [&](ProfileData& profile) {
            profile.startingChapter = c.chapter;
            profile.difficulty = 2;
            profile.unlockableOn[3] = 1;
        }));
        GameController* gc = game.serverController();
        EXPECT_EQ(gc->getWaveIndex(), c.waveIndex);
        EXPECT_EQ(gc->getPlanet(), c.planet);
        EXPECT_EQ(gc->getWaveInPlanet(), 0);
        EXPECT_EQ(gc->getView().getZoom(), c.zoom);
        EXPECT_EQ(gc->getDifficulty(), 2);
        // An unlockable that is on must appear in both sets; number 11, left off in the profile,
        // must be in neither.
        EXPECT_TRUE(gc->getUnlockables()[3] && gc->getMissionUnlockables()[3]);
        EXPECT_FALSE(gc->getUnlockables()[11] || gc->getMissionUnlockables()[11]);
        // The world scale follows the play-field camera: the zoom.
        EXPECT_FLOAT_EQ(gc->getWorldScale(), c.zoom);
        float l, t, r, b;
        gc->getPlayfieldBounds(&l, &t, &r, &b);
        // Half of the 800 x 480 screen times the zoom, with y pointing up: zoom 3 gives -1200,
        // 720, 1200 and -720.
        EXPECT_EQ(l, -400.0f * c.zoom);
        EXPECT_EQ(t, 240.0f * c.zoom);
        EXPECT_EQ(r, 400.0f * c.zoom);
        EXPECT_EQ(b, -240.0f * c.zoom);
        const float visible[4] = {-400.0f, 240.0f, 400.0f, -240.0f};
        gc->getView().setVisibleRect(visible);
        // The ground is measured up from the bottom of the visible rectangle, so that is set
        // first. With zoom 3 it lies 50 above the bottom, at -190; with zoom 1 it lies 25 above,
        // at -215.
        EXPECT_FLOAT_EQ(gc->getGroundLevel(), -240.0f + (c.zoom + 1.0f) * 12.5f);
    }
}

TEST(GameController, TheHighestChapterRisesInLocalGamesOnly) {
    struct Case {
        int gameType;
        int32_t highest;
    };
    // Wave 55 is on planet 5, so game types 0 and 1 record 5 in the profile while 2 and 3 leave it
    // at 0.
    const Case cases[] = {{0, 5}, {1, 5}, {2, 0}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        GameRig game(GameRig::joinByHand(c.gameType));
        RolePair::as(game.server, [&] { game.serverController()->setWave(55); });
        EXPECT_EQ(game.profile().highestPlanet, c.highest);
        // Planet 12 is past the chapters.
        RolePair::as(game.server, [&] { game.serverController()->setWave(120); });
        // The same value is expected again: planet 12 must neither raise the mark nor reset it.
        EXPECT_EQ(game.profile().highestPlanet, c.highest);
    }
}

TEST(GameController, ClampToShipRect) {
    LoggedEngine engine;
    GameController gc;
    // The order is left, top, right, bottom, with top the larger y.
    const float rect[4] = {-300, 200, 300, -200};
    gc.getView().setShipRect(rect);
    struct Case {
        Vector in, out;
    };
    // Each axis is limited on its own and z is left alone: (-500, 300, 7) becomes (-300, 200, 7),
    // while a point inside the rectangle keeps its place.
    const Case cases[] = {{Vector(-500, 300, 7), Vector(-300, 200, 7)},
                          {Vector(10, -250, 0), Vector(10, -200, 0)},
                          {Vector(350, 0, -1), Vector(300, 0, -1)},
                          {Vector(5, 6, 0), Vector(5, 6, 0)}};
    for (const Case& c : cases) {
        Vector p = c.in;
        gc.clampToShipRect(&p);
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
        EXPECT_EQ(p.z, c.out.z);
    }
}

// Saves a controller in both forms and reads the longer one back. serializeSavegame works in both
// directions, so the bytes left at the end show whether reading matches writing.
TEST(GameController, TheWaveSaveCarriesTwoStatisticsRecordsMore) {
    LoggedEngine engine;
    GameController gc;
    gc.getAwards().planetStats.score.set(77);
    LocalPacket wave, planet;
    gc.serializeSavegame(0, wave);
    gc.serializeSavegame(1, planet);
    // Form 0, the wave save, must be exactly 544 bytes longer than form 1. A change to the size of
    // the additional records has to be carried into this number.
    EXPECT_EQ(wave.usedLength(), planet.usedLength() + 544);
    // Read back into another controller.
    wave.rewindToRead();
    GameController copy;
    copy.serializeSavegame(0, wave);
    EXPECT_EQ(copy.getAwards().planetStats.score.get(), 77);
    // Nothing may remain: leftover bytes would mean that the reader skipped something the writer
    // stored.
    EXPECT_EQ(wave.remaining(), 0);
}

TEST(GameController, ALateJoinerGetsTheSameTree) {
    GameRig game(GameRig::joinByHand());
    Packet initial(PACKET_NETWORK, NetRole::OUTPACKETSIZE);
    // This packet is written only to record its size as a test property; the join below does not
    // use it.
    game.server->writeFullState(&initial);
    RecordProperty("initialStateBytes", initial.usedLength());
    // The game runs on before the client joins.
    RolePair::as(game.server, [&] {
        game.serverController()->setWave(55);
        game.serverController()->playMusic(0);
    });
    // The client joins after the wave has changed, so wave 55, planet 5 and the zoom can reach it
    // only through the state it receives on joining.
    ASSERT_TRUE(game.join());
    EXPECT_TRUE(RolePair::sameObjectMaps(*game.server, *game.client));
    GameController* copy = game.clientController();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getWaveIndex(), 55);
    EXPECT_EQ(copy->getPlanet(), 5);
    EXPECT_EQ(copy->getView().getZoom(), game.serverController()->getView().getZoom());
    for (int i = 0; i < NUM_LAYERS; i++) {
        const PlayLayer layer = static_cast<PlayLayer>(i);
        EXPECT_EQ(copy->getLayer(layer)->objectUID, game.serverController()->getLayer(layer)->objectUID);
    }
    // Both sides must go on numbering from the same UID, or objects created after the join would
    // get different UIDs on the two peers.
    EXPECT_EQ(game.client->nextObjectUID, game.server->nextObjectUID);
}

TEST(GameController, AClientRefusesAStateOutOfRange) {
    struct Case {
        const char* name;
        std::function<void(GameController&)> spoil;
    };
    // The spoiled values go in through plain setters, which, unlike setWave, do not limit them.
    // Several lie just past a valid limit: wave index 121 follows the highest, 120, and planet 13
    // follows 12.
    const Case cases[] = {
        {"difficulty 3", [](GameController& gc) { gc.setDifficulty(3); }},
        {"wave index 121", [](GameController& gc) { gc.setWaveIndex(121); }},
        {"planet 13", [](GameController& gc) { gc.setPlanet(13); }},
        {"wave in planet 10", [](GameController& gc) { gc.setWaveInPlanet(10); }},
        {"scenery planet 12", [](GameController& gc) { gc.getSceneryLoader().choosePlanet(12); }},
        {"music 9", [](GameController& gc) { gc.setMusicNumber(9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig game(GameRig::joinByHand());
        ASSERT_TRUE(game.join());
        // The state is spoiled after the join, so joining succeeds and the resent controller is
        // what the client must reject, ending its session as malformed.
        c.spoil(*game.serverController());
        RolePair::as(game.server, [&] { game.server->sendCopyObject(game.serverController()); });
        EXPECT_FALSE(game.deliverToClient());
        EXPECT_EQ(game.client->exitReason, NetRole::EXIT_MALFORMED);
    }
}
