// Navigation programs made by editor navigators: the course by loop mode,
// empty and skipped slots, the kill at the end, commands that end the
// program, the base's duration and influence, the simple commands' targets,
// and the editor's Ctrl+N and Ctrl+L.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "game/controller/GameController.h"
#include "game/editor/ContextEditor.h"
#include "game/enemies/Chick.h"
#include "game/level/EditorEnemyChick.h"
#include "game/level/EditorNavAttack.h"
#include "game/level/EditorNavDelay.h"
#include "game/level/EditorNavGlueToScenery.h"
#include "game/level/EditorNavStatic.h"
#include "game/level/EditorNavStaticJIT.h"
#include "game/level/EditorNavigator.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "support/EditorKeys.h"
#include "support/LoggedEngine.h"
#include "EnemySpawnRig.h"

namespace {

// Builds small levels in which a chick follows the slots of a navigator, runs them on a server and
// a client, and checks which commands start, when, and with which targets. A level function places
// the editor objects under fixed UIDs, a rig built with it spawns the chick by UID, and the
// runtime commands are then read through the chick's navigator or through the editor object's
// spawn records. The remaining tests need no rig: they send key presses straight to editor objects
// and look at the links and list order that result. Those that expect an edit hold an editing
// scope for their whole length.
enum : int32_t { NAV_CHICK = 300, NAV_NAVIGATOR = 301, NAV_A = 310 };

// A chick at (20, 30) with a navigator whose slots hold commands made by
// `command` (slot number → command or NULL), with the loop mode.
struct NavProgramLevel {
    // Selects the course after the last filled slot. With three commands, 0 stops, 1 goes back to
    // the start point, 2 repeats all, 3 repeats all but the first and 4 repeats the last.
    int32_t loopMode = 0;
    bool bKill = false;
    // May stay unset, in which case all slots are left empty. A NULL result leaves just that slot
    // empty, which is how the tests make gaps.
    std::function<EditorNavCommand*(EnemyLevel&, int slot)> command;

    // Lets the struct itself be handed to the rig as its level function, so a test fills in the
    // fields before it builds the rig.
    void operator()(EnemyLevel& l) const {
        auto* chick = l.add<EditorEnemyChick>(NAV_CHICK, Vector(20.0f, 30.0f, 0.0f));
        auto* navigator = l.add<EditorNavigator>(NAV_NAVIGATOR);
        navigator->loopMode = loopMode;
        navigator->bAddKillCommandAtEnd = bKill;
        chick->pNavigator.set(navigator);
        // The slot number goes to `command` unchanged, so one function can give each slot a
        // different command, UID and target.
        for (int i = 0; i < EditorNavigator::NUM_SLOTS; ++i)
            if (EditorNavCommand* c = command ? command(l, i) : nullptr) navigator->pCommand[i].set(c);
    }
};

// A static command at x = 100 (slot 0), 200, 300 ... in the level, ending after 0.1 s.
EditorNavCommand* navStaticAt(EnemyLevel& l, int slot) {
    auto* c = l.add<EditorNavStatic>(NAV_A + slot, Vector(100.0f * float(slot + 1), 0.0f, 0.0f));
    // About five frames of 0.02 s, short enough for ten commands to pass within the frames a test
    // runs. The loop tests rely on this duration to get from one slot to the next.
    c->duration = 0.1;
    return c;
}

// Frames on the server's chick: a label each time a command starts: "A",
// "B" ... by its target x (100, 200 ...), "S" for the start point.
std::string navCourseOf(EnemySpawnRig& rig, int frames) {
    std::string course;
    // Only compared, never dereferenced, so it may still hold the address of a command that has
    // gone.
    NavCommand* last = nullptr;
    double lastElapsed = 0.0;
    for (int f = 0; f < frames; ++f) {
        rig.game.frame(1);
        auto* chick = rig.spawnedOn<Chick>(rig.game.server);
        // Without a chick or a navigator this is NULL, which adds no label and also resets `last`,
        // so the next command seen counts as a new start.
        NavCommand* current = chick && chick->navigator ? chick->navigator->currentCommand.get() : nullptr;
        // A command that repeats itself keeps the same address, so the pointer alone would miss
        // it. Its elapsed time falling back shows the restart, and loop mode 4 gets its run of C
        // labels this way.
        if (current && (current != last || current->elapsed < lastElapsed)) {
            const float x = current->targetPosition.x;
            // For x = 300, int(3.0) - 1 is 2, which gives 'C'. The start point's x of 20 lies
            // below the limit and becomes "S".
            course += x >= 99.0f ? std::string(1, char('A' + int(x / 100.0f) - 1)) : std::string("S");
        }
        last = current;
        lastElapsed = current ? current->elapsed : 0.0;
    }
    return course;
}

}  // namespace

