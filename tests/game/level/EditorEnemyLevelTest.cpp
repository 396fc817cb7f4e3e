// Editor enemies in a level: one trigger spawning every kind on every peer
// in lock step, a client joining later, the bosses' fights starting, and
// the levels a load refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "EnemySpawnRig.h"
#include "game/bosses/BossCaveA.h"
#include "game/bosses/BossCoopA.h"
#include "game/bosses/BossIceA.h"
#include "game/bosses/BossJellyfishA.h"
#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorEnemy.h"
#include "game/level/EditorEnemyBossCave.h"
#include "game/level/EditorEnemyBossCoop.h"
#include "game/level/EditorEnemyBossIce.h"
#include "game/level/EditorEnemyBossJellyfish.h"
#include "game/level/EditorEnemyChaingun.h"
#include "game/level/EditorEnemyChick.h"
#include "game/level/EditorEnemyChickScuba.h"
#include "game/level/EditorEnemyChickTumble.h"
#include "game/level/EditorEnemyDummy.h"
#include "game/level/EditorEnemyGroupDelay.h"
#include "game/level/EditorEnemyGroupFirstN.h"
#include "game/level/EditorEnemyGroupSimple.h"
#include "game/level/EditorEnemyJellyfish.h"
#include "game/level/EditorEnemyMixer.h"
#include "game/level/EditorEnemyRazizor.h"
#include "game/level/EditorEnemyRazizorMetal.h"
#include "game/level/EditorEnemyRazizorPilot.h"
#include "game/level/EditorEnemySphereShip5.h"
#include "game/level/EditorEnemySubmarine.h"
#include "game/level/EditorEnemyUfoSaucerChick.h"
#include "game/level/EditorEnemyUfoSaucerRazizor.h"
#include "game/level/EditorHelperGrid.h"
#include "game/level/EditorNavCommand.h"
#include "game/level/EditorNavDelay.h"
#include "game/level/EditorNavGlueToGrid.h"
#include "game/level/EditorNavGlueToScenery.h"
#include "game/level/EditorNavGotoBezierGlued.h"
#include "game/level/EditorNavStatic.h"
#include "game/level/EditorNavigator.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/LevelFile.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "support/ExpectLevelRead.h"
#include "support/IceFigurePaint.h"
#include "support/LoggedEngine.h"

