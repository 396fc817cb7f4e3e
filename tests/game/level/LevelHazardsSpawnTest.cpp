// The cave and storm hazards spawned in a game on the server and its local
// client: what a rail trigger brings into play, each in-game object finding
// its editor object, the thunder's path and strike, the ice rocks' places,
// headings and speeds, and the vase polyp's series of convulsions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "EnemySpawnRig.h"
#include "engine/core/io/Packet.h"
#include "game/controller/GameController.h"
#include "game/enemies/CavePlant.h"
#include "game/enemies/Crystal.h"
#include "game/enemies/IceRock.h"
#include "game/enemies/Tentacle.h"
#include "game/enemies/Thunder.h"
#include "game/framework/PlayField.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/scenery/EditorAnimatorVasePolyp.h"
#include "game/level/EditorBezierOffsetter.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorCavePlant.h"
#include "game/level/EditorCrystal.h"
#include "game/level/EditorIceRock.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/EditorTentacle.h"
#include "game/level/EditorThunder.h"
#include "game/scenery/VasePolypConvulsion.h"
#include "game/scenery/VasePolypConvulsionRPCs.h"
#include "game/scenery/SceneryBendingQuad.h"
#include "game/session/GameClient.h"
#include "support/EditorPathKnots.h"
#include "support/RolePair.h"
#include "support/SpoiledHalf.h"

