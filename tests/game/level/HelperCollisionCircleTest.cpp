// The in-game circle of a scenery level's editor circle on a server and a
// client: it follows the level's camera, sits in both circle lists, and the
// server removes it once it is wholly off the play field.
#include "game/level/HelperCollisionCircle.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/io/Packet.h"
#include "engine/gfx/Camera.h"
#include "game/controller/GameController.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/level/HelperCollisionCircleRPCs.h"
#include "support/GameRig.h"
#include "support/LoggedEngine.h"

namespace {

// The same level, with one editor circle, loaded on every peer, and a play
// field of 800 x 480 around the origin.
struct LevelPair {
    // Index 0 is the server and 1 the client in all three arrays. The levels are owned here, while
    // circles holds plain pointers to children of their collision lists.
    std::unique_ptr<EditorLevel> levels[2];
    EditorHelperCircle* circles[2] = {nullptr, nullptr};
    GameController* controllers[2] = {nullptr, nullptr};

    LevelPair(GameRig& rig, const Vector& at, int32_t uid)
        : controllers{GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)} {
        for (int i = 0; i < 2; ++i) {
            levels[i] = std::make_unique<EditorLevel>();
            levels[i]->local_buildLevelStructure();
            circles[i] = new EditorHelperCircle();
            circles[i]->position = at;
            circles[i]->editorObjectUID = uid;
            levels[i]->collisionList->appendChild(circles[i]);
            controllers[i]->getSceneryLoader().setLevel(levels[i].get());
            // The order is left, top, right, bottom, with y pointing up.
            const float rect[4] = {-400.0f, 240.0f, 400.0f, -240.0f};
            controllers[i]->getView().setVisibleRect(rect);
        }
    }
    ~LevelPair() {
        // The controllers hold plain pointers to the levels, so these are taken back before the
        // members are destroyed. The rig must be declared before the pair, so that its controllers
        // still exist here.
        for (GameController* c : controllers) c->getSceneryLoader().setLevel(nullptr);
    }
    void moveCamera(const Vector& look) {
        for (std::unique_ptr<EditorLevel>& level : levels) level->pCamera->target = look;
    }
};

HelperCollisionCircle* spawn(GameRig& rig, int32_t uid) {
    HelperCollisionCircle* made = nullptr;
    rig.onServer([&] {
        // Only the UID is sent; each peer looks up the editor circle in its own level.
        made = createInOrder(new HelperCollisionCircle(), GameRig::controllerOf(rig.server),
                             [uid](HelperCollisionCircle* h) { HelperCollisionCircleConstructRPC::send(h, uid); });
    });
    return made;
}

// Null when the object has no circle.
CollisionCircle* firstCircleOf(GameObject* g) { return static_cast<CollisionCircle*>(g->collisionCircles.firstChild); }

bool listed(OqaBase& list, CollisionCircle* circle) {
    for (BasicLink* link = list.firstChild; link; link = link->next)
        if (static_cast<CollisionCircleEntry*>(link)->circle.get() == circle) return true;
    return false;
}

}  // namespace