namespace {

// Fires one trigger on a level full of enemies and compares what server and client made of it:
// live objects per editor enemy, navigator programs as text, and positions bit by bit over 60
// frames. The remaining tests play nothing: they build a small level and load it, expecting either
// a refusal with a given reason or a value raised to the smallest one allowed. Editor UIDs tie the
// copies together, since each peer and each reloaded level has editor objects of its own.
enum : int32_t {
    LEVEL_TRIGGER = 400,
    LEVEL_GROUP = 401,
    LEVEL_COOP = 402,
    LEVEL_JELLY_BOSS = 403,
    LEVEL_CAVE_BOSS = 404,
    LEVEL_ICE_BOSS = 405,
    LEVEL_FIRST = 410
};

// Every spawnable kind behind one trigger: ten in a simple group, the
// chickens and two bosses in the trigger's own slots; all but the bosses
// and every third kind with a navigator of three commands.
void levelWithEveryKind(EnemyLevel& l) {
    auto* group = l.add<EditorEnemyGroupSimple>(LEVEL_GROUP, Vector(0.0f, 150.0f, 0.0f));
    auto* trigger = l.add<EditorRailSpawner>(LEVEL_TRIGGER);
    trigger->pSpawned[0].set(group);
    // UIDs run on from 410: an enemy with a navigator uses five (itself, the navigator, three
    // commands), one without uses one. Of the 13 enemies placed, n = 2, 5, 8 and 11 go without, so
    // 9 x 5 + 4 = 49 UIDs are used, up to 458. The tests scan 80 from LEVEL_FIRST, which must stay
    // enough when kinds are added.
    int32_t uid = LEVEL_FIRST;
    int n = 0;
    auto place = [&](EditorEnemy* enemy) {
        enemy->editorObjectUID = uid++;
        enemy->position = Vector(-300.0f + 60.0f * float(n), 100.0f - 20.0f * float(n % 4), 0.0f);
        l.place(enemy);
        // The test reads n before the increment, and the increment happens whether or not a
        // navigator follows, so the next enemy's place moves on either way.
        if (n++ % 3 != 2) {
            auto* navigator = l.add<EditorNavigator>(uid++);
            navigator->loopMode = 2;
            auto* wait = l.add<EditorNavDelay>(uid++);
            wait->delay = 0.3;
            auto* hold = l.add<EditorNavStatic>(uid++, Vector(enemy->position.x, 0.0f, 0.0f));
            hold->duration = 0.5;
            hold->influenceInterpolation = 2;
            auto* glue = l.add<EditorNavGlueToScenery>(uid++);
            glue->duration = 0.4;
            navigator->pCommand[0].set(wait);
            navigator->pCommand[1].set(hold);
            // Slots 2 and 3 stay empty on purpose of the layout: the third command sits behind a
            // gap in the list.
            navigator->pCommand[4].set(glue);
            enemy->pNavigator.set(navigator);
        }
        return enemy;
    };
    EditorEnemy* grouped[] = {new EditorEnemyChick(),          new EditorEnemyChickScuba(),
                              new EditorEnemyChickTumble(),    new EditorEnemyDummy(),
                              new EditorEnemyJellyfish(),      new EditorEnemySphereShip5(),
                              new EditorEnemySubmarine(),      new EditorEnemyUfoSaucerChick(),
                              new EditorEnemyUfoSaucerRazizor(), new EditorEnemyChaingun()};
    // The array order decides the slot, and with it the index each member gets from the group's
    // running count.
    for (int i = 0; i < 10; ++i) group->pMember[i].set(place(grouped[i]));
    EditorEnemy* own[] = {new EditorEnemyRazizor(), new EditorEnemyRazizorMetal(), new EditorEnemyRazizorPilot()};
    for (int i = 0; i < 3; ++i) trigger->pSpawned[1 + i].set(place(own[i]));
    // The bosses are added directly and not through place, so they keep their fixed UIDs, outside
    // the running range, and get no navigator.
    auto* coop = l.add<EditorEnemyBossCoop>(LEVEL_COOP);
    auto* jelly = l.add<EditorEnemyBossJellyfish>(LEVEL_JELLY_BOSS);
    trigger->pSpawned[4].set(coop);
    trigger->pSpawned[5].set(jelly);
    trigger->pSpawned[6].set(l.add<EditorEnemyBossCave>(LEVEL_CAVE_BOSS));
    trigger->pSpawned[7].set(l.add<EditorEnemyBossIce>(LEVEL_ICE_BOSS));
}

// Collects the objects of class T anywhere below the role's enemy layer. A match is entered as
// well, so a group and the members beneath it are both found. The order follows the stack, last
// child first, and says nothing about UIDs: callers that compare peers have to sort. The layer
// must exist, as the first link is read without a null check.
template <class T>
std::vector<T*> levelEnemiesOf(NetRole* role) {
    std::vector<T*> found;
    std::vector<BasicLink*> pending(1, GameRig::controllerOf(role)->getLayer(LAYER_ENEMIES));
    while (!pending.empty()) {
        BasicLink* link = pending.back();
        pending.pop_back();
        if (T* t = dynamic_cast<T*>(static_cast<OqaBase*>(link))) found.push_back(t);
        for (BasicLink* child = link->firstChild; child; child = child->next) pending.push_back(child);
    }
    return found;
}

// Each enemy's navigator program: its queue's command classes in order.
std::string levelProgramsOf(NetRole* role) {
    // Writes one line per enemy that has a navigator: object UID, loop mode, then the UIDs of the
    // queued commands. Enemy 12 in loop mode 2 with commands 13 and 14 gives "12:2:13,14," and a
    // line break.
    std::string out;
    std::vector<Enemy*> enemies = levelEnemiesOf<Enemy>(role);
    // Sorting by object UID, which the peers share, makes the text independent of the order of the
    // layer's children.
    std::sort(enemies.begin(), enemies.end(), [](Enemy* a, Enemy* b) { return a->objectUID < b->objectUID; });
    for (Enemy* e : enemies) {
        const Navigator* navigator = e->navigator.get();
        if (!navigator) continue;
        out += std::to_string(e->objectUID) + ":" + std::to_string(navigator->loopMode) + ":";
        for (BasicLink* link = navigator->firstChild; link; link = link->next)
            out += std::to_string(static_cast<OqaBase*>(link)->objectUID) + ",";
        out += "\n";
    }
    return out;
}

}  // namespace