TEST(EditorNavigator, LoopModesRunTheCourseOfTheirTable) {
    struct Case {
        int32_t loopMode;
        const char* want;
    };
    // Mode 3 traced: A runs once, then B and C alternate, so ten labels are A, four times BC, and
    // a last B.
    const Case cases[] = {{0, "ABC"}, {1, "ABCS"}, {2, "ABCABCABCA"}, {3, "ABCBCBCBCB"}, {4, "ABCCCCCCCC"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loopMode);
        NavProgramLevel program;
        program.loopMode = c.loopMode;
        program.command = [](EnemyLevel& l, int slot) { return slot < 3 ? navStaticAt(l, slot) : nullptr; };
        EnemySpawnRig rig(program);
        rig.spawn(NAV_CHICK);
        // Only looping modes reach ten labels and get cut there. Modes 0 and 1 yield shorter
        // strings that are compared whole, so a stray start after "ABC" or "ABCS" would fail.
        EXPECT_EQ(navCourseOf(rig, 55).substr(0, 10), c.want);
        // Every peer moves the chick alike.
        for (int f = 0; f < 10; ++f) {
            rig.game.frame(1);
            const Vector s = rig.spawnedOn<Chick>(rig.game.server)->position;
            const Vector k = rig.spawnedOn<Chick>(rig.game.client)->position;
            // Exact equality, not a tolerance: both peers have to compute the same float, since
            // even a tiny difference means they have diverged.
            EXPECT_EQ(s.x, k.x);
            EXPECT_EQ(s.y, k.y);
        }
    }
}

TEST(EditorNavigator, WithoutCommandsTheEnemyStandsAtItsPlaceAndSlotsRunInOrder) {
    {
        EnemySpawnRig rig(NavProgramLevel{});
        rig.spawn(NAV_CHICK);
        rig.game.frame(10);
        for (NetRole* role : rig.roles()) {
            auto* chick = rig.spawnedOn<Chick>(role);
            ASSERT_NE(chick, nullptr);
            // Through the level's and the play field's cameras.
            EXPECT_NEAR(chick->position.x, 20.0f, 0.001f);
            EXPECT_NEAR(chick->position.y, 30.0f, 0.001f);
        }
    }
    NavProgramLevel program;
    program.command = [](EnemyLevel& l, int slot) {
        // The earlier slot gets the farther target, x = 200, and the later one x = 100. "BA"
        // therefore proves that slot order decides, not position or UID, and that the empty slots
        // between cost no label.
        return slot == 2 ? navStaticAt(l, 1) : slot == 7 ? navStaticAt(l, 0) : nullptr;
    };
    EnemySpawnRig rig(program);
    rig.spawn(NAV_CHICK);
    EXPECT_EQ(navCourseOf(rig, 20), "BA");
}