TEST(HelperCollisionCircle, RemovedOnlyWhenWhollyOffThePlayField) {
    struct Case {
        const char* name;
        Vector at;
        bool bStays;
    };
    // The radius is 50. At x -449 the circle reaches to -399, 1 inside the left edge at -400, and
    // stays; at -451 it reaches only to -401 and goes. Above the top, 291 - 50 = 241 is likewise 1
    // beyond 240.
    const Case cases[] = {
        {"49 left of the left edge", Vector(-449.0f, 0.0f), true},
        {"51 left of the left edge", Vector(-451.0f, 0.0f), false},
        {"49 right of the right edge", Vector(449.0f, 0.0f), true},
        {"51 right of the right edge", Vector(451.0f, 0.0f), false},
        {"51 above the top", Vector(0.0f, 291.0f), false},
        {"51 below the bottom", Vector(0.0f, -291.0f), false},
        {"inside", Vector(10.0f, 20.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig;
        LevelPair level(rig, c.at, 7);
        HelperCollisionCircle* helper = spawn(rig, 7);
        // Taken before the steps, since the helper may be gone after them.
        const int32_t uid = helper->objectUID;
        rig.step(4);
        EXPECT_EQ(rig.server->lookupObject(uid) != nullptr, c.bStays);
        EXPECT_EQ(rig.client->lookupObject(uid) != nullptr, c.bStays);
        EXPECT_TRUE(rig.inLockStep()) << GameRig::describeTree(*rig.server, true);
    }
}

TEST(HelperCollisionCircle, FollowsTheLevelCameraWithAPassiveCircleInBothLists) {
    GameRig rig;
    LevelPair level(rig, Vector(100.0f, 50.0f), 3);
    HelperCollisionCircle* helper = spawn(rig, 3);
    rig.step(2);
    HelperCollisionCircle* twin = rig.twinOnClient(helper);
    ASSERT_NE(twin, nullptr);
    // The client's twin must point to the circle of the client's level, not to the server's.
    EXPECT_EQ(twin->pEditorCircle.get(), level.circles[1]);
    for (HelperCollisionCircle* h : {helper, twin}) {
        CollisionCircle* circle = firstCircleOf(h);
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->radius, 50.0f);
        EXPECT_TRUE(circle->bPassive);
        EXPECT_TRUE(circle->bEnabled);
        GameController* controller = level.controllers[h == helper ? 0 : 1];
        EXPECT_TRUE(listed(*controller->getEnemyCircles(), circle));
        EXPECT_TRUE(listed(*controller->getPlayerCircles(), circle));
        EXPECT_EQ(h->position.x, 100.0f);
        EXPECT_EQ(h->position.y, 50.0f);
    }

    // The look point advances by (30, -20): the circle moves by (-30, 20).
    level.moveCamera(Vector(30.0f, -20.0f, 0.0f));
    rig.step(2);
    for (HelperCollisionCircle* h : {helper, twin}) {
        // 100 - 30 = 70 and 50 + 20 = 70, so both coordinates happen to end at the same value.
        EXPECT_EQ(h->position.x, 70.0f);
        EXPECT_EQ(h->position.y, 70.0f);
        EXPECT_EQ(firstCircleOf(h)->worldPosition.x, 70.0f);
    }
    EXPECT_TRUE(rig.inLockStep());

    // No damage from anyone.
    rig.onServer(
        [&] { EXPECT_EQ(firstCircleOf(helper)->damageOwner(nullptr, nullptr, 1000, 1, false, helper->position), 0); });
    // The steps give a removal time to happen, so that the lookup proves that the helper outlived
    // the 1000 damage.
    rig.step(2);
    EXPECT_NE(rig.server->lookupObject(helper->objectUID), nullptr);
}

TEST(HelperCollisionCircle, UnknownEditorUidIsLoggedDisabledAndRemoved) {
    GameRig rig;
    LevelPair level(rig, Vector(0.0f, 0.0f), 3);
    // The level only has circle 3, so UID 99 finds nothing. The helper is still made, with a
    // disabled circle of radius 0, and the server removes it in the steps that follow.
    HelperCollisionCircle* helper = spawn(rig, 99);
    const int32_t uid = helper->objectUID;
    // Both UIDs are kept because the helper and its circle are looked up after their removal.
    const int32_t circleUid = firstCircleOf(helper)->objectUID;
    EXPECT_EQ(helper->pEditorCircle.get(), nullptr);
    EXPECT_FALSE(firstCircleOf(helper)->bEnabled);
    EXPECT_EQ(firstCircleOf(helper)->radius, 0.0f);
    rig.step(3);
    EXPECT_EQ(rig.server->lookupObject(uid), nullptr);
    EXPECT_EQ(rig.client->lookupObject(uid), nullptr);
    EXPECT_EQ(rig.client->lookupObject(circleUid), nullptr);
    EXPECT_TRUE(rig.inLockStep());
    EXPECT_NE(rig.readLog().find("no editor circle 99"), std::string::npos);
    // An unknown UID must not end the client's connection; only the helper goes.
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
}

TEST(EditorLevel, EditorObjectPointerTravelsAsItsUid) {
    LoggedEngine logged;
    EditorLevel level;
    level.local_buildLevelStructure();
    EditorHelperCircle* circle = new EditorHelperCircle();
    circle->editorObjectUID = 12;
    level.collisionList->appendChild(circle);
    struct Case {
        EditorLevel* readingLevel;
        EditorHelperCircle* expected;
        bool bMalformed;
    };
    const Case cases[] = {
        {&level, circle, false},
        // A peer without the level cannot name the circle.
        {nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        // Each case gets its own packet, so that an error in one cannot show up in the next.
        Packet packet;
        EditorHelperCircle* field = circle;
        EditorLevel::qv3SerializeEditorObject2(&level, packet, &field);
        packet.rewindToRead();
        // Starts as the circle and not as null, so that the null expected in the failing case
        // proves that the read wrote it.
        EditorHelperCircle* read = circle;
        EditorLevel::qv3SerializeEditorObject2(c.readingLevel, packet, &read);
        EXPECT_EQ(packet.hasError(), c.bMalformed);
        EXPECT_EQ(read, c.expected);
    }
    // A cut packet reads as none.
    Packet empty;
    // Nothing was written, so the read runs out of data at once. The level is present here, which
    // leaves the short packet as the only cause of the error.
    empty.rewindToRead();
    EditorHelperCircle* read = circle;
    EditorLevel::qv3SerializeEditorObject2(&level, empty, &read);
    EXPECT_TRUE(empty.hasError());
    EXPECT_EQ(read, nullptr);
}
