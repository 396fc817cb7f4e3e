// The path moves: how long a move takes and where it runs, the kinds'
// settings, the calls a spawn sends, the command's own copy of the path on
// every peer (one per index behind an offsetter) and the editor's link key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "EnemySpawnRig.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/OqaBaseRPCs.h"
#include "engine/core/rpc/RPC.h"
#include "game/enemies/Chick.h"
#include "game/level/EditorBezierOffsetter.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorEnemyChick.h"
#include "game/level/EditorNavGotoBezier.h"
#include "game/level/EditorNavGotoBezierGlued.h"
#include "game/level/EditorNavGotoBezierOffset.h"
#include "game/level/EditorNavGotoBezierScenery.h"
#include "game/level/EditorNavigator.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierGlued.h"
#include "game/navigation/NavGotoBezierOffset.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavGotoBezierScenery.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/paths/BezierPath.h"
#include "support/EditorKeys.h"
#include "support/ExpectVector.h"
#include "support/GameRig.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"

namespace {

// Programs start at GOTO_BASE and take three UIDs each. The tests space them by 10, so five
// programs reach 652 and stay clear of the path UIDs below 610.
enum : int32_t { GOTO_PATH = 600, GOTO_OFFSETTER = 601, GOTO_BOUND_A = 602, GOTO_BOUND_B = 603, GOTO_BASE = 610 };

// A straight path of 400 units along +x at (0, 100) in the level's list,
// its own vertices at height y.
EditorBezierPath* gotoStraightPath(EnemyLevel& l, int32_t uid, float y = 0.0f) {
    // The height y goes into the vertices and not into the path's position, so two paths made with
    // different heights share an origin and differ only in shape.
    auto* path = l.add<EditorBezierPath>(uid, Vector(0.0f, 100.0f, 0.0f));
    path->addVertex(Vector(0.0f, y, 0.0f));
    path->addVertex(Vector(400.0f, y, 0.0f));
    // Comes after the last vertex; a caller that adds more vertices later has to call it again, as
    // the loop test does.
    path->onEdited();
    return path;
}

// A chick (uid base), its navigator (base + 1) and the command (base + 2)
// of kind T on the path, in slot 0.
template <class T>
T* gotoProgram(EnemyLevel& l, int32_t base, EditorBezierPath* path) {
    // The command is returned so that the caller can set the fields of its kind while the level is
    // still being built. The path parameter also takes an offsetter, which is passed as an editor
    // path.
    auto* chick = l.add<EditorEnemyChick>(base);
    auto* navigator = l.add<EditorNavigator>(base + 1);
    auto* command = l.add<T>(base + 2);
    command->pBezier.set(path);
    navigator->pCommand[0].set(command);
    chick->pNavigator.set(navigator);
    return command;
}

// The command's editor object lies at base + 2, as laid out by gotoProgram. Null means there is no
// such editor object, nothing recorded at that index, or an object of another kind, so callers
// check it before use.
NavGotoBezier* gotoCommandOn(EnemySpawnRig& rig, NetRole* role, int32_t base, int32_t index = 0) {
    A99Object* editor = rig.editorOn<A99Object>(role, base + 2);
    return editor ? dynamic_cast<NavGotoBezier*>(editor->runtime_getSpawnedObject(index)) : nullptr;
}

// Knots and controls of an engine path, in order.
std::vector<Vector> gotoKnotsOf(const BezierPath& path) {
    std::vector<Vector> out;
    // The bound is inclusive because a path of n segments has n + 1 knots. Each knot adds two
    // vectors, so a single segment gives four.
    for (int32_t i = 0; i <= path.getSegmentCount(); ++i) {
        Vector v, t;
        path.getKnot(i, &v, &t);
        out.push_back(v);
        out.push_back(t);
    }
    return out;
}

}  // namespace