TEST(EditorNavigator, AKillCommandEndsOnlyAProgramThatDoesNotLoop) {
    for (int32_t loopMode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(loopMode);
        NavProgramLevel program;
        program.loopMode = loopMode;
        program.bKill = true;
        // No command function is set, so the slots are all empty and the kill is the only thing
        // that could end the chick. Three more frames are enough for it to act.
        EnemySpawnRig rig(program);
        rig.spawn(NAV_CHICK);
        rig.game.frame(3);
        for (NetRole* role : rig.roles()) {
            OqaBase* layer = GameRig::controllerOf(role)->getLayer(LAYER_ENEMIES);
            int chicks = 0;
            // Counts what is really in the enemy layer of each peer, so a chick that was killed on
            // one side only would show up.
            for (BasicLink* link = layer->firstChild; link; link = link->next)
                if (dynamic_cast<Chick*>(static_cast<OqaBase*>(link))) ++chicks;
            EXPECT_EQ(chicks, loopMode == 0 ? 0 : 1);
        }
        // Mode 0 has no chick left to ask, so only the looping modes can be searched. There the
        // kill must not even have been created as a child of the navigator, rather than merely not
        // being reached.
        if (loopMode != 0) {
            const Navigator* navigator = rig.spawnedOn<Chick>(rig.game.server)->navigator.get();
            for (BasicLink* link = navigator->firstChild; link; link = link->next)
                EXPECT_EQ(dynamic_cast<NavKill*>(static_cast<OqaBase*>(link)), nullptr);
        }
        EXPECT_TRUE(rig.game.inLockStep(true, false));
    }
}

TEST(EditorNavigator, DurationsInfluenceAndTheDelayDecideWhenTheNextCommandStarts) {
    struct Case {
        const char* name;
        // The first command: an attack, or a delay of `delay` seconds.
        bool bAttack;
        double delay;
        // Negative leaves the end to the command itself: a delay ends after its own time, an
        // attack does not end. Otherwise it is a limit that can cut a delay short, as 1.0 s does
        // to 2.5 s, giving 1.0 / 0.02 = 50 frames.
        double duration;
        int32_t influence;
        // Frames of 0.02 s until the second command starts; -1: never.
        int wantFrames;
        int32_t wantInfluence;
        // The editor command's rate is 2 in every case, yet 0 is expected wherever the influence
        // is 0: the rate is passed on only together with an influence curve.
        float wantRate;
    };
    const Case cases[] = {
        {"attack, duration -1: the program stops there", true, 0.0, -1.0, 0, -1, 0, 0.0f},
        {"attack, duration 0: ends at its first tick", true, 0.0, 0.0, 0, 1, 0, 0.0f},
        {"delay 2.5", false, 2.5, -1.0, 0, 125, 0, 0.0f},
        {"delay 2.5, duration 1.0", false, 2.5, 1.0, 0, 50, 0, 0.0f},
        {"delay 0: one tick", false, 0.0, -1.0, 0, 1, 0, 0.0f},
        {"influence curve 3 at 2 per second", false, 0.1, -1.0, 3, 6, 3, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavProgramLevel program;
        // The return type is spelled out because the branches return different pointer types,
        // which a lambda cannot deduce to one.
        program.command = [&](EnemyLevel& l, int slot) -> EditorNavCommand* {
            if (slot == 1) return l.add<EditorNavStatic>(NAV_A + 1, Vector(200.0f, 0.0f, 0.0f));
            if (slot != 0) return nullptr;
            EditorNavCommand* first = nullptr;
            if (c.bAttack) {
                first = l.add<EditorNavAttack>(NAV_A);
            } else {
                auto* delay = l.add<EditorNavDelay>(NAV_A);
                delay->delay = c.delay;
                first = delay;
            }
            first->duration = c.duration;
            first->influenceInterpolation = c.influence;
            first->influenceRate = 2.0f;
            return first;
        };
        EnemySpawnRig rig(program);
        rig.spawn(NAV_CHICK);
        // spawn() ran two frames after the spawn frame.
        int frames = 2;
        auto secondStarted = [&] {
            const NavCommand* current = rig.spawnedOn<Chick>(rig.game.server)->navigator->currentCommand.get();
            // The second command is known by its target x of 200, which is why slot 1 is placed
            // there.
            return current && current->targetPosition.x == 200.0f;
        };
        // The limit of 200 frames lies well above the longest finite case of 125, so reaching it
        // stands for "never".
        while (!secondStarted() && frames < 200) {
            rig.game.frame(1);
            ++frames;
        }
        if (c.wantFrames < 0) {
            EXPECT_EQ(frames, 200);
        } else {
            // The tolerance of one frame covers rounding of summed frame times and the starting
            // count: a command due after 1 frame is first looked at when `frames` is already 2.
            EXPECT_NEAR(frames, c.wantFrames, 1);
        }
        for (NetRole* role : rig.roles()) {
            auto* first = rig.editorOn<A99Object>(role, NAV_A)->runtime_getSpawnedObject(0);
            auto* command = dynamic_cast<NavCommand*>(first);
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->influenceInterpolation, c.wantInfluence);
            EXPECT_EQ(command->influenceRate, c.wantRate);
        }
    }
}