namespace {

// These numbers are the UIDs by which the tests find each editor object on either role, so they
// have to stay distinct. The UID 999 is kept free, because two tests below use it as one that the
// level does not hold.
enum : int32_t {
    HAZARD_TRIGGER = 300,
    HAZARD_PLANT = 301,
    HAZARD_CRYSTAL = 302,
    HAZARD_TENTACLE = 303,
    HAZARD_POLYP = 304,
    HAZARD_THUNDER = 305,
    HAZARD_ROCK = 306,
    HAZARD_SCENERY = 307,
    HAZARD_STEM = 310,
    HAZARD_CURVE = 311,
    HAZARD_LOW = 312,
    HAZARD_HIGH = 313,
    HAZARD_OFFSETTER = 314,
    HAZARD_ROCK_PATH = 315,
};

// Both knots lie at the same height and their tangents point along x, so the path is a straight
// horizontal line from fromX to toX. The caller makes the path object, which lets an offsetter be
// shaped, numbered and listed in the same way as a plain path.
EditorBezierPath* hazardPath(EnemyLevel& l, EditorBezierPath* path, int32_t uid, float fromX, float y, float toX) {
    shapeEditorPath(path, {{Vector(fromX, y, 0.0f), Vector(60.0f, 0.0f, 0.0f)},
                           {Vector(toX, y, 0.0f), Vector(60.0f, 0.0f, 0.0f)}});
    path->editorObjectUID = uid;
    l.level->bezierList->appendChild(path);
    return path;
}

// The defaults give one convulsion without an initial delay. With bScenery false the animator is
// left without its scenery, though the scenery itself is still in the level.
struct HazardPolypSettings {
    int32_t count = 1;
    double initialDelay = 0.0;
    double separationDelay = 1.0;
    bool bScenery = true;
};

// Every hazard, the trigger holding all but the rock.
void buildHazards(EnemyLevel& l, const HazardPolypSettings& polyp) {
    auto* plant = new EditorCavePlant();
    plant->editorObjectUID = HAZARD_PLANT;
    plant->position = Vector(-200.0f, -150.0f, 0.0f);
    plant->pBezier.set(hazardPath(l, new EditorBezierPath(), HAZARD_STEM, 0.0f, 0.0f, 220.0f));
    l.level->layers[EditorLevel::LAYER_FRONT]->appendChild(plant);
    l.add<EditorCrystal>(HAZARD_CRYSTAL, Vector(150.0f, 80.0f, 0.0f));
    auto* tentacle = l.add<EditorTentacle>(HAZARD_TENTACLE, Vector(-300.0f, 100.0f, 0.0f));
    tentacle->pBezier.set(hazardPath(l, new EditorBezierPath(), HAZARD_CURVE, 0.0f, 0.0f, 400.0f));

    // The impulses of this quad are what hazardImpulses counts. It is added even when the animator
    // is not linked to it, so that the count then reads 0 and not -1.
    auto* scenery = new SceneryBendingQuad();
    scenery->editorObjectUID = HAZARD_SCENERY;
    l.level->layers[EditorLevel::LAYER_FRONT]->appendChild(scenery);
    auto* animator = l.add<EditorAnimatorVasePolyp>(HAZARD_POLYP);
    animator->numConvulsions = polyp.count;
    animator->initialDelay = polyp.initialDelay;
    animator->separationDelay = polyp.separationDelay;
    if (polyp.bScenery) animator->pScenery.set(scenery);

    // The offsetter blends between a low path at height 0 and a high one at 100 by index times
    // step. With the step of 0.25, index 2 gives 0.5 and so height 50, which the thunder test
    // relies on. Its own knots lie at height 0, so a thunder that took them unblended would fail
    // there.
    auto* offsetter = new EditorBezierOffsetter();
    offsetter->pBezier1.set(hazardPath(l, new EditorBezierPath(), HAZARD_LOW, -300.0f, 0.0f, 300.0f));
    offsetter->pBezier2.set(hazardPath(l, new EditorBezierPath(), HAZARD_HIGH, -300.0f, 100.0f, 300.0f));
    offsetter->offsetterStep = 0.25f;
    hazardPath(l, offsetter, HAZARD_OFFSETTER, -300.0f, 0.0f, 300.0f);
    auto* thunder = l.add<EditorThunder>(HAZARD_THUNDER);
    thunder->pBezier.set(offsetter);

    auto* rock = l.add<EditorIceRock>(HAZARD_ROCK);
    rock->pSpawnBezier.set(hazardPath(l, new EditorBezierPath(), HAZARD_ROCK_PATH, -350.0f, 200.0f, 350.0f));

    // The trigger comes last because its slots are filled by looking the hazards up in the level,
    // where they must already be. The loop's bound has to follow the length of the slot list. The
    // rock is left out so that a test can spawn it index by index.
    auto* trigger = l.add<EditorRailSpawner>(HAZARD_TRIGGER);
    const int32_t slots[] = {HAZARD_PLANT, HAZARD_CRYSTAL, HAZARD_TENTACLE, HAZARD_POLYP, HAZARD_THUNDER};
    for (int i = 0; i < 5; ++i)
        trigger->pSpawned[i].set(static_cast<A99Object*>(l.level->findEditorObjectByUID(slots[i])));
}

// The object the editor object recorded under the index on the role.
template <class T>
T* hazardSpawned(EnemySpawnRig& rig, NetRole* role, int32_t uid, int32_t index = 0) {
    // The result is NULL if the role has no such editor object, if nothing is recorded under the
    // index, or if the recorded object is not a T. The index must be the one used for the spawn: a
    // thunder spawned at index 2 is not found under the default 0.
    auto* editor = rig.editorOn<A99Object>(role, uid);
    return editor ? dynamic_cast<T*>(editor->runtime_getSpawnedObject(index)) : nullptr;
}

// A time left written as a half, then spoiled.
constexpr double kHazardSpoiledTime = 0.6875;

// A role without the scenery gives -1, so a missing object cannot pass for a scenery at rest with
// 0 impulses.
int hazardImpulses(EnemySpawnRig& rig, NetRole* role) {
    auto* scenery = rig.editorOn<SceneryBendingQuad>(role, HAZARD_SCENERY);
    return scenery ? scenery->impulses.getChildCount() : -1;
}

// A polyp's convulsion spawned on the server, then a client that joins
// (NULL where either failed).
struct HazardPolypJoin {
    // The rig is a member initialised before the constructor's body runs, so the level is already
    // built when the polyp is spawned. The client joins after the spawn and therefore learns of
    // the convulsion as a late joiner.
    EnemySpawnRig rig{[](EnemyLevel& l) { buildHazards(l, HazardPolypSettings{}); }};
    VasePolypConvulsion* onServer = nullptr;
    GameClient* victim = nullptr;