TEST(EditorEnemyLevel, OneTriggerSpawnsEveryKindAlikeOnEveryPeer) {
    EnemySpawnRig rig(levelWithEveryKind);
    // The ice boss builds itself from its picture's cubes.
    paintIceFigure(rig.game);
    // The figure has to be painted before this, because firing is what creates the ice boss.
    rig.fire(LEVEL_TRIGGER);
    ASSERT_TRUE(rig.game.inLockStep(false));
    // 10 group members, 3 chickens, 4 bosses and the group itself.
    for (NetRole* role : rig.roles()) {
        SCOPED_TRACE(role == rig.game.server ? "server" : "client");
        // A lower bound, since the walk also counts further enemies that a spawned one may hold
        // beneath it.
        EXPECT_GE(levelEnemiesOf<Enemy>(role).size(), 18u);
        // The range takes in the UIDs of navigators and commands and unused ones at the end; where
        // no editor enemy comes back the round is skipped.
        for (int32_t uid = LEVEL_FIRST; uid < LEVEL_FIRST + 80; ++uid) {
            auto* editor = rig.editorOn<EditorEnemy>(role, uid);
            if (!editor) continue;
            // Group members take the group's running index, the others 0.
            int live = 0;
            // Live entries are counted over the whole list because the index differs: the fourth
            // group member is expected under 3, a chicken in the trigger's own slot under 0.
            for (BasicLink* link = editor->spawnedObjects.firstChild; link; link = link->next)
                live += static_cast<SpawnedObjectEntry*>(link)->spawned.get() ? 1 : 0;
            EXPECT_EQ(live, 1) << uid;
        }
    }
    EXPECT_EQ(levelProgramsOf(rig.game.server), levelProgramsOf(rig.game.client));
    // Two empty texts would also be equal, so this makes sure that at least one program with the
    // loop mode 2 set in the level was written.
    EXPECT_NE(levelProgramsOf(rig.game.server).find(":2:"), std::string::npos);
    // What the trigger spawned stands at bit-identical places frame after frame.
    std::vector<Enemy*> spawned;
    // Starting at the trigger's UID brings in the group and the four bosses as well, which the
    // range above left out: 10 + 3 + 4 + 1 gives the 18 expected. Entries without a live object
    // drop out, as a dynamic_cast of null yields null.
    for (int32_t uid = LEVEL_TRIGGER; uid < LEVEL_FIRST + 80; ++uid)
        if (auto* editor = rig.editorOn<EditorEnemy>(rig.game.server, uid))
            for (BasicLink* link = editor->spawnedObjects.firstChild; link; link = link->next)
                if (auto* e = dynamic_cast<Enemy*>(static_cast<SpawnedObjectEntry*>(link)->spawned.get()))
                    spawned.push_back(e);
    EXPECT_EQ(spawned.size(), 18u);
    for (int f = 0; f < 60; ++f) {
        rig.game.frame(1);
        // The pointers were collected once, before the first frame, so everything spawned has to
        // stay in play for all 60 frames; an enemy that died or left earlier would leave a
        // dangling pointer here.
        for (Enemy* e : spawned) {
            const Enemy* twin = rig.game.twinOnClient(e);
            ASSERT_NE(twin, nullptr);
            // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different,
            // and a drift in the last bit fails at the frame where it first appears.
            ASSERT_EQ(std::memcmp(&e->position, &twin->position, sizeof(Vector)), 0)
                << "frame " << f << " " << std::wstring(e->getRuntimeClass()->name);
        }
    }
    EXPECT_TRUE(rig.game.inLockStep(false));
    // A client that joins now holds the same programs.
    GameClient* late = rig.game.joinLateClient();
    ASSERT_NE(late, nullptr);
    rig.game.frame(2);
    // Both texts are made at the same moment, so the late client must hold the queues as they
    // stand after the 60 frames, not as they were at the spawn.
    EXPECT_EQ(levelProgramsOf(late), levelProgramsOf(rig.game.server));
    // The fights have begun: the jellyfish rises, the coop's chicks are due
    // after 8 s, the cave boss's entry after its wait, the ice boss's first ring.
    for (NetRole* role : {static_cast<NetRole*>(rig.game.server), static_cast<NetRole*>(rig.game.client)}) {
        std::vector<BossJellyfishA*> jelly = levelEnemiesOf<BossJellyfishA>(role);
        ASSERT_EQ(jelly.size(), 1u);
        // The jellyfish has already entered its state, so state is read; the other three are still
        // waiting and show only in stateGoto where they will go next.
        EXPECT_EQ(jelly[0]->state, BossJellyfishA::STATE_RISE);
        std::vector<BossCoopA*> coop = levelEnemiesOf<BossCoopA>(role);
        ASSERT_EQ(coop.size(), 1u);
        EXPECT_EQ(coop[0]->stateGoto, BossCoopA::STATE_CHICKS);
        std::vector<BossCaveA*> cave = levelEnemiesOf<BossCaveA>(role);
        ASSERT_EQ(cave.size(), 1u);
        EXPECT_EQ(cave[0]->stateGoto, BossCaveA::STATE_ENTRY);
        std::vector<BossIceA*> ice = levelEnemiesOf<BossIceA>(role);
        ASSERT_EQ(ice.size(), 1u);
        EXPECT_EQ(ice[0]->stateGoto, BossIceA::STATE_RING);
    }
}