// All five moves run side by side in one level and share a path 400 units long, so one run of
// frames measures every case.
TEST(EditorNavGotoBezier, MovesTakeTheirTimeAndRunTheirPartOfThePath) {
    struct Case {
        const char* name;
        float speed;
        bool bTimeBased;
        float start, stop;
        // Frames of 0.02 s until the move is done (-1: never), the target's
        // x at its first step (within the travel of one frame) and at its end.
        int wantFrames;
        float wantFirstX, wantLastX;
        // Also serves as the tolerance for the first position, which can only be read after a step
        // has been taken.
        float travelPerFrame;
    };
    // At 0.02 s a frame, 1 s is 50 frames and 400 / 50 is 8 units each. The second case covers
    // half the path, 200 units at 100 a second, so 2 s or 100 frames of 2 units, from x = 100 to x
    // = 300. With equal ends there is no distance to cover, so one frame is enough.
    const Case cases[] = {
        {"defaults: the whole path in 1 s", 1.0f, true, 0.0f, 1.0f, 50, 0.0f, 400.0f, 8.0f},
        {"100 units a second from 0.25 to 0.75: 2 s", 100.0f, false, 0.25f, 0.75f, 100, 100.0f, 300.0f, 2.0f},
        {"from 1 to 0: backwards", 1.0f, true, 1.0f, 0.0f, 50, 400.0f, 0.0f, 8.0f},
        {"equal ends by distance: done at the first step", 100.0f, false, 0.5f, 0.5f, 1, 200.0f, 200.0f, 0.0f},
        {"speed 0: never done", 0.0f, true, 0.0f, 1.0f, -1, 0.0f, 0.0f, 0.0f},
    };
    EnemySpawnRig rig([&](EnemyLevel& l) {
        EditorBezierPath* path = gotoStraightPath(l, GOTO_PATH);
        for (int i = 0; i < 5; ++i) {
            auto* command = gotoProgram<EditorNavGotoBezier>(l, GOTO_BASE + 10 * i, path);
            command->speed = cases[i].speed;
            command->bTimeBased = cases[i].bTimeBased;
            command->startCurveA = cases[i].start;
            command->stopCurveA = cases[i].stop;
        }
    });
    // Every program is spawned before the first counted frame, so all the moves fall within the
    // same stretch of frames.
    for (int i = 0; i < 5; ++i) rig.spawn(GOTO_BASE + 10 * i, 0, 0);
    // Per case: the frames the move ran, its first and last target.
    int frames[5] = {};
    float firstX[5] = {}, lastX[5] = {};
    bool bDone[5] = {};
    // 160 frames leave room beyond the longest move of 100 and the frames before it begins, so a
    // move still running at the end counts as never done.
    for (int f = 0; f < 160; ++f) {
        rig.game.frame(1);
        for (int i = 0; i < 5; ++i) {
            NavGotoBezier* command = gotoCommandOn(rig, rig.game.server, GOTO_BASE + 10 * i);
            // Leaves out commands that are not spawned yet, are waiting to begin, or have
            // finished, so each count covers the moving frames alone.
            if (!command || bDone[i] || command->bBeginPending) continue;
            // A command with progress, elapsed time and finished flag all untouched has not
            // stepped yet and is not counted. The finished flag is part of the test so that a move
            // ending in its very first step still counts as one frame.
            if (frames[i] == 0 && command->progress == 0.0f && !command->bFinished && command->elapsed == 0.0) continue;
            // Must come before the count goes up, since a count of 0 is what marks the first step.
            if (frames[i] == 0) firstX[i] = command->targetPosition.x;
            ++frames[i];
            lastX[i] = command->targetPosition.x;
            // Taken after the last position is stored, so the finishing frame is included and
            // later frames no longer touch the results.
            bDone[i] = command->bFinished;
            // Every peer moves alike.
            NavGotoBezier* twin = gotoCommandOn(rig, rig.game.client, GOTO_BASE + 10 * i);
            ASSERT_NE(twin, nullptr);
            EXPECT_EQ(twin->targetPosition.x, command->targetPosition.x);
            EXPECT_EQ(twin->targetPosition.y, command->targetPosition.y);
        }
    }
    for (int i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        if (c.wantFrames < 0) {
            EXPECT_FALSE(bDone[i]);
        } else {
            EXPECT_TRUE(bDone[i]);
            // One frame of slack allows for rounding in the summed frame times.
            EXPECT_NEAR(frames[i], c.wantFrames, 1);
        }
        // The first reading may already be one frame along: up to 8 units from the start in the
        // first case, or 392 instead of 400 for the backwards move. The last position gets no such
        // allowance, as a finished move must be at its end.
        EXPECT_NEAR(firstX[i], c.wantFirstX, c.travelPerFrame + 0.01f);
        EXPECT_NEAR(lastX[i], c.wantLastX, 0.01f);
    }
}