TEST(EditorNavigator, StaticTargetsAreTakenWhereTheCameraShowsThemAtTheSpawn) {
    // Each holder uses two UIDs, the chick's and then its navigator's: 322 and 323, 324 and 325.
    // The loop computes them as HOLDER + 2 * i, so JIT_HOLDER has to stay HOLDER + 2.
    enum : int32_t { STATIC_AT = 320, JIT_AT = 321, HOLDER = 322, JIT_HOLDER = 324 };
    // Two chicks, one held by each kind of static command at (150, 50).
    EnemySpawnRig rig([](EnemyLevel& l) {
        const int32_t commands[2] = {STATIC_AT, JIT_AT};
        for (int i = 0; i < 2; ++i) {
            // The cast gives both branches of the conditional a common pointer type; the two
            // command classes would not convert to each other.
            EditorNavCommand* command = i == 0 ? static_cast<EditorNavCommand*>(l.add<EditorNavStatic>(
                                                     commands[i], Vector(150.0f, 50.0f, 0.0f)))
                                               : l.add<EditorNavStaticJIT>(commands[i], Vector(150.0f, 50.0f, 0.0f));
            auto* chick = l.add<EditorEnemyChick>(HOLDER + 2 * i);
            auto* navigator = l.add<EditorNavigator>(HOLDER + 2 * i + 1);
            navigator->pCommand[0].set(command);
            chick->pNavigator.set(navigator);
        }
    });
    auto targetOf = [&](NetRole* role, int32_t uid, int32_t index) {
        auto* c = dynamic_cast<NavCommand*>(rig.editorOn<A99Object>(role, uid)->runtime_getSpawnedObject(index));
        // The fallback matches none of the wanted coordinates, so a missing command fails the
        // comparison instead of crashing the test.
        return c ? c->targetPosition : Vector(-1.0f, -1.0f, -1.0f);
    };
    // Index 0 of each command is spawned before the camera moves and index 1 after it. Both are
    // read after the move, so the static pair gives 150 and 150 - 100 = 50, while the JIT pair
    // gives 50 twice.
    rig.spawn(HOLDER, 0);
    rig.spawn(JIT_HOLDER, 0);
    rig.moveCamera(100.0f);
    rig.spawn(HOLDER, 1);
    rig.spawn(JIT_HOLDER, 1);
    rig.game.frame(2);
    struct Case {
        int32_t uid, index;
        float wantX;
    };
    // The static targets differ by the camera's move of 100 along x; the
    // JIT ones keep the scenery place, where the camera shows it now.
    const Case cases[] = {{STATIC_AT, 0, 150.0f}, {STATIC_AT, 1, 50.0f}, {JIT_AT, 0, 50.0f}, {JIT_AT, 1, 50.0f}};
    for (NetRole* role : rig.roles())
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (role == rig.game.server ? "server " : "client ") << c.uid << " "
                                            << c.index);
            EXPECT_NEAR(targetOf(role, c.uid, c.index).x, c.wantX, 0.01f);
            EXPECT_NEAR(targetOf(role, c.uid, c.index).y, 50.0f, 0.01f);
        }
}