    HazardPolypJoin() {
        rig.spawn(HAZARD_POLYP, 0, 2);
        onServer = hazardSpawned<VasePolypConvulsion>(rig, rig.game.server, HAZARD_POLYP);
        if (onServer) victim = rig.game.joinLateClient();
    }
};

}  // namespace

TEST(LevelHazardsSpawn, ATriggerBringsEachHazardIntoPlayOnBothRoles) {
    EnemySpawnRig rig([](EnemyLevel& l) { buildHazards(l, HazardPolypSettings{}); });
    // The trigger spawns its five hazards under index 0, which is the default index of
    // hazardSpawned in the checks below.
    rig.fire(HAZARD_TRIGGER);
    // The rocks, each spawn looked at on the server as it is made.
    struct RockSpawn {
        // The values are copied at the spawn, since the rock may have moved by the time the three
        // are compared.
        int32_t index;
        Vector at;
        Vector velocity;
    };
    std::vector<RockSpawn> rocks;
    // Index 0 comes round again after index 1, so a place that depended on the number of earlier
    // spawns rather than on the index would show as a difference between the first and third
    // rocks.
    for (int32_t index : {0, 1, 0}) {
        rig.spawn(HAZARD_ROCK, index, 0);
        auto* rock = rig.spawnedOn<IceRock>(rig.game.server);
        ASSERT_NE(rock, nullptr);
        rocks.push_back({index, rock->position, rock->velocity});
        EXPECT_EQ(rock->chunkSize, 2);
        rig.game.frame(2);
    }
    EXPECT_TRUE(rig.game.inLockStep());

    // Each role is checked against the editor objects of its own level. The two peers hold
    // separate levels, so a pointer taken from the other role would not match.
    for (NetRole* role : rig.roles()) {
        SCOPED_TRACE(role == rig.game.server ? "server" : "client");
        auto* plant = hazardSpawned<CavePlant>(rig, role, HAZARD_PLANT);
        auto* crystal = hazardSpawned<Crystal>(rig, role, HAZARD_CRYSTAL);
        auto* tentacle = hazardSpawned<Tentacle>(rig, role, HAZARD_TENTACLE);
        auto* convulsion = hazardSpawned<VasePolypConvulsion>(rig, role, HAZARD_POLYP);
        auto* thunder = hazardSpawned<Thunder>(rig, role, HAZARD_THUNDER);
        ASSERT_NE(plant, nullptr);
        ASSERT_NE(crystal, nullptr);
        ASSERT_NE(tentacle, nullptr);
        ASSERT_NE(convulsion, nullptr);
        ASSERT_NE(thunder, nullptr);
        EXPECT_EQ(plant->editorObject.get(), rig.editorOn<EditorCavePlant>(role, HAZARD_PLANT));
        EXPECT_EQ(crystal->editorObject.get(), rig.editorOn<EditorCrystal>(role, HAZARD_CRYSTAL));
        EXPECT_EQ(tentacle->pEditorObject.get(), rig.editorOn<EditorTentacle>(role, HAZARD_TENTACLE));
        EXPECT_EQ(convulsion->animator, rig.editorOn<EditorAnimatorVasePolyp>(role, HAZARD_POLYP));
        const GameController* controller = GameRig::controllerOf(role);
        EXPECT_EQ(plant->parent, controller->getLayer(LAYER_ENEMIES));
        EXPECT_EQ(thunder->parent, controller->getLayer(LAYER_ENEMIES));
        EXPECT_EQ(convulsion->parent, controller->getLayer(LAYER_WAVE_HELPERS));
        // The plant stands where its editor object's head is.
        EXPECT_EQ(plant->basePoint.x, rig.editorOn<EditorCavePlant>(role, HAZARD_PLANT)->getRefQuadHalfHeight().x);
    }

    // Index 0 twice at one place, index 1 elsewhere.
    EXPECT_EQ(rocks[0].at.x, rocks[2].at.x);
    EXPECT_EQ(rocks[0].at.y, rocks[2].at.y);
    EXPECT_TRUE(rocks[0].at.x != rocks[1].at.x || rocks[0].at.y != rocks[1].at.y);
    for (const RockSpawn& rock : rocks) {
        // Speed and heading are worked out again from the velocity's components, hence the small
        // allowance at the lower speed limit. The heading is in radians from the x axis: 0 up to
        // about 78.75 degrees, so a rock never starts leftwards, downwards or straight up.
        const float speed = std::hypot(rock.velocity.x, rock.velocity.y);
        const float heading = std::atan2(rock.velocity.y, rock.velocity.x);
        EXPECT_GE(speed, 100.0f - 1e-3f);
        EXPECT_LT(speed, 200.0f);
        EXPECT_GE(heading, 0.0f);
        EXPECT_LT(heading, 1.3744469f);
    }
    // The rock's seed stays for the later spawns of the level.
    EXPECT_GE(rig.editorOn<EditorIceRock>(rig.game.server, HAZARD_ROCK)->seed, 0);
    // Equal seeds on both roles show that the client's level holds the same seed as the server's,
    // not one drawn for itself.
    EXPECT_EQ(rig.editorOn<EditorIceRock>(rig.game.server, HAZARD_ROCK)->seed,
              rig.editorOn<EditorIceRock>(rig.game.client, HAZARD_ROCK)->seed);
}

