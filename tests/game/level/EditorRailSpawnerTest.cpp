/*
 * Exercises rail triggers, which hold up to ten linked objects, in two settings. The first two
 * tests write a small level to a file, let a server and a client load it, fire its triggers on the
 * server and compare what appears on each peer. The remaining tests skip the network: a fixture
 * installs an input service, a pointer-event manager and an edited level as engine globals, then
 * sends key events to single objects. In both settings objects are told apart by editor UID, since
 * pointers do not survive the trip through the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/object/Event.h"
#include "fx/TextLine.h"
#include "fx/TextParagraph.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/effects/WarningStrip.h"
#include "game/enemies/Enemy.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/EditorSpeechBubble.h"
#include "game/level/EditorZone.h"
#include "game/player/PlayerObject.h"
#include "game/player/SpeechBubble.h"
#include "platform/ByteBuffer.h"
#include "support/LoggedEngine.h"
#include "support/ShipGame.h"
#include "support/TestEnemySpawner.h"
#include "support/TestLevel.h"
#include "support/TriggerFirer.h"

namespace {

// The planet whose scenery is read from levels/water.lev, the file name both level-loading tests
// write to.
constexpr int PLANET_WATER_LEVEL = 3;
// Fixed UIDs let each peer's own copy be looked up after loading. The value 30 also appears
// literally in the log line expected further down, so the two must change together.
enum : int32_t { TRIGGER = 30, ZONE = 31, BUBBLE = 32, SPAWNER = 33, MUTE_TRIGGER = 34, MUTE_BUBBLE = 35 };

// The test level with a trigger linking a safe zone, a speech bubble and a
// test spawner, and a second trigger linking a bubble of an unknown text.
EditorLevel* triggerLevel() {
    EditorLevel* level = makeTestLevel();
    auto* zone = new EditorZone();
    zone->editorObjectUID = ZONE;
    // The fractions tell truncation from rounding: -100.6 and 50.7 must end up as -100 and 50,
    // where rounding would give -101 and 51, and flooring would give -101 for x.
    zone->position = Vector(-100.6f, 50.7f, 0.0f);
    zone->zoneRadius = 80.0f;
    zone->bIsSafeZone = true;
    auto* bubble = new EditorSpeechBubble();
    bubble->editorObjectUID = BUBBLE;
    // This text id resolves to "English" in the test game, which is what the client's bubble is
    // later expected to show.
    bubble->bubbleTextID = L"LANGUAGENAME";
    auto* spawner = new TestEnemySpawner();
    spawner->editorObjectUID = SPAWNER;
    auto* mute = new EditorSpeechBubble();
    mute->editorObjectUID = MUTE_BUBBLE;
    mute->bubbleTextID = L"NO_SUCH_TEXT";
    // The casts give the braced list a single element type; with three different pointer types the
    // loop would not compile.
    for (A99Object* o : {static_cast<A99Object*>(zone), static_cast<A99Object*>(bubble),
                         static_cast<A99Object*>(spawner), static_cast<A99Object*>(mute)})
        level->miscList->appendChild(o);
    auto* trigger = new EditorRailSpawner();
    trigger->editorObjectUID = TRIGGER;
    trigger->railActivationLength = 200.0f;
    // The links sit in slots 0, 3 and 9 with gaps between them, so firing must step over empty
    // slots and still reach the last one.
    trigger->pSpawned[0].set(zone);
    trigger->pSpawned[3].set(bubble);
    trigger->pSpawned[9].set(spawner);
    level->triggerList->appendChild(trigger);
    auto* muteTrigger = new EditorRailSpawner();
    muteTrigger->editorObjectUID = MUTE_TRIGGER;
    muteTrigger->railActivationLength = 100.0f;
    muteTrigger->pSpawned[0].set(mute);
    level->triggerList->appendChild(muteTrigger);
    return level;
}

// Chooses the planet on both peers before the server alone is told to load its scenery. The three
// steps leave the client time to follow, so callers can look at both levels afterwards.
void loadWaterLevel(GameRig& rig) {
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)})
        GameRig::controllerOf(role)->getSceneryLoader().choosePlanet(PLANET_WATER_LEVEL);
    rig.onServer([&] { GameRig::controllerOf(rig.server)->loadPlanetScenery(); });
    rig.step(3);
}

OqaBase* editorObjectOn(NetRole* role, int32_t uid) {
    EditorLevel* level = GameRig::controllerOf(role)->getSceneryLoader().getLevel();
    // Null when the peer has no level. Callers dereference the result directly, so they must first
    // have asserted that the level was loaded.
    return level ? level->findEditorObjectByUID(uid) : nullptr;
}

template <class T>
std::vector<T*> childrenOf(OqaBase* layer) {
    // Collects direct children only, in list order. The dynamic_cast also accepts derived types,
    // so asking for a base type finds its subclasses too.
    std::vector<T*> found;
    for (BasicLink* link = layer->firstChild; link; link = link->next)
        if (T* t = dynamic_cast<T*>(static_cast<OqaBase*>(link))) found.push_back(t);
    return found;
}

std::wstring shownText(const SpeechBubble& bubble) {
    std::wstring out;
    // A bubble whose time has run out counts as showing nothing, even if it still holds a
    // paragraph.
    if (!bubble.paragraph || bubble.displayTime <= 0) return out;
    for (int l = 0; l < bubble.paragraph->getLineCount(); ++l) {
        const TextLine* line = bubble.paragraph->getLine(l);
        // Pieces and lines are joined without a separator, so lines "ab" and "cd" would read
        // "abcd".
        for (int p = 0; p < line->getPieceCount(); ++p) out += line->getPiece(p)->text;
    }
    return out;
}

}  // namespace

TEST(EditorRailSpawner, FiredOnBothRolesItsLinksSpawnAlike) {
    ShipGame game;
    game.addDataSetStubs();
    LevelPictures pictures;
    EditorLevel* level = triggerLevel();
    // Both peers read the level back from this file, so the original can be deleted before either
    // loads it.
    writeLevelFile("levels/water.lev", level);
    delete level;
    loadWaterLevel(game);
    // These stop the test on failure, because the checks below dereference the levels and the
    // client's ship.
    ASSERT_NE(game.serverController()->getSceneryLoader().getLevel(), nullptr);
    ASSERT_NE(game.clientController()->getSceneryLoader().getLevel(), nullptr);
    ASSERT_NE(game.clientShip(), nullptr);
    const std::vector<NetRole*> roles = {game.server, game.client};

    // A bubble of an unknown text shows nothing.
    game.onServer([&] { TriggerFirer::fire(game.serverController(), MUTE_TRIGGER); });
    game.frame(2);
    EXPECT_EQ(shownText(game.clientShip()->speechBubble), L"");

    game.onServer([&] { TriggerFirer::fire(game.serverController(), TRIGGER); });
    game.frame(2);
    EXPECT_TRUE(game.inLockStep());
    for (NetRole* role : roles) {
        SCOPED_TRACE(role == game.server ? "server" : "client");
        GameController* gc = GameRig::controllerOf(role);
        // The enemy in the enemy layer, recorded by its spawner.
        const std::vector<Enemy*> enemies = childrenOf<Enemy>(gc->getLayer(LAYER_ENEMIES));
        ASSERT_EQ(enemies.size(), 1u);
        auto* spawner = static_cast<A99Object*>(editorObjectOn(role, SPAWNER));
        // Compared within one role: the spawner on each peer must record that peer's own enemy,
        // not merely some enemy.
        EXPECT_EQ(spawner->runtime_getSpawnedObject(0), enemies[0]);
        // Zone and bubble list nothing.
        EXPECT_EQ(static_cast<A99Object*>(editorObjectOn(role, ZONE))->spawnedObjects.firstChild, nullptr);
        EXPECT_EQ(static_cast<A99Object*>(editorObjectOn(role, BUBBLE))->spawnedObjects.firstChild, nullptr);
        EXPECT_TRUE(static_cast<EditorRailSpawner*>(editorObjectOn(role, TRIGGER))->bFired);
    }
    // Looks at the raw list, so a second child of a type other than Enemy would be noticed as
    // well. The size assertion in the loop guarantees that firstChild is not null here.
    EXPECT_EQ(game.serverController()->getLayer(LAYER_ENEMIES)->firstChild->next, nullptr);
    // One strip, on the client only, at the zone's play-field point in whole units.
    EXPECT_TRUE(childrenOf<WarningStrip>(game.serverController()->getLayer(LAYER_EFFECTS_BACK)).empty());
    const std::vector<SafeZoneStrip*> strips =
        childrenOf<SafeZoneStrip>(game.clientController()->getLayer(LAYER_EFFECTS_BACK));
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0]->position.x, -100.0f);
    EXPECT_EQ(strips[0]->position.y, 50.0f);
    EXPECT_TRUE(childrenOf<DangerZoneStrip>(game.clientController()->getLayer(LAYER_EFFECTS_BACK)).empty());
    // One bubble, on the client's ship.
    EXPECT_EQ(shownText(game.clientShip()->speechBubble), L"English");
    EXPECT_EQ(shownText(game.serverShip()->speechBubble), L"");

    // Fired until the level re-arms its triggers on every peer.
    game.frame(5);
    for (NetRole* role : roles) EXPECT_TRUE(static_cast<EditorRailSpawner*>(editorObjectOn(role, TRIGGER))->bFired);
    game.onServer([&] { GameControllerResetLevelTriggersRPC::send(game.serverController()); });
    game.frame(2);
    // The second trigger was fired at the start of the test, so the reset is checked beyond the
    // first entry of the trigger list.
    for (NetRole* role : roles) {
        EXPECT_FALSE(static_cast<EditorRailSpawner*>(editorObjectOn(role, TRIGGER))->bFired);
        EXPECT_FALSE(static_cast<EditorRailSpawner*>(editorObjectOn(role, MUTE_TRIGGER))->bFired);
    }
    EXPECT_TRUE(game.inLockStep());
}

TEST(EditorRailSpawner, ALevelWhoseTriggerLinksARailNodeIsNotPlayed) {
    ShipGame game;
    LevelPictures pictures;
    EditorLevel* level = triggerLevel();
    // The first child is the trigger with UID 30, appended first. Slot 5 is one that
    // triggerLevel() leaves empty, so the rail node is added to valid links rather than replacing
    // one.
    static_cast<EditorRailSpawner*>(level->triggerList->firstChild)
        ->pSpawned[5]
        .set(static_cast<A99Object*>(level->cameraRailNodeList->firstChild));
    writeLevelFile("levels/water.lev", level);
    delete level;
    loadWaterLevel(game);
    const std::string log = game.readLog();
    const std::string line =
        "Level ./levels/water.lev not loaded: _06fc5b05, editor UID 30: trigger slot names what cannot spawn.";
    size_t n = 0;
    // Searching on from at + 1 counts every occurrence. Two are expected, one for each peer that
    // refuses the file.
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(game.serverController()->getSceneryLoader().getLevel(), nullptr);
    EXPECT_EQ(game.clientController()->getSceneryLoader().getLevel(), nullptr);
    EXPECT_TRUE(game.inLockStep());
}

namespace {

// A level being edited, with an input service and a pointer-event manager:
// rail nodes at (0, 0), (400, 0), (400, 300); the pointer in the front layer.
struct TriggerEditing {
    // Declared first, so it is constructed before and destroyed after all the other members, which
    // use the engine.
    LoggedEngine logged;
    LevelPictures pictures;
    // The 29 is the text's length without the closing null: 11 characters in the first line and 18
    // in the second, newlines included. It must change with the text.
    MemoryIniFile config{ByteBuffer("[OqaInput]\nbTrackJoystick=No\n", 29)};
    // Member initialisers run before the constructor body, so this still captures the config that
    // the body then replaces.
    MemoryIniFile* previousConfig = OQA->pUserConfig;
    // Held by pointer so that it can be created in the constructor body, once the config is in
    // place.
    std::unique_ptr<OqaInput> inputService;
    PointerEventManager manager;
    EditorLevel level;

    TriggerEditing() {
        OQA->pUserConfig = &config;
        inputService = std::make_unique<OqaInput>();
        OQA->pInput = inputService.get();
        OQA->pPointerEventManager = &manager;
        level.local_buildLevelStructure();
        // The segments are 400 and 300 long, so the corner lies at length 400 and the rail ends at
        // 700. The expected activation lengths build on these numbers.
        const Vector places[3] = {{0.0f, 0.0f, 0.0f}, {400.0f, 0.0f, 0.0f}, {400.0f, 300.0f, 0.0f}};
        for (const Vector& p : places) {
            auto* node = new EditorCameraRailNode();
            node->position = p;
            level.cameraRailNodeList->appendChild(node);
        }
        level.numberCameraRail();
        // A non-null theLevel is what counts as editing; tests set it to null to play the case
        // outside editing.
        EditorLevel::theLevel = &level;
    }
    // The globals point at members, so they are cleared before those members go. The input service
    // is destroyed while its config is still installed, and the earlier config comes back last.
    ~TriggerEditing() {
        EditorLevel::theLevel = nullptr;
        OQA->pPointerEventManager = nullptr;
        OQA->pInput = nullptr;
        inputService.reset();
        OQA->pUserConfig = previousConfig;
    }
    // The key pressed in this frame with the modifier state, the pointer at p
    // over the object (NULL: none); the key event to the target.
    bool press(OqaBase* target, int key, int modifier, const Vector& p, OqaBase* under) {
        OqaInput& input = *inputService;
        // Clearing both states makes the key down now and up in the previous frame. Without this,
        // pressing the same key twice in a row would look like one key held.
        std::fill(std::begin(input.keyState), std::end(input.keyState), 0);
        std::fill(std::begin(input.previousKeyState), std::end(input.previousKeyState), 0);
        input.keyState[key] = 1;
        // The tests pass 1 for Shift, 2 for Ctrl and 0 for no modifier.
        input.modifierState = modifier;
        level.layers[EditorLevel::LAYER_FRONT]->pointerPos = p;
        manager.hoverObject.set(under);
        // The result tells whether the target consumed the key.
        return sendEvent(&manager, EVENT_KEY, &manager, target);
    }
    EditorRailSpawner* newTrigger() {
        auto* trigger = new EditorRailSpawner();
        level.layers[EditorLevel::LAYER_FRONT]->appendChild(trigger);
        return trigger;
    }
    A99Object* newTarget() {
        auto* target = new EditorZone();
        level.miscList->appendChild(target);
        return target;
    }
};

std::vector<int32_t> slotUIDs(const EditorRailSpawner* trigger) {
    std::vector<int32_t> uids;
    // An empty slot gives -1, because 0 is a real UID here: that of the trigger itself.
    for (const ObjectRef<A99Object>& slot : trigger->pSpawned) uids.push_back(slot.get() ? slot->editorObjectUID : -1);
    return uids;
}

}  // namespace

TEST(EditorRailSpawner, CtrlLFillsTakesOutAndReplacesSlots) {
    TriggerEditing e;
    // Created before the targets, as the expected UIDs follow the order of creation.
    EditorRailSpawner* trigger = e.newTrigger();
    std::vector<A99Object*> targets;
    for (int i = 0; i < 11; ++i) targets.push_back(e.newTarget());
    struct Step {
        int target;  // index into targets; -1: the trigger itself
        std::vector<int32_t> slots;
    };
    // UIDs: the trigger 0, the targets 1 to 11.
    const Step steps[] = {
        {0, {1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {-1, {1, 0, -1, -1, -1, -1, -1, -1, -1, -1}},
        {0, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {-1, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    // The steps build on each other. Ctrl+L over an unlinked object puts it in the first free
    // slot; over a linked one it takes it out and closes the gap, so the trigger's own 0 moves
    // from slot 1 to slot 0.
    for (const Step& s : steps) {
        A99Object* under = s.target < 0 ? static_cast<A99Object*>(trigger) : targets[s.target];
        EXPECT_TRUE(e.press(trigger, DIK_L, 2, Vector(), under));
        EXPECT_EQ(slotUIDs(trigger), s.slots);
    }
    for (int i = 0; i < 10; ++i) e.press(trigger, DIK_L, 2, Vector(), targets[i]);
    EXPECT_EQ(slotUIDs(trigger), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // An eleventh object replaces slot 9.
    e.press(trigger, DIK_L, 2, Vector(), targets[10]);
    EXPECT_EQ(slotUIDs(trigger), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
    // The object of slot 3 out: 4 to 9 move down, 9 empties.
    e.press(trigger, DIK_L, 2, Vector(), targets[3]);
    EXPECT_EQ(slotUIDs(trigger), (std::vector<int32_t>{1, 2, 3, 5, 6, 7, 8, 9, 11, -1}));
    // Not an A99Object, no modifier or Shift: nothing.
    e.press(trigger, DIK_L, 2, Vector(), e.level.miscList.get());
    // targets[3] is no longer linked and slot 9 is free, so a press that wrongly worked would show
    // up as a 4 at the end.
    e.press(trigger, DIK_L, 0, Vector(), targets[3]);
    e.press(trigger, DIK_L, 1, Vector(), targets[3]);
    EXPECT_EQ(slotUIDs(trigger), (std::vector<int32_t>{1, 2, 3, 5, 6, 7, 8, 9, 11, -1}));
    // A deleted target leaves its slot empty.
    delete targets[5];
    EXPECT_EQ(slotUIDs(trigger), (std::vector<int32_t>{1, 2, 3, 5, -1, 7, 8, 9, 11, -1}));
}

TEST(EditorRailSpawner, AAndMovesPutTheActivationLengthAtTheNearestRailPoint) {
    TriggerEditing e;
    EditorRailSpawner* trigger = e.newTrigger();
    struct Case {
        const char* name;
        bool bKeyA;  // else a move of the trigger to the point
        int modifier;
        Vector at;
        float length;
    };
    // The length is measured along the rail to the nearest point and kept within 0 to 700. For
    // (430, 100) that point is (400, 100), giving 400 + 100 = 500. For (450, 10) the second
    // segment is 50 away and the first about 51, giving 410. Order matters: the Shift case expects
    // the 700 left by the case before it.
    const Case cases[] = {
        {"A over the first segment", true, 0, {150.0f, 40.0f, 0.0f}, 150.0f},
        {"A over the second segment", true, 0, {430.0f, 100.0f, 0.0f}, 500.0f},
        {"A before the rail", true, 0, {-50.0f, 0.0f, 0.0f}, 0.0f},
        {"A past the rail", true, 0, {400.0f, 900.0f, 0.0f}, 700.0f},
        {"Shift+A changes nothing", true, 1, {150.0f, 40.0f, 0.0f}, 700.0f},
        {"a move", false, 0, {250.0f, -20.0f, 0.0f}, 250.0f},
        {"a move next to the corner", false, 0, {450.0f, 10.0f, 0.0f}, 410.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bKeyA) {
            e.press(trigger, DIK_A, c.modifier, c.at, nullptr);
        } else {
            // moveBy takes an offset, so the current position is subtracted to land exactly on the
            // case's point.
            trigger->moveBy(c.at.x - trigger->position.x, c.at.y - trigger->position.y, 0.0f);
            EXPECT_EQ(trigger->position, c.at);
        }
        EXPECT_FLOAT_EQ(trigger->railActivationLength, c.length);
    }
    // Outside editing the key is not the trigger's.
    EditorLevel::theLevel = nullptr;
    // Handled, this press would give 150; the 410 of the last move must stay.
    e.press(trigger, DIK_A, 0, Vector(150.0f, 40.0f, 0.0f), nullptr);
    EXPECT_FLOAT_EQ(trigger->railActivationLength, 410.0f);
    EditorLevel::theLevel = &e.level;
}

TEST(EditorRailSpawner, ERadiusOfZonesAndCircles) {
    TriggerEditing e;
    auto* zone = new EditorZone();
    zone->position = Vector(10.0f, 20.0f, 0.0f);
    auto* circle = new EditorHelperCircle();
    circle->position = Vector(10.0f, 20.0f, 0.0f);
    // Both objects stand at the same spot, so one table of pointer positions and radii serves for
    // both.
    for (OqaBase* o : {static_cast<OqaBase*>(zone), static_cast<OqaBase*>(circle)})
        e.level.layers[EditorLevel::LAYER_FRONT]->appendChild(o);
    struct Case {
        const char* name;
        int modifier;
        bool bEditing;
        Vector pointer;
        bool bConsumed;
        float radius;
    };
    // The radius is the distance from the object to the pointer: offset (30, 40) gives 50 and
    // (-12, 5) gives 13. The two refused presses have offset (3, 4) and would give 5, so the 0
    // left by the case before them shows that nothing changed. A press on the spot is still
    // consumed, although its radius is 0.
    const Case cases[] = {
        {"3-4-5", 0, true, {40.0f, 60.0f, 0.0f}, true, 50.0f},
        {"on the spot", 0, true, {10.0f, 20.0f, 0.0f}, true, 0.0f},
        {"with Ctrl", 2, true, {13.0f, 24.0f, 0.0f}, false, 0.0f},
        {"outside editing", 0, false, {13.0f, 24.0f, 0.0f}, false, 0.0f},
        {"5-12-13", 0, true, {-2.0f, 25.0f, 0.0f}, true, 13.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorLevel::theLevel = c.bEditing ? &e.level : nullptr;
        EXPECT_EQ(e.press(zone, DIK_E, c.modifier, c.pointer, nullptr), c.bConsumed);
        EXPECT_EQ(e.press(circle, DIK_E, c.modifier, c.pointer, nullptr), c.bConsumed);
        EXPECT_FLOAT_EQ(zone->zoneRadius, c.radius);
        EXPECT_FLOAT_EQ(circle->circleRadius, c.radius);
    }
    EditorLevel::theLevel = &e.level;
}