TEST(EditorNavigator, CtrlLPutsCommandsIntoSlotsAndTakesThemOut) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditingScope editing;
    EditorKeys keys;
    // One more than the slots, so that number 10 is a command which a full navigator does not hold
    // yet. The array is declared before the navigators and so outlives the slots that refer to it.
    EditorNavDelay commands[11];
    struct Case {
        const char* name;
        int filled;
        // The number of the command under the pointer. Below `filled` it is already in a slot and
        // Ctrl+L takes it out, moving the later ones down; otherwise it is put in.
        int pressed;
        int modifiers;
        // The slots after the key: the command's number, -1 for empty.
        std::vector<int> want;
    };
    const Case cases[] = {
        {"into the first empty slot", 3, 7, 2, {0, 1, 2, 7, -1, -1, -1, -1, -1, -1}},
        {"slot 0 of a full navigator leaves", 10, 0, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, -1}},
        {"a new one replaces slot 9 of a full one", 10, 10, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}},
        {"a middle one leaves", 4, 1, 2, {0, 2, 3, -1, -1, -1, -1, -1, -1, -1}},
        {"L with Shift does nothing", 3, 7, 1, {0, 1, 2, -1, -1, -1, -1, -1, -1, -1}},
        {"L with Ctrl and Shift does nothing", 3, 7, 5, {0, 1, 2, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorNavigator navigator;
        for (int i = 0; i < c.filled; ++i) navigator.pCommand[i].set(&commands[i]);
        keys.press(&navigator, DIK_L, c.modifiers, &commands[c.pressed]);
        std::vector<int> slots;
        // Pointer distance from the array's start gives the command's number. This holds only
        // because every filled slot refers to an element of `commands`, and the cast is needed to
        // count in whole elements.
        for (const ObjectRef<EditorNavCommand>& slot : navigator.pCommand)
            slots.push_back(slot.get() ? int(static_cast<EditorNavDelay*>(slot.get()) - commands) : -1);
        EXPECT_EQ(slots, c.want);
    }
    // Over an enemy nothing is linked.
    EditorNavigator navigator;
    EditorEnemyChick chick;
    keys.press(&navigator, DIK_L, 2, &chick);
    EXPECT_EQ(navigator.pCommand[0].get(), nullptr);
}

TEST(EditorEnemy, CtrlNMakesANavigatorBesideTheEnemyOnce) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditingScope editing;
    EditorKeys keys;
    OqaBase* list = editing.level->miscList.get();
    auto* before = new EditorEnemyChick();
    auto* chick = new EditorEnemyChick();
    auto* after = new EditorEnemyChick();
    // Neighbours on both sides make the place of the new navigator visible: it has to land between
    // `chick` and `after`, not at the end of the list.
    for (EditorEnemyChick* c : {before, chick, after}) list->appendChild(c);
    chick->position = Vector(100.0f, 50.0f, 0.0f);
    // N with Shift, Alt or Ctrl with Shift makes nothing.
    for (int modifiers : {1, 3, 5}) {
        keys.press(chick, DIK_N, modifiers);
        EXPECT_EQ(chick->pNavigator.get(), nullptr) << modifiers;
    }
    EXPECT_TRUE(keys.press(chick, DIK_N, 2));
    EditorNavigator* navigator = chick->pNavigator.get();
    ASSERT_NE(navigator, nullptr);
    EXPECT_EQ(chick->next, static_cast<BasicLink*>(navigator));
    EXPECT_EQ(navigator->next, static_cast<BasicLink*>(after));
    // The navigator is set off by 32 along x and -32 along y: 100 + 32 = 132 and 50 - 32 = 18.
    EXPECT_EQ(navigator->position.x, 132.0f);
    EXPECT_EQ(navigator->position.y, 18.0f);
    EXPECT_EQ(editing.editor()->editedObject.get(), navigator);
    EXPECT_EQ(keys.manager.focusObject.get(), navigator);
    // A second Ctrl+N only selects it again.
    editing.editor()->editObject(before);
    EXPECT_TRUE(keys.press(chick, DIK_N, 2));
    EXPECT_EQ(chick->pNavigator.get(), navigator);
    // Still directly followed by `after`, so no second navigator was inserted.
    EXPECT_EQ(navigator->next, static_cast<BasicLink*>(after));
    // The edited object was switched to `before` ahead of the key, so this can only hold if the
    // key selected the navigator again.
    EXPECT_EQ(editing.editor()->editedObject.get(), navigator);
    // Deleting the navigator clears the link.
    delete navigator;
    EXPECT_EQ(chick->pNavigator.get(), nullptr);
}

TEST(EditorEnemy, CtrlNOutsideEditingDoesNothing) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorKeys keys;
    // No editing scope exists here, which is the only reason the same key that made a navigator
    // above now leaves the link empty.
    EditorEnemyChick chick;
    keys.press(&chick, DIK_N, 2);
    EXPECT_EQ(chick.pNavigator.get(), nullptr);
}