// Of the four kinds, only scenery starts with local coordinates, and the glued kind starts with
// just its first point glued. The loop then checks the settings they have in common.
TEST(EditorNavGotoBezier, KindsStartWithTheirOwnSettings) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorNavGotoBezier plain;
    EditorNavGotoBezierScenery scenery;
    EditorNavGotoBezierGlued glued;
    EditorNavGotoBezierOffset offset;
    EXPECT_FALSE(plain.bUseLocalCoordinates);
    EXPECT_TRUE(scenery.bUseLocalCoordinates);
    EXPECT_FALSE(glued.bUseLocalCoordinates);
    EXPECT_TRUE(glued.bGlueFirstPoint);
    EXPECT_FALSE(glued.bGlueLastPoint);
    EXPECT_FALSE(glued.bGlueAllPoints);
    // The casts bring every pointer to the common base type, since a braced list in a range-for
    // needs elements of a single type.
    for (const EditorNavGotoBezier* c :
         {&plain, static_cast<EditorNavGotoBezier*>(&scenery), static_cast<EditorNavGotoBezier*>(&glued),
          static_cast<EditorNavGotoBezier*>(&offset)}) {
        EXPECT_EQ(c->speed, 1.0f);
        EXPECT_TRUE(c->bTimeBased);
        EXPECT_EQ(c->curveEasing, 1);
        EXPECT_EQ(c->startCurveA, 0.0f);
        EXPECT_EQ(c->stopCurveA, 1.0f);
        EXPECT_EQ(c->pBezier.get(), nullptr);
    }
}