TEST(LevelHazardsSpawn, ThunderTakesTheOffsettersPathForItsIndexAndStrikesATenthLater) {
    EnemySpawnRig rig([](EnemyLevel& l) { buildHazards(l, HazardPolypSettings{}); });
    rig.spawn(HAZARD_THUNDER, 2, 0);
    Thunder* first = rig.spawnedOn<Thunder>(rig.game.server);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->state, Thunder::STATE_SETUP);
    // The thunder must still be setting up after these four frames, and be warning after the two
    // further ones below. The pair of checks brackets the change of state between the fourth and
    // the sixth frame.
    rig.game.frame(4);
    for (NetRole* role : rig.roles()) {
        SCOPED_TRACE(role == rig.game.server ? "server" : "client");
        auto* thunder = hazardSpawned<Thunder>(rig, role, HAZARD_THUNDER, 2);
        ASSERT_NE(thunder, nullptr);
        EXPECT_EQ(thunder->state, Thunder::STATE_SETUP);
        // Index 2 of steps of 0.25 between heights 0 and 100: the path at 50,
        // in the play field.
        BezierPath expected;
        // The reference paths are built in the role's own context, as its play field is what the
        // knots are expressed in. The high path supplies x and one end of the height range, the
        // low path the other end.
        RolePair::as(role, [&] {
            int32_t index = 2;
            rig.editorOn<EditorBezierPath>(role, HAZARD_HIGH)->buildBezierPath(index, expected, false);
        });
        BezierPath low;
        RolePair::as(role, [&] {
            int32_t index = 0;
            rig.editorOn<EditorBezierPath>(role, HAZARD_LOW)->buildBezierPath(index, low, false);
        });
        ASSERT_EQ(thunder->path.getSegmentCount(), 1);
        Vector knot, high, bottom;
        thunder->path.getKnot(0, &knot, nullptr);
        expected.getKnot(0, &high, nullptr);
        low.getKnot(0, &bottom, nullptr);
        EXPECT_NEAR(knot.x, high.x, 1e-3f);
        // The play field changes the raw heights, so the test does not compare with 50 itself. It
        // takes the midpoint of the two built paths, which is where index 2 times 0.25, or one
        // half, must fall.
        EXPECT_NEAR(knot.y, 0.5f * (high.y + bottom.y), 1e-3f);
    }
    rig.game.frame(2);
    for (NetRole* role : rig.roles())
        EXPECT_EQ(hazardSpawned<Thunder>(rig, role, HAZARD_THUNDER, 2)->state, Thunder::STATE_WARNING);
}