TEST(EditorEnemyLevel, LoadsRefuseWhatWouldStopOrNeverEndASpawn) {
    LoggedEngine logged;
    LevelPictures pictures;
    // These numbers appear as text in the expected reasons below, so a change here has to be made
    // there too.
    enum : int32_t { T = 500, G = 501, M = 502, C = 503, N = 504, K = 505 };
    struct Case {
        const char* name;
        // Receives a level that loads as it is, with the chick in the trigger's slot 0, and spoils
        // one thing in it.
        std::function<void(EnemyLevel&, EditorRailSpawner*, EditorEnemyChick*)> change;
        // Expected reasons, for play and for editing ("" loads).
        const wchar_t* wantPlay;
        // The two differ for faults of structure: a missing link, a loop, an abstract object or
        // too deep a nesting is refused for play but opens for editing. A value out of its range
        // is refused for both, apart from the chaingun's delay, which editing accepts.
        const wchar_t* wantEditing;
    };
    const Case cases[] = {
        {"a proper level", [](EnemyLevel&, EditorRailSpawner*, EditorEnemyChick*) {}, L"", L""},
        {"a group without contained enemy",
         [](EnemyLevel& l, EditorRailSpawner* t, EditorEnemyChick*) { t->pSpawned[1].set(l.add<EditorEnemyGroupDelay>(G)); },
         L"_6fe094c1, editor UID 501: group without pContainedEnemy", L""},
        {"a first-N group without contained enemy",
         [](EnemyLevel& l, EditorRailSpawner*, EditorEnemyChick*) { l.add<EditorEnemyGroupFirstN>(G); },
         L"_70e976a8, editor UID 501: group without pContainedEnemy", L""},
        {"a mixer without kind 0",
         [](EnemyLevel& l, EditorRailSpawner*, EditorEnemyChick* c) {
             // A filled slot 1 does not make up for the empty slot 0, and the mixer is refused
             // although no trigger leads to it.
             l.add<EditorEnemyMixer>(M)->pEnemyType[1].set(c);
         },
         L"_3433f46a, editor UID 502: mixer without pEnemyType0", L""},
        {"a group holding itself through a mixer",
         [](EnemyLevel& l, EditorRailSpawner* t, EditorEnemyChick*) {
             auto* group = l.add<EditorEnemyGroupDelay>(G);
             auto* mixer = l.add<EditorEnemyMixer>(M);
             group->pContainedEnemy.set(mixer);
             // Closes the loop group, mixer, group. The reason names the trigger, where the search
             // starts, and the group, the object met a second time.
             mixer->pEnemyType[0].set(group);
             t->pSpawned[1].set(group);
         },
         L"_06fc5b05, editor UID 500: reaches _6fe094c1, editor UID 501 within itself", L""},
        {"a plain command in a navigator",
         [](EnemyLevel& l, EditorRailSpawner*, EditorEnemyChick* c) {
             auto* navigator = l.add<EditorNavigator>(N);
             // The command is reached through trigger slot 0, the chick and its navigator, so the
             // reason begins with the trigger's UID 500 and ends with the command's 505.
             navigator->pCommand[3].set(l.add<EditorNavCommand>(K));
             c->pNavigator.set(navigator);
         },
         L"_06fc5b05, editor UID 500: reaches the abstract command _6883c76b, editor UID 505", L""},
        {"a plain enemy in a trigger",
         [](EnemyLevel& l, EditorRailSpawner* t, EditorEnemyChick*) { t->pSpawned[2].set(l.add<EditorEnemy>(K)); },
         L"_06fc5b05, editor UID 500: reaches the abstract enemy _ca8772c5, editor UID 505", L""},
        {"a chaingun at target delay 0",
         [](EnemyLevel& l, EditorRailSpawner*, EditorEnemyChick*) {
             l.add<EditorEnemyChaingun>(K)->acquireTargetDelay = 0.0;
         },
         L"_746e5652, editor UID 505: chaingun target delay below 0.001 s", L""},
        {"groups nested 17 deep",
         [](EnemyLevel& l, EditorRailSpawner* t, EditorEnemyChick* c) {
             // Wraps the chick from the inside out: each round puts the previous object into a new
             // group, so the last one, UID 616, stands 17 groups above the chick, one more than
             // the 16 allowed.
             EditorEnemy* inner = c;
             for (int32_t i = 0; i < 17; ++i) {
                 auto* group = l.add<EditorEnemyGroupSimple>(600 + i);
                 group->pMember[0].set(inner);
                 inner = group;
             }
             t->pSpawned[1].set(inner);
         },
         L"_06fc5b05, editor UID 500: spawns deeper than 16", L""},
        {"1,025 instances",
         [](EnemyLevel& l, EditorRailSpawner*, EditorEnemyChick* c) {
             auto* group = l.add<EditorEnemyGroupDelay>(G);
             group->pContainedEnemy.set(c);
             // One above the limit of 1024; the contained enemy is linked so that the missing link
             // cannot be the reason for the refusal.
             group->instancesToSpawn = 1025;
         },
         L"instancesToSpawn above 1024", L"instancesToSpawn above 1024"},
        {"a starting index of 65,536",
         [](EnemyLevel& l, EditorRailSpawner*, EditorEnemyChick*) {
             l.add<EditorEnemyGroupSimple>(G)->startingSpawnSequence = 65536;
         },
         L"startingSpawnSequence outside -1 ... 65535", L"startingSpawnSequence outside -1 ... 65535"},
        {"a starting index of -2",
         [](EnemyLevel& l, EditorRailSpawner*, EditorEnemyChick*) {
             // One below -1, the lowest value accepted, which stands for counting on from the
             // caller's index.
             l.add<EditorEnemyGroupSimple>(G)->startingSpawnSequence = -2;
         },
         L"startingSpawnSequence outside -1 ... 65535", L"startingSpawnSequence outside -1 ... 65535"},
        {"a spawn offset of -65,536",
         [](EnemyLevel& l, EditorRailSpawner*, EditorEnemyChick* c) {
             auto* mixer = l.add<EditorEnemyMixer>(M);
             mixer->pEnemyType[0].set(c);
             // The offset is checked even though the third kind it belongs to is not linked.
             mixer->spawnOffset2 = -65536;
         },
         L"spawn offset beyond 65535", L"spawn offset beyond 65535"},
        {"a chicken's torso style 3",
         [](EnemyLevel& l, EditorRailSpawner*, EditorEnemyChick*) { l.add<EditorEnemyRazizor>(K)->torsoStyle = 3; },
         L"enumeration value out of range", L"enumeration value out of range"},
        {"a navigator's loop mode 5",
         [](EnemyLevel& l, EditorRailSpawner*, EditorEnemyChick*) { l.add<EditorNavigator>(N)->loopMode = 5; },
         L"enumeration value out of range", L"enumeration value out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh level, so a change cannot carry over into the next one.
        EnemyLevel built{makeTestLevel()};
        auto* chick = built.add<EditorEnemyChick>(C);
        auto* trigger = built.add<EditorRailSpawner>(T);
        trigger->pSpawned[0].set(chick);
        c.change(built, trigger, chick);
        expectLevelRead(built.level, c.wantPlay, c.wantEditing);
    }
}

TEST(EditorEnemyLevel, DivisorsBelowOneAreTakenAsOneAtLoad) {
    LoggedEngine logged;
    LevelPictures pictures;
    EnemyLevel built{makeTestLevel()};
    auto* chicken = built.add<EditorEnemyRazizor>(700);
    chicken->subSkinBatching = 0;
    auto* mixer = built.add<EditorEnemyMixer>(701);
    mixer->pEnemyType[0].set(chicken);
    mixer->spawnFrequency1 = -3;
    const std::vector<uint8_t> bytes = levelBytes(built.level);
    // The source goes before the read, so what is checked below can only come from the bytes.
    delete built.level;
    std::wstring reason;
    EditorLevel* level = LevelFile::read(bytes.data(), int32_t(bytes.size()), &reason);
    ASSERT_NE(level, nullptr);
    // The static_cast relies on UID 700 having been given to a chicken above; the two UIDs and
    // types must be changed together.
    auto* readChicken = static_cast<EditorEnemyRazizor*>(EditorLevel::findObjectByUID(level->miscList.get(), 700));
    auto* readMixer = static_cast<EditorEnemyMixer*>(EditorLevel::findObjectByUID(level->miscList.get(), 701));
    EXPECT_EQ(readChicken->subSkinBatching, 1);
    EXPECT_EQ(readMixer->spawnFrequency1, 1);
    // Never set in this test: a frequency that is already valid comes through the load as it was.
    EXPECT_EQ(readMixer->spawnFrequency2, 1);
    EXPECT_TRUE(logged.logContains("Editor UID 700: subSkinBatching 0 taken as 1."));
    EXPECT_TRUE(logged.logContains("Editor UID 701: spawn frequency -3 taken as 1."));
    delete level;
}

TEST(EditorEnemyLevel, FormationLoadsRefuseOversizedGridsAndForPlayUnlinkedCommands) {
    LoggedEngine logged;
    LevelPictures pictures;
    enum : int32_t { GRID = 800, PATH = 801, GLUE = 802, GOTO = 803 };
    struct Case {
        const char* name;
        // The last parameter is the base class of the command actually built, which is enough to
        // clear its path link.
        std::function<void(EditorHelperGrid*, EditorNavGlueToGrid*, EditorNavGotoBezier*)> change;
        const wchar_t* wantPlay;
        const wchar_t* wantEditing;
    };
    // The limits are tried from both sides: 256 knots load, 257 do not. Knot ranges count from 0,
    // so on the widest grid the last knot is 255 and a right edge of 256 is already outside.
    const Case cases[] = {
        {"a proper formation", [](EditorHelperGrid*, EditorNavGlueToGrid*, EditorNavGotoBezier*) {}, L"", L""},
        {"a grid of 300 x 2", [](EditorHelperGrid* g, EditorNavGlueToGrid*, EditorNavGotoBezier*) { g->knotsX = 300; },
         L"knot counts above 256", L"knot counts above 256"},
        {"a grid of 2 x 257", [](EditorHelperGrid* g, EditorNavGlueToGrid*, EditorNavGotoBezier*) { g->knotsY = 257; },
         L"knot counts above 256", L"knot counts above 256"},
        {"a grid 256 wide", [](EditorHelperGrid* g, EditorNavGlueToGrid*, EditorNavGotoBezier*) { g->knotsX = 256; },
         L"", L""},
        {"a grid of infinite width",
         [](EditorHelperGrid* g, EditorNavGlueToGrid*, EditorNavGotoBezier*) {
             g->gridWidth = std::numeric_limits<float>::infinity();
         },
         L"float not finite", L"float not finite"},
        {"a glue command without grid",
         [](EditorHelperGrid*, EditorNavGlueToGrid* c, EditorNavGotoBezier*) { c->pGrid.set(nullptr); },
         L"_399fda42, editor UID 802: glue command without pGrid", L""},
        {"a goto command without path",
         [](EditorHelperGrid*, EditorNavGlueToGrid*, EditorNavGotoBezier* c) { c->pBezier.set(nullptr); },
         L"_4c1ed2ed, editor UID 803: goto command without pBezier", L""},
        {"a knot range past the largest grid",
         [](EditorHelperGrid*, EditorNavGlueToGrid* c, EditorNavGotoBezier*) { c->right = 256; },
         L"knot range outside 0 ... 255", L"knot range outside 0 ... 255"},
        {"a knot range left of the grid",
         [](EditorHelperGrid*, EditorNavGlueToGrid* c, EditorNavGotoBezier*) { c->left = -1; },
         L"knot range outside 0 ... 255", L"knot range outside 0 ... 255"},
        {"a pattern 3",
         [](EditorHelperGrid*, EditorNavGlueToGrid* c, EditorNavGotoBezier*) { c->spawnPattern = 3; },
         L"enumeration value out of range", L"enumeration value out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyLevel built{makeTestLevel()};
        auto* grid = built.add<EditorHelperGrid>(GRID);
        auto* path = built.add<EditorBezierPath>(PATH);
        path->addVertex(Vector(0.0f, 0.0f, 0.0f));
        path->addVertex(Vector(100.0f, 0.0f, 0.0f));
        // Called after both vertices are in, so that it sees the finished path.
        path->onEdited();
        auto* glue = built.add<EditorNavGlueToGrid>(GLUE);
        glue->pGrid.set(grid);
        auto* move = built.add<EditorNavGotoBezierGlued>(GOTO);
        move->pBezier.set(path);
        // Runs after the links are set, otherwise the cases that clear pGrid or pBezier would be
        // undone.
        c.change(grid, glue, move);
        expectLevelRead(built.level, c.wantPlay, c.wantEditing);
    }
}

TEST(EditorEnemyLevel, FormationDividersBelowOneAreTakenAsOneAndFewKnotsAsTwoAtLoad) {
    LoggedEngine logged;
    LevelPictures pictures;
    EnemyLevel built{makeTestLevel()};
    auto* grid = built.add<EditorHelperGrid>(810);
    grid->spawnSequenceDivider = 0;
    // Knot counts have a lower limit of 2, not 1, so 1 and -4 both come back as 2, while the
    // dividers 0 and -2 come back as 1.
    grid->knotsX = 1;
    grid->knotsY = -4;
    auto* glue = built.add<EditorNavGlueToGrid>(811);
    glue->pGrid.set(grid);
    glue->gridSpawnSequenceDivider = -2;
    const std::vector<uint8_t> bytes = levelBytes(built.level);
    delete built.level;
    std::wstring reason;
    EditorLevel* level = LevelFile::read(bytes.data(), int32_t(bytes.size()), &reason);
    ASSERT_NE(level, nullptr) << reason;
    auto* readGrid = static_cast<EditorHelperGrid*>(EditorLevel::findObjectByUID(level->miscList.get(), 810));
    auto* readGlue = static_cast<EditorNavGlueToGrid*>(EditorLevel::findObjectByUID(level->miscList.get(), 811));
    EXPECT_EQ(readGrid->spawnSequenceDivider, 1);
    EXPECT_EQ(readGrid->knotsX, 2);
    EXPECT_EQ(readGrid->knotsY, 2);
    EXPECT_EQ(readGlue->gridSpawnSequenceDivider, 1);
    // The link must lead to the grid of the newly read level, not just to some grid with equal
    // values.
    EXPECT_EQ(readGlue->pGrid.get(), readGrid);
    EXPECT_TRUE(logged.logContains("Editor UID 810: spawnSequenceDivider 0 taken as 1."));
    EXPECT_TRUE(logged.logContains("Editor UID 811: gridSpawnSequenceDivider -2 taken as 1."));
    // The level returned by the read belongs to the test, which has to delete it.
    delete level;
}