// Spawns one command on the server, then takes the outgoing packet apart message by message to
// compare the order of the calls, and finally checks that their values arrived.
TEST(EditorNavGotoBezier, ASpawnSendsConstructStyleRangeAndEasingInThisOrder) {
    GameRig rig;
    LevelPictures pictures;
    EditorBezierPath path;
    path.addVertex(Vector(0.0f, 0.0f, 0.0f));
    path.addVertex(Vector(400.0f, 0.0f, 0.0f));
    path.style = EditorBezierPath::STYLE_MIXED;
    path.onEdited();
    EditorNavGotoBezier command;
    command.pBezier.set(&path);
    command.bUseLocalCoordinates = true;
    // This and the following settings differ from the starting values (speed 1, time based, easing
    // 1, range 0 to 1), so finding them on the spawned command shows that they were carried over.
    command.speed = 3.0f;
    command.bTimeBased = false;
    command.curveEasing = 5;
    command.startCurveA = 0.25f;
    command.stopCurveA = 0.75f;
    // The server's spawn, outside a call that runs on every peer: what it
    // sends travels.
    NavGotoBezier* made = nullptr;
    rig.onServer([&] {
        // Empties the outgoing packet just before the spawn, so that what is read below comes from
        // this spawn alone.
        rig.server->clearOutgoing();
        int32_t index = 0;
        made = dynamic_cast<NavGotoBezier*>(command.spawnInGameObject(&index));
    });
    ASSERT_NE(made, nullptr);
    std::unique_ptr<Packet> out = RolePair::copyForReading(*rig.server->outPacket);
    std::vector<const RuntimeClass*> sent;
    // Read in the server's context, where made lives, because each call's target is compared with
    // that object.
    rig.onServer([&] {
        // Seven messages are expected and up to eight are read, so one extra message makes the
        // lists differ. Otherwise the loop ends when the packet reports an error or yields no
        // class.
        for (int n = 0; n < 8 && !out->hasError(); ++n) {
            uint8_t code = 0;
            // Each message starts with a two-bit code and a class ID. A spawn is followed by the
            // object's UID, a call by its own fields, so the code decides how to get to the next
            // message.
            out->doBits(&code, 2);
            RuntimeClass* record = nullptr;
            out->doClassID(&record);
            if (out->hasError() || !record) break;
            sent.push_back(record);
            if (code == static_cast<uint8_t>(RoleCommand::SPAWNOBJ)) {
                uint32_t uid = 0;
                out->doUInt(&uid);
                EXPECT_EQ(uid, static_cast<uint32_t>(made->objectUID));
                continue;
            }
            // A failure here leaves only the lambda; the comparison of the class lists below still
            // runs.
            ASSERT_EQ(code, static_cast<uint8_t>(RoleCommand::RPC));
            std::unique_ptr<RPC> call(static_cast<RPC*>(record->createObject()));
            // Needed for more than the target: reading the call's fields moves the packet on to
            // the start of the next message.
            call->netSerialize(*out);
            EXPECT_EQ(call->target, made);
        }
    });
    const std::vector<const RuntimeClass*> want = {&NavGotoBezier::classRecord,
                                                   &NavMoveConstructRPC::classRecord,
                                                   &PostReplicateRPC::classRecord,
                                                   &PostReplicateLateRPC::classRecord,
                                                   &NavGotoBezierSetStyleRPC::classRecord,
                                                   &NavGotoBezierSetCurveRangeRPC::classRecord,
                                                   &NavMoveSetCurveEasingRPC::classRecord};
    EXPECT_EQ(sent, want);
    // And they reached the command.
    EXPECT_EQ(made->speed, 3.0f);
    EXPECT_FALSE(made->bTimeBased);
    // The style has no setting on the command; it comes from the editor path, set to STYLE_MIXED
    // above.
    EXPECT_EQ(made->style, 2);
    EXPECT_EQ(made->startCurveA, 0.25f);
    EXPECT_EQ(made->stopCurveA, 0.75f);
    EXPECT_EQ(made->curveEasing, 5);
    EXPECT_EQ(command.runtime_getSpawnedObject(0), made);
}