TEST(LevelHazardsSpawn, PolypSeriesOnTheClientOnly) {
    struct Case {
        const char* name;
        HazardPolypSettings settings;
        // Impulses started on the client, frame by frame after the spawn (frames 1 to 8).
        std::vector<int> impulses;
    };
    // Two cases show the timing. With 0.05 s of initial delay and no separation, the first impulse
    // comes in frame 3 and one more in each frame up to the fourth in frame 6, never several at
    // once. With 0.09 s of separation the first comes in frame 1 and the second in frame 6, while
    // the third lies beyond the eight frames, so the list ends at 2 although 3 were asked for.
    const Case cases[] = {
        {"none asked", {0, 0.0, 0.0, true}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a negative count", {-1, 0.0, 0.0, true}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"no scenery", {3, 0.0, 0.0, false}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"every frame after the first", {4, 0.05, 0.0, true}, {0, 0, 1, 2, 3, 4, 4, 4}},
        {"0.09 s apart", {3, 0.0, 0.09, true}, {1, 1, 1, 1, 1, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemySpawnRig rig([&](EnemyLevel& l) { buildHazards(l, c.settings); });
        // The sound is registered before the spawn, because a convulsion without a delay already
        // squelches in the first frame.
        Sound* squelch = rig.game.addSound(L"vasePolypSpawn");
        rig.spawn(HAZARD_POLYP, 0, 0);
        std::vector<int> seen;
        int soundedFrames = 0;
        for (size_t frame = 0; frame < c.impulses.size(); ++frame) {
            // The count before the frame is needed to tell a new impulse from those already there,
            // since the scenery still holds the earlier ones.
            const int before = hazardImpulses(rig, rig.game.client);
            rig.game.frame(1);
            seen.push_back(hazardImpulses(rig, rig.game.client));
            // Each new impulse with its squelch.
            if (seen.back() > before && rig.game.soundStarts(squelch) > 0) ++soundedFrames;
            EXPECT_EQ(hazardImpulses(rig, rig.game.server), 0);
        }
        EXPECT_EQ(seen, c.impulses);
        // Frames are counted here, not impulses, so the two numbers agree only if no frame starts
        // two impulses and each new one is heard.
        EXPECT_EQ(soundedFrames, c.impulses.back());
        auto* convulsion = hazardSpawned<VasePolypConvulsion>(rig, rig.game.client, HAZARD_POLYP);
        ASSERT_NE(convulsion, nullptr);
        // The server keeps the same count, without showing any.
        EXPECT_EQ(hazardSpawned<VasePolypConvulsion>(rig, rig.game.server, HAZARD_POLYP)->convulsionsDone,
                  convulsion->convulsionsDone);
    }
}

TEST(LevelHazardsSpawn, PolypLateJoinerContinuesTheSeriesFromTheCopy) {
    // The first convulsion is due after 0.1 s and the next a full second later. Thirty frames fall
    // between the two, so the late client joins with exactly one done and two to come.
    EnemySpawnRig rig([](EnemyLevel& l) { buildHazards(l, HazardPolypSettings{3, 0.1, 1.0, true}); });
    rig.spawn(HAZARD_POLYP, 0, 0);
    rig.game.frame(30);
    auto* onServer = hazardSpawned<VasePolypConvulsion>(rig, rig.game.server, HAZARD_POLYP);
    ASSERT_NE(onServer, nullptr);
    ASSERT_EQ(onServer->convulsionsDone, 1);
    GameClient* late = rig.game.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<VasePolypConvulsion>(late, onServer->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->animator, rig.editorOn<EditorAnimatorVasePolyp>(late, HAZARD_POLYP));
    EXPECT_EQ(copy->convulsionsDone, 1);
    // The time left travels as a half float, so the copy can only be close to the server's value.
    EXPECT_NEAR(copy->timeLeft, onServer->timeLeft, 0.01);
    // The second and third come on time; the first is not shown again.
    EXPECT_EQ(hazardImpulses(rig, late), 0);
    while (onServer->convulsionsDone < 3) rig.game.frame(1);
    // The loop stops as soon as the server has counted its third convulsion. The extra frame lets
    // the late client reach its own third before the checks. It has then shown 3 - 1 = 2 impulses.
    rig.game.frame(1);
    EXPECT_EQ(copy->convulsionsDone, 3);
    EXPECT_EQ(hazardImpulses(rig, late), 2);
}

TEST(LevelHazardsSpawn, PolypStateFromAHost) {
    struct Case {
        const char* name;
        // The change is made to the server's object just before it is written, so the packet
        // carries the spoiled state in the ordinary format.
        std::function<void(VasePolypConvulsion&, EditorAnimatorVasePolyp&)> spoil;
        bool bMalformed;
    };
    const Case cases[] = {
        {"no animator: none, without a look-up",
         [](VasePolypConvulsion& c, EditorAnimatorVasePolyp&) { c.animator = nullptr; }, false},
        {"an animator the level does not hold",
         [](VasePolypConvulsion& c, EditorAnimatorVasePolyp& stray) { c.animator = &stray; }, true},
        {"a time left past the half floats",
         [](VasePolypConvulsion& c, EditorAnimatorVasePolyp&) { c.timeLeft = kHazardSpoiledTime; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own session, because a malformed packet ends the victim's.
        HazardPolypJoin join;
        EnemySpawnRig& rig = join.rig;
        VasePolypConvulsion* onServer = join.onServer;
        GameClient* victim = join.victim;
        ASSERT_NE(onServer, nullptr);
        ASSERT_NE(victim, nullptr);
        // The stray animator is in no level and has a UID that the client cannot resolve. It lives
        // only for this pass of the loop, so the server's object must not keep pointing to it.
        EditorAnimatorVasePolyp stray;
        stray.editorObjectUID = 999;
        EditorAnimatorVasePolyp* kept = onServer->animator;
        const double keptTime = onServer->timeLeft;
        c.spoil(*onServer, stray);
        Packet hostile(PACKET_NETWORK);
        rig.game.onServer([&] { rig.game.server->sendCopyObject(onServer, &hostile); });
        // The comparison is exact on purpose: 0.6875 is 11/16, which half, float and double all
        // hold without rounding. The value has to occur exactly once in the packet, so that the
        // replacement hits the time left and nothing else.
        if (onServer->timeLeft == kHazardSpoiledTime) {
            EXPECT_EQ(spoilHalfOf(hostile, float(kHazardSpoiledTime), spoiled::NOT_A_NUMBER), 1);
        }
        // The server's object gets its real state back before the delivery, so only the packet
        // differs from a normal session.
        onServer->animator = kept;
        onServer->timeLeft = keptTime;
        EXPECT_EQ(RolePair::deliver(hostile, victim), !c.bMalformed);
        EXPECT_EQ(victim->exitReason == NetRole::EXIT_MALFORMED, c.bMalformed);
        if (!c.bMalformed) {
            auto* copy = GameRig::twin<VasePolypConvulsion>(victim, onServer->objectUID);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->animator, nullptr);
        }
    }
}

TEST(LevelHazardsSpawn, PolypSetUpFromAHostNamingNoAnimatorOfTheLevel) {
    struct Case {
        const char* name;
        int32_t uid;
        bool bMalformed;
    };
    // The crystal's UID does exist in the level but belongs to another type, so finding an object
    // is not enough: it must also be a polyp animator. The value -1 stands for no animator and is
    // accepted.
    const Case cases[] = {
        {"an unknown UID", 999, true},
        {"the crystal's UID", HAZARD_CRYSTAL, true},
        {"none", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HazardPolypJoin join;
        ASSERT_NE(join.victim, nullptr);
        Packet hostile(PACKET_NETWORK);
        // The call is queued by hand with the UID of the case, whatever animator the server's
        // convulsion really has. It goes into a separate packet, which is then delivered to the
        // victim directly.
        join.rig.game.onServer([&] {
            VasePolypConvulsionConstructRPC call(join.onServer, c.uid);
            join.rig.game.server->queueRPC(&call, &hostile);
        });
        EXPECT_EQ(RolePair::deliver(hostile, join.victim), !c.bMalformed);
        EXPECT_EQ(join.victim->exitReason == NetRole::EXIT_MALFORMED, c.bMalformed);
    }
}
