// A grid bound to its riders' group on a server and a client: the binding
// reaches every peer, and only the server removes the grid once the group
// is gone.
#include <gtest/gtest.h>

#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupRig.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"

using namespace grouprig;

namespace {

struct BoundGrid {
    EnemyGroup* group = nullptr;
    HelperGrid* grid = nullptr;
};

// A grid in the controller and a group of two riders; bound when asked.
BoundGrid make(GameRig& rig, bool bBind) {
    BoundGrid out;
    rig.onServer([&] {
        GameController* controller = GameRig::controllerOf(rig.server);
        out.group = makePlainGroup(controller);
        fill(out.group, 2);
        out.grid = createInOrder(new HelperGrid(), controller, [](HelperGrid* g) { EnemyConstructRPC::send(g); });
        HelperGridSetGridSizeRPC::send(out.grid, 3, 2, 100, 50);
        HelperGridRebuildRPC::send(out.grid);
        if (bBind) HelperGridBindToGroupRPC::send(out.grid, out.group);
    });
    rig.step(2);
    return out;
}

}  // namespace

TEST(HelperGridBind, BindingReachesEveryPeer) {
    GameRig rig;
    BoundGrid s = make(rig, true);
    HelperGrid* twin = rig.twinOnClient(s.grid);
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(s.grid->bBoundToGroup);
    EXPECT_EQ(s.grid->servedGroup.get(), s.group);
    EXPECT_TRUE(twin->bBoundToGroup);
    EXPECT_EQ(twin->servedGroup.get(), rig.twinOnClient(s.group));
    // Binding is no membership: the grid stays in its own container.
    EXPECT_EQ(s.grid->group.get(), nullptr);
    EXPECT_TRUE(rig.inLockStep());
}

TEST(HelperGridBind, ServerRemovesTheGridAfterItsGroup) {
    struct Case {
        const char* name;
        bool bBind;
        bool bGridGoes;
    };
    const Case cases[] = {{"bound", true, true}, {"never bound", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig;
        BoundGrid s = make(rig, c.bBind);
        const int32_t gridUID = s.grid->objectUID;
        const int32_t groupUID = s.group->objectUID;
        rig.onServer([&] { s.group->requestDelete(); });
        EXPECT_FALSE(alive(rig.server, groupUID));
        // The next server tick marks the grid; its container deletes it.
        rig.step(1);
        EXPECT_EQ(alive(rig.server, gridUID), !c.bGridGoes);
        rig.step(3);
        EXPECT_FALSE(alive(rig.client, groupUID));
        EXPECT_EQ(alive(rig.client, gridUID), !c.bGridGoes);
        EXPECT_TRUE(rig.inLockStep());
    }
}

TEST(HelperGridBind, ClientNeverRemovesTheGridOnItsOwn) {
    GameRig rig;
    BoundGrid s = make(rig, true);
    HelperGrid* twin = rig.twinOnClient(s.grid);
    ASSERT_NE(twin, nullptr);
    // The client loses the group while the server still has it.
    twin->servedGroup.set(nullptr);
    rig.step(5);
    EXPECT_TRUE(alive(rig.client, s.grid->objectUID));
    EXPECT_TRUE(alive(rig.server, s.grid->objectUID));
    EXPECT_FALSE(twin->bDestroyRequested);
}