// Five programs are spawned on every peer, and each command's path is compared with what its
// editor path builds there. Four of them share one looping path; the fifth goes through an
// offsetter, where the spawn index changes the path.
TEST(EditorNavGotoBezier, EachCommandOwnsThePathItsEditorPathBuildsOnEveryPeer) {
    // Each value also selects a block of UIDs: kind k has its chick at GOTO_BASE + 10 * k, so two
    // kinds must not share a value.
    enum : int32_t { PLAIN = 0, SCENERY = 1, OFFSET = 2, GLUED = 3, OFFSETTER = 4 };
    EnemySpawnRig rig([](EnemyLevel& l) {
        EditorBezierPath* path = gotoStraightPath(l, GOTO_PATH);
        // A third vertex and the closing link turn the line into a loop of three segments, the
        // count asserted below.
        path->addVertex(Vector(400.0f, 200.0f, 0.0f));
        path->closeLoop();
        path->onEdited();
        gotoProgram<EditorNavGotoBezier>(l, GOTO_BASE + 10 * PLAIN, path);
        gotoProgram<EditorNavGotoBezierScenery>(l, GOTO_BASE + 10 * SCENERY, path);
        auto* offset = gotoProgram<EditorNavGotoBezierOffset>(l, GOTO_BASE + 10 * OFFSET, path);
        // The six values differ from one another, so two fields swapped on the way to the peers
        // would show up.
        offset->offCenterStart = 0.25f;
        offset->offCenterStop = -0.5f;
        offset->offCenterInterpolation = 3;
        offset->squeezeStart = 2.0f;
        offset->squeezeStop = 0.5f;
        offset->squeezeInterpolation = 4;
        auto* glued = gotoProgram<EditorNavGotoBezierGlued>(l, GOTO_BASE + 10 * GLUED, path);
        // Turns around the glued kind's starting flags, first point on and all points off, so both
        // have to be carried over to pass.
        glued->bGlueFirstPoint = false;
        glued->bGlueAllPoints = true;
        // An offsetter between two straight paths whose vertices lie 100
        // apart, stepping 0.5 per index.
        auto* offsetter = l.add<EditorBezierOffsetter>(GOTO_OFFSETTER);
        // The bounds' vertices lie at heights 0 and 100. With a step of 0.5, index 0 takes the
        // first bound and index 1 the point halfway, 50 higher.
        offsetter->pBezier1.set(gotoStraightPath(l, GOTO_BOUND_A, 0.0f));
        offsetter->pBezier2.set(gotoStraightPath(l, GOTO_BOUND_B, 100.0f));
        offsetter->position = Vector(0.0f, 100.0f, 0.0f);
        offsetter->offsetterMode = EditorBezierOffsetter::MODE_WRAP;
        offsetter->offsetterStep = 0.5f;
        gotoProgram<EditorNavGotoBezier>(l, GOTO_BASE + 10 * OFFSETTER, offsetter);
    });
    for (int kind = PLAIN; kind <= OFFSETTER; ++kind) rig.spawn(GOTO_BASE + 10 * kind, 0, 0);
    // Only the offsetter's program gets a second spawn, because only there does the path depend on
    // the index.
    rig.spawn(GOTO_BASE + 10 * OFFSETTER, 1, 2);
    for (NetRole* role : rig.roles()) {
        SCOPED_TRACE(role == rig.game.server ? "server" : "client");
        auto* path = rig.editorOn<EditorBezierPath>(role, GOTO_PATH);
        ASSERT_NE(path, nullptr);
        // What the editor path builds now, converted and local: the camera
        // rests, so only rounding may part them from the spawn's.
        BezierPath converted, local;
        int32_t index = 0;
        // The last argument selects the form: false gives the converted path, true the local one.
        // Scenery is the one kind compared with the local form, matching its starting setting.
        path->buildBezierPath(index, converted, false);
        path->buildBezierPath(index, local, true);
        ASSERT_EQ(converted.getSegmentCount(), 3);
        EXPECT_TRUE(converted.bLooping);
        struct Case {
            int kind;
            const BezierPath* want;
        };
        const Case cases[] = {{PLAIN, &converted}, {SCENERY, &local}, {OFFSET, &converted}, {GLUED, &converted}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kind);
            NavGotoBezier* command = gotoCommandOn(rig, role, GOTO_BASE + 10 * c.kind);
            ASSERT_NE(command, nullptr);
            const std::vector<Vector> got = gotoKnotsOf(command->path);
            const std::vector<Vector> want = gotoKnotsOf(*c.want);
            // Checked before the loop, which uses one index for both lists.
            ASSERT_EQ(got.size(), want.size());
            for (size_t k = 0; k < got.size(); ++k) expectNear(got[k], want[k], 0.001f);
            EXPECT_EQ(command->path.bLooping, c.want->bLooping);
            // And bit for bit the server's.
            NavGotoBezier* onServer = gotoCommandOn(rig, rig.game.server, GOTO_BASE + 10 * c.kind);
            // The tolerance above allows for a path rebuilt after the spawn, but between peers the
            // knots must be equal exactly. In the server's round this compares the path with
            // itself; the client's round is the one that tests something.
            EXPECT_EQ(got, gotoKnotsOf(onServer->path));
        }
        // The kinds' own values, written on every peer.
        auto* scenery = dynamic_cast<NavGotoBezierScenery*>(gotoCommandOn(rig, role, GOTO_BASE + 10 * SCENERY));
        ASSERT_NE(scenery, nullptr);
        // The origin is the editor path's own position; it is held separately because the scenery
        // path stays in local coordinates.
        EXPECT_EQ(scenery->pathOrigin, Vector(0.0f, 100.0f, 0.0f));
        auto* offset = dynamic_cast<NavGotoBezierOffset*>(gotoCommandOn(rig, role, GOTO_BASE + 10 * OFFSET));
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(offset->offCenterStart, 0.25f);
        EXPECT_EQ(offset->offCenterStop, -0.5f);
        EXPECT_EQ(offset->offCenterInterpolation, 3);
        EXPECT_EQ(offset->squeezeStart, 2.0f);
        EXPECT_EQ(offset->squeezeStop, 0.5f);
        EXPECT_EQ(offset->squeezeInterpolation, 4);
        auto* glued = dynamic_cast<NavGotoBezierGlued*>(gotoCommandOn(rig, role, GOTO_BASE + 10 * GLUED));
        ASSERT_NE(glued, nullptr);
        EXPECT_FALSE(glued->bGlueFirstPoint);
        EXPECT_FALSE(glued->bGlueLastPoint);
        EXPECT_TRUE(glued->bGlueAllPoints);
        // Behind the offsetter each index has its own path: the first bound,
        // then halfway to the second (100 above in the level).
        NavGotoBezier* first = gotoCommandOn(rig, role, GOTO_BASE + 10 * OFFSETTER, 0);
        NavGotoBezier* second = gotoCommandOn(rig, role, GOTO_BASE + 10 * OFFSETTER, 1);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // One segment means that the command follows a single straight path made from the bounds
        // and not both bounds joined together.
        ASSERT_EQ(first->path.getSegmentCount(), 1);
        ASSERT_EQ(second->path.getSegmentCount(), 1);
        Vector a, b, t;
        first->path.getKnot(0, &a, &t);
        second->path.getKnot(0, &b, &t);
        // Only the difference is checked, so the result does not depend on where the level's
        // heights end up after conversion: 0.5 of the 100 between the bounds is 50.
        EXPECT_NEAR(b.y - a.y, 50.0f, 0.01f);
        EXPECT_EQ(a.x, b.x);
    }
    // The paths are compared one by one above; this asks the same of the game as a whole once all
    // the spawns are through.
    EXPECT_TRUE(rig.game.inLockStep(true, false));
}

TEST(EditorNavGotoBezier, CtrlLOverAPathLinksItAndReplacesTheLink) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditingScope editing;
    EditorKeys keys;
    EditorBezierPath first;
    // An offsetter is linked through the same field as a plain path, so the key has to accept it
    // as one.
    EditorBezierOffsetter second;
    EditorEnemyChick chick;
    EditorNavGotoBezierGlued command;
    struct Case {
        const char* name;
        OqaBase* under;
        int modifiers;
        EditorBezierPath* want;
    };
    // One command goes through all the cases in order. The first two each set the link, and the
    // last two must leave it on the offsetter, so moving a case changes what those after it should
    // expect.
    const Case cases[] = {
        {"Ctrl+L over a path", &first, 2, &first},
        {"over an offsetter: replaced", &second, 2, &second},
        {"over a chick: kept", &chick, 2, &second},
        {"Ctrl+Shift+L: kept", &first, 5, &second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys.press(&command, DIK_L, c.modifiers, c.under);
        EXPECT_EQ(command.pBezier.get(), c.want);
    }
}
