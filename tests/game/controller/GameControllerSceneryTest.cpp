/*
 * Runs scenery loading on a server and its clients and checks that the peers agree on the result.
 * A test writes a level to disk, loose or inside an archive, sets the planet on the controllers
 * and lets the server issue the load call, which each peer carries out by reading the level for
 * itself. The outcome is read from the controllers' scenery layers, the loader's level pointer and
 * the shared log, where each peer adds its own line. A level that cannot be read must leave the
 * planet bare while the client stays connected and in lock step.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/controller/GameController.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/framework/CreateInOrder.h"
#include "engine/core/io/WadFormat.h"
#include "game/level/HelperCollisionCircle.h"
#include "game/level/HelperCollisionCircleRPCs.h"
#include "support/GameRig.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"
#include "wadwriter/WadWriter.h"

namespace {

// The tests pair planet 3 with levels/water.lev; planet 4 is open space, so loading it must clear
// whatever planet 3 left behind.
constexpr int PLANET_WATER = 3;
constexpr int PLANET_OPEN = 4;

// The search resumes one character after each hit, so overlapping matches would count as well. Log
// checks rely on the total, since one line is expected per peer.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Walks the sibling chain from firstChild, so only direct children count and an empty layer gives
// 0.
int children(const OqaBase* layer) {
    int n = 0;
    for (BasicLink* link = layer->firstChild; link; link = link->next) ++n;
    return n;
}

// Both controllers on the planet, then the call from the server, delivered.
void loadScenery(GameRig& rig, int planet) {
    // The planet is set directly on each controller, late clients included, because the server's
    // call below is made without a planet and each peer must already know which one to load.
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)})
        GameRig::controllerOf(role)->getSceneryLoader().choosePlanet(planet);
    for (const std::unique_ptr<GameClient>& late : rig.lateClients)
        GameRig::controllerOf(late.get())->getSceneryLoader().choosePlanet(planet);
    rig.onServer([&] { GameRig::controllerOf(rig.server)->loadPlanetScenery(); });
    rig.step(3);
}

// Serializes the test level, lets the caller damage the bytes, then writes them where planet 3
// looks for its level. It returns void because a gtest ASSERT needs that; a failed ASSERT here
// leaves only this helper, not the calling test.
void writeWaterLevel(const std::function<void(std::vector<uint8_t>&)>& change = {}) {
    EditorLevel* level = makeTestLevel();
    std::vector<uint8_t> bytes = levelBytes(level);
    delete level;
    if (change) change(bytes);
    std::filesystem::create_directories("levels");
    // Binary mode keeps the bytes exact on Windows, and "w" replaces a file written by an earlier
    // case.
    FILE* file = std::fopen("levels/water.lev", "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

}  // namespace

// Follows one level through its whole life in a single rig: load, late join, repeated load, a
// collision circle bound to it, and removal. The steps build on each other; the expected log count
// of 3, for example, includes the late client's own load.
TEST(GameControllerScenery, LevelLoadsOnEveryPeerAndLeavesWithOpenSpace) {
    GameRig rig;
    rig.addSkin(L"vantrelle:0");
    writeWaterLevel();
    loadScenery(rig, PLANET_WATER);

    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
        GameController* controller = GameRig::controllerOf(role);
        ASSERT_NE(controller->getSceneryLoader().getLevel(), nullptr);
        EXPECT_EQ(controller->getSceneryLoader().getLevel()->planetIndex, PLANET_WATER);
        // Rear parallax, rear, front, front parallax into the four scenery layers.
        const PlayLayer orders[4] = {LAYER_SCENERY1, LAYER_SCENERY2, LAYER_SCENERY3, LAYER_SCENERY4};
        // Runs in parallel with orders: index 0 expects the rear parallax layer in LAYER_SCENERY1
        // at 0.5, index 3 the front parallax layer in LAYER_SCENERY4 at 2.0.
        const float scalings[4] = {0.5f, 1.0f, 1.0f, 2.0f};
        for (int i = 0; i < 4; ++i) {
            OqaBase* layer = controller->getLayer(orders[i]);
            ASSERT_EQ(children(layer), 1) << orders[i];
            ContextParallaxLayer* moved = dynamic_cast<ContextParallaxLayer*>(
                static_cast<OqaBase*>(layer->firstChild));
            ASSERT_NE(moved, nullptr);
            EXPECT_EQ(moved->parallaxScaling.x, scalings[i]);
            // Each peer reads these layers from the file itself, and they are expected to carry -1
            // as their UID.
            EXPECT_EQ(moved->objectUID, -1);
        }
        EXPECT_EQ(children(static_cast<OqaBase*>(controller->getLayer(LAYER_SCENERY3)->firstChild)), 1);  // the logo
        // Circle 7 must still be found in the level's own collision list after the layers have
        // moved out, because the in-game circle created further down refers to it by that UID.
        EXPECT_NE(EditorLevel::findObjectByUID(controller->getSceneryLoader().getLevel()->collisionList.get(), 7),
                  nullptr);
    }
    std::string log = rig.readLog();
    // The total of 2 and the two checks by side belong together: the total alone would also pass
    // if one peer had loaded twice.
    EXPECT_EQ(count(log, "Level loaded in "), 2);
    EXPECT_EQ(count(log, "S       local_loadPlanetScenery |   Level loaded in "), 1);
    EXPECT_EQ(count(log, "     C  local_loadPlanetScenery |   Level loaded in "), 1);
    EXPECT_TRUE(rig.inLockStep());

    // A client joining now reads the level as it takes the world.
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    GameController* lateController = GameRig::controllerOf(late);
    ASSERT_NE(lateController->getSceneryLoader().getLevel(), nullptr);
    EXPECT_EQ(children(lateController->getLayer(LAYER_SCENERY4)), 1);
    // The third line is the late client's; the two earlier peers must not reload when someone
    // joins.
    EXPECT_EQ(count(rig.readLog(), "Level loaded in "), 3);
    EXPECT_TRUE(rig.inLockStep());

    // The same planet again keeps the level and logs nothing.
    EditorLevel* kept = GameRig::controllerOf(rig.client)->getSceneryLoader().getLevel();
    // An unchanged pointer shows that the level was not deleted and rebuilt, and a count still at
    // 3 that none of the three peers read the file again.
    loadScenery(rig, PLANET_WATER);
    EXPECT_EQ(GameRig::controllerOf(rig.client)->getSceneryLoader().getLevel(), kept);
    EXPECT_EQ(count(rig.readLog(), "Level loaded in "), 3);

    // An in-game circle of the level's circle 7 ...
    int32_t helperUID = 0;
    rig.onServer([&] {
        GameController* controller = GameRig::controllerOf(rig.server);
        const float rect[4] = {-400.0f, 240.0f, 400.0f, -240.0f};
        controller->getView().setVisibleRect(rect);
        // Only the number 7 is passed for the editor circle, so each peer has to look it up in its
        // own copy of the level. The helper's UID is kept to find its twin on both sides.
        helperUID = createInOrder(new HelperCollisionCircle(), controller->getLayer(LAYER_WAVE_HELPERS),
                                  [](HelperCollisionCircle* h) { HelperCollisionCircleConstructRPC::send(h, 7); })
                        ->objectUID;
    });
    rig.step(2);
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
        HelperCollisionCircle* helper = GameRig::twin<HelperCollisionCircle>(role, helperUID);
        ASSERT_NE(helper, nullptr);
        EXPECT_NE(helper->pEditorCircle.get(), nullptr);
    }

    // ... loses its editor circle with the level. Open space empties the
    // scenery layers and the level helpers.
    GameRig::controllerOf(rig.client)->getLayer(LAYER_LEVEL_HELPERS)->appendChild(new OqaBase());
    // The child appended just before exists on the client alone and gives LAYER_LEVEL_HELPERS
    // something to lose, so the check for 0 children there is not met by a layer that was empty
    // anyway.
    loadScenery(rig, PLANET_OPEN);
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client),
                          static_cast<NetRole*>(late)}) {
        GameController* controller = GameRig::controllerOf(role);
        EXPECT_EQ(controller->getSceneryLoader().getLevel(), nullptr);
        for (PlayLayer layer : {LAYER_SCENERY1, LAYER_SCENERY2, LAYER_LEVEL_HELPERS, LAYER_SCENERY3, LAYER_SCENERY4})
            EXPECT_EQ(children(controller->getLayer(layer)), 0) << layer;
    }
    EXPECT_EQ(count(rig.readLog(), "Level loaded in "), 3);
    // The helper circles are looked up only after three more steps; by then they must be gone on
    // both peers, since their editor circle left with the level.
    rig.step(3);
    EXPECT_EQ(GameRig::twin<HelperCollisionCircle>(rig.server, helperUID), nullptr);
    EXPECT_EQ(GameRig::twin<HelperCollisionCircle>(rig.client, helperUID), nullptr);
    EXPECT_TRUE(rig.inLockStep());
}

// Each case gets a fresh rig and must end the same way: one refusal line per peer, no level, empty
// scenery layers and a client that is still connected.
TEST(GameControllerScenery, BadOrMissingLevelLeavesThePlanetWithoutScenery) {
    struct Case {
        const char* name;
        bool bWrite;
        std::function<void(std::vector<uint8_t>&)> change;
        const char* logged;
    };
    // The missing case stands first, before the others write the file. Truncation drops the last 9
    // bytes and garbage replaces the content with 40 bytes of 0xEE; for these two only the start
    // of the message is compared, not the reason after it.
    const Case cases[] = {
        {"missing", false, nullptr, "Level ./levels/water.lev not loaded: file not found."},
        {"truncated", true, [](std::vector<uint8_t>& b) { b.resize(b.size() - 9); },
         "Level ./levels/water.lev not loaded: "},
        {"garbage", true, [](std::vector<uint8_t>& b) { b.assign(40, 0xEE); }, "Level ./levels/water.lev not loaded: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig;
        rig.addSkin(L"vantrelle:0");
        if (c.bWrite) writeWaterLevel(c.change);
        loadScenery(rig, PLANET_WATER);
        const std::string log = rig.readLog();
        EXPECT_EQ(count(log, c.logged), 2);
        EXPECT_EQ(count(log, "Level loaded in "), 0);
        for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
            GameController* controller = GameRig::controllerOf(role);
            EXPECT_EQ(controller->getSceneryLoader().getLevel(), nullptr);
            for (PlayLayer layer : {LAYER_SCENERY1, LAYER_SCENERY2, LAYER_SCENERY3, LAYER_SCENERY4})
                EXPECT_EQ(children(controller->getLayer(layer)), 0);
        }
        EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
        EXPECT_TRUE(rig.inLockStep());
    }
}

// A level stored compressed in a levels archive is outside input like a loose
// one: an entry that does not read is refused with its reason, never fatal.
TEST(GameControllerScenery, LevelEntryThatDoesNotReadLeavesThePlanetWithoutScenery) {
    std::vector<uint8_t> level;
    {
        // The engine and the pictures are needed only to build the level. The block ends them
        // before the first GameRig is made, and just the serialized bytes live on.
        LoggedEngine engine;
        LevelPictures pictures;
        EditorLevel* made = makeTestLevel();
        level = levelBytes(made);
        delete made;
    }
    WadWriter writer;
    ASSERT_TRUE(writer.add(L"./levels/water.lev", level.data(), static_cast<int>(level.size()), true));
    const std::vector<uint8_t> good = writer.toBytes();
    // The archive has a single entry, so its directory record follows the header directly. The
    // test uses three fields of it: the data offset at 80, the unpacked size at 84 and the stored
    // size at 88.
    const uint32_t offset = WadFormat::readU32(good.data() + WAD_HEADER_SIZE + 80);
    const uint32_t stored = WadFormat::readU32(good.data() + WAD_HEADER_SIZE + 88);
    ASSERT_LT(stored, level.size());  // stored compressed

    std::vector<uint8_t> garbled = good;
    // Only the stored data is overwritten and the directory stays intact, so the archive can still
    // be mounted and the failure comes from zlib, whose -3 is its data error.
    memset(garbled.data() + offset, 0xFF, stored);
    std::vector<uint8_t> longerClaim = good;
    // The compressed stream remains valid; only the claimed size is one byte too large, so the
    // mismatch shows after inflating.
    WadFormat::writeU32(longerClaim.data() + WAD_HEADER_SIZE + 84, static_cast<uint32_t>(level.size() + 1));
    struct Case {
        const char* name;
        const std::vector<uint8_t>* archive;
        bool bShrinkAfterMounting;
        std::string logged;  // empty: the level loads
    };
    const std::string refused = "Level ./levels/water.lev not loaded: archive QV5demo.dat.levels: ";
    const Case cases[] = {
        {"whole", &good, false, ""},
        {"garbled", &garbled, false, refused + "the entry does not inflate (zlib error -3)."},
        {"longer claim", &longerClaim, false,
         refused + "the entry inflates to " + std::to_string(level.size()) + " bytes instead of " +
             std::to_string(level.size() + 1) + "."},
        {"shrunk", &good, true,
         refused + "the entry at offset " + std::to_string(offset) + " with " + std::to_string(stored) +
             " stored bytes does not fit the file of " + std::to_string(good.size() - 1) + " bytes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig;
        rig.addSkin(L"vantrelle:0");
        writeFileBytes("QV5demo.dat.levels", std::string(c.archive->begin(), c.archive->end()));
        rig.files.useWad(L"QV5demo.dat.levels");
        // The file loses its last byte after mounting, so the directory already read describes an
        // entry that ends beyond the file. The refusal must name the current size, good.size() -
        // 1.
        if (c.bShrinkAfterMounting)
            writeFileBytes("QV5demo.dat.levels", std::string(c.archive->begin(), c.archive->end() - 1));
        // The archive is consulted only while the scenery loads; the flag is set back straight
        // afterwards for the rest of the case.
        rig.files.bBypassWad = false;
        loadScenery(rig, PLANET_WATER);
        rig.files.bBypassWad = true;

        const std::string log = rig.readLog();
        const bool bRefused = !c.logged.empty();
        EXPECT_EQ(count(log, "Level loaded in "), bRefused ? 0 : 2);
        if (bRefused) {
            EXPECT_EQ(count(log, c.logged), 2) << log;
        }
        for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
            GameController* controller = GameRig::controllerOf(role);
            // Compares both ways: a refused level must be absent, and the whole archive must
            // produce one.
            EXPECT_EQ(controller->getSceneryLoader().getLevel() == nullptr, bRefused);
            if (bRefused) {
                for (PlayLayer layer : {LAYER_SCENERY1, LAYER_SCENERY2, LAYER_SCENERY3, LAYER_SCENERY4})
                    EXPECT_EQ(children(controller->getLayer(layer)), 0);
            }
        }
        EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
        EXPECT_TRUE(rig.inLockStep());
    }
}
