// Plain groups on a server and a client: ordered-kill bonus, removal when
// empty, intangibility and rotation.
#include "game/enemies/EnemyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/enemies/GroupRig.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/ExpectFatal.h"

using namespace grouprig;

namespace {

// One step of a kill script, run on the server between frames.
enum Action { KILL, VANISH, FRAME };

}  // namespace

// Each case plays a script of deaths against a fresh group, with indices in the order the members
// were added. The bonus needs at least four kills, in that order and in separate frames; a single
// slip loses it for the whole group.
TEST(EnemyGroup, OrderedKillsEarnEveryPlayerOneBonus) {
    struct Case {
        const char* name;
        int members;
        // Member indices: KILL i / VANISH i, FRAME between.
        std::vector<std::pair<Action, int>> script;
        int32_t expectedScore;
    };
    // Scripts end on a kill without a FRAME, so the last death is played out by the steps after
    // the loop. The index of a FRAME entry is unused. In the vanishing case four of five members
    // are killed, 0, 2, 3 and 4, which is still enough for the 2000.
    const Case cases[] = {
        {"four in order", 4, {{KILL, 0}, {FRAME, 0}, {KILL, 1}, {FRAME, 0}, {KILL, 2}, {FRAME, 0}, {KILL, 3}}, 2000},
        {"three in order", 3, {{KILL, 0}, {FRAME, 0}, {KILL, 1}, {FRAME, 0}, {KILL, 2}}, 0},
        {"the third first",
         5,
         {{KILL, 2}, {FRAME, 0}, {KILL, 0}, {FRAME, 0}, {KILL, 1}, {FRAME, 0}, {KILL, 3}, {FRAME, 0}, {KILL, 4}},
         0},
        {"two in one frame",
         5,
         {{KILL, 0}, {KILL, 1}, {FRAME, 0}, {KILL, 2}, {FRAME, 0}, {KILL, 3}, {FRAME, 0}, {KILL, 4}},
         0},
        {"a vanishing member neither counts nor breaks the order",
         5,
         {{KILL, 0}, {FRAME, 0}, {VANISH, 1}, {FRAME, 0}, {KILL, 2}, {FRAME, 0}, {KILL, 3}, {FRAME, 0}, {KILL, 4}},
         2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig;
        rig.addSound(L"bonusBeep");
        EnemyGroup* group = nullptr;
        std::vector<Enemy*> members;
        rig.onServer([&] {
            group = makePlainGroup(GameRig::controllerOf(rig.server));
            members = fill(group, c.members);
        });
        // The uid is copied while the group exists, because the group is gone by the time it is
        // looked up again.
        const int32_t groupUid = group->objectUID;
        rig.step(2);
        EXPECT_TRUE(rig.inLockStep());
        for (const auto& [action, index] : c.script) {
            if (action == FRAME) {
                rig.step(1);
                continue;
            }
            // Init-captures copy the two structured bindings, which a plain [&] may not capture
            // under older C++ standards. No step follows in here, so consecutive KILL entries land
            // in the same frame.
            rig.onServer([&, action = action, index = index] {
                if (action == KILL)
                    EnemyOnDeathRPC::send(members[index], nullptr);
                else
                    members[index]->bDestroyRequested = true;
            });
        }
        // Gives the last death and the removal of the emptied group time to reach the client.
        rig.step(4);
        EXPECT_FALSE(alive(rig.server, groupUid));
        EXPECT_FALSE(alive(rig.client, groupUid));
        const std::vector<int32_t> onServer = scores(rig.server);
        // Without this check an empty score list would let the loop below pass without comparing
        // anything.
        ASSERT_FALSE(onServer.empty());
        for (int32_t score : onServer) EXPECT_EQ(score, c.expectedScore);
        EXPECT_EQ(scores(rig.client), onServer);
        EXPECT_TRUE(rig.inLockStep());
    }
}

// The outer group has five children, the empty inner group and four enemies. Its removal must
// leave the count and order of the four kills intact, so the bonus is still paid.
TEST(EnemyGroup, EmptiedNestedGroupNeitherCountsNorBreaksTheOrder) {
    GameRig rig;
    rig.addSound(L"bonusBeep");
    EnemyGroup* outer = nullptr;
    EnemyGroup* inner = nullptr;
    std::vector<Enemy*> members;
    rig.onServer([&] {
        outer = makePlainGroup(GameRig::controllerOf(rig.server));
        inner = makePlainGroup(nullptr);
        EnemyGroupAddMemberRPC::send(outer, inner);
        fill(inner, 0);
        for (Enemy* e : fill(outer, 4)) members.push_back(e);
    });
    // Taken before stepping, since the inner group does not outlive the next two steps.
    const int32_t innerUid = inner->objectUID;
    rig.step(2);
    // The empty inner group goes first, by itself, at its first server tick.
    EXPECT_FALSE(alive(rig.server, innerUid));
    // One kill per frame: two in the same frame would forfeit the bonus.
    for (int i = 0; i < 4; ++i) {
        rig.onServer([&] { EnemyOnDeathRPC::send(members[i], nullptr); });
        rig.step(1);
    }
    rig.step(2);
    for (int32_t score : scores(rig.server)) EXPECT_EQ(score, 2000);
    EXPECT_TRUE(rig.inLockStep());
}

// Builds outer with inner, direct and delay as children, nested inside inner and waiting inside
// delay. The flag is sent to outer alone, so finding it on the others shows that it is passed
// down, through a reserve as well.
TEST(EnemyGroup, IntangibilityReachesNestedMembersAndReserves) {
    GameRig rig;
    rig.addSound(L"bonusBeep");
    EnemyGroup* outer = nullptr;
    EnemyGroup* inner = nullptr;
    GroupDelay* delay = nullptr;
    Enemy* direct = nullptr;
    Enemy* nested = nullptr;
    Enemy* waiting = nullptr;
    Enemy* later = nullptr;
    rig.onServer([&] {
        outer = makePlainGroup(GameRig::controllerOf(rig.server));
        inner = makePlainGroup(nullptr);
        EnemyGroupAddMemberRPC::send(outer, inner);
        nested = fill(inner, 1)[0];
        direct = fill(outer, 1)[0];
        // The values of 10 keep waiting in the reserve during the first two steps, so it is
        // checked there as a reserve member.
        delay = makeGroup<GroupDelay>(
            nullptr, [](GroupDelay* g) { GroupDelayConstructRPC::send(g, 10.0, 10.0, 10.0, 1, false); });
        EnemyGroupAddMemberRPC::send(outer, delay);
        waiting = fill(delay, 1)[0];
        GameObjectSetIntangibleRPC::send(outer, true);
    });
    rig.step(2);
    for (GameObject* o : std::vector<GameObject*>{outer, inner, nested, direct, delay, waiting}) {
        EXPECT_TRUE(o->bIntangible);
        EXPECT_TRUE(rig.twinOnClient(o)->bIntangible);
    }
    // A member added later copies the flag; one let out of a reserve is tangible.
    rig.onServer([&] {
        later = fill(outer, 1)[0];
        // Zeroing the timer lets waiting out in the next steps instead of running many frames.
        delay->timeToNextBatch = 0.0;
    });
    rig.step(2);
    EXPECT_TRUE(later->bIntangible);
    EXPECT_TRUE(rig.twinOnClient(later)->bIntangible);
    // Being let out does not move the enemy to another parent. Its flag is clear although outer is
    // still intangible, so the flag cannot be worked out from the ancestors.
    EXPECT_EQ(waiting->parent, delay);
    EXPECT_FALSE(waiting->bIntangible);
    EXPECT_FALSE(rig.twinOnClient(waiting)->bIntangible);
    // Clearing travels down the same way as setting, here through inner to nested.
    rig.onServer([&] { GameObjectSetIntangibleRPC::send(outer, false); });
    rig.step(1);
    EXPECT_FALSE(rig.twinOnClient(nested)->bIntangible);
    EXPECT_TRUE(rig.inLockStep());
}

// In orientation 5 the group takes its navigator's facing plus angleOffset each time; in
// orientation 6 the rotation set by hand has to survive the steps. The position follows the
// navigator's jump in both.
TEST(EnemyGroup, RotationIsFacingPlusOffsetExceptInOrientationSix) {
    const int32_t orientations[] = {5, 6};
    for (int32_t orientation : orientations) {
        SCOPED_TRACE(orientation);
        GameRig rig;
        rig.addSound(L"bonusBeep");
        EnemyGroup* group = nullptr;
        rig.onServer([&] {
            group = makePlainGroup(GameRig::controllerOf(rig.server));
            fill(group, 1);
            NavigatorSetOrientationRPC::send(group->navigator.get(), orientation);
            NavigatorJumpToRPC::send(group->navigator.get(), Vector(10.0f, 20.0f, 0.0f), 1.0f, nullptr);
            // Both are plain field writes on the server's group, not calls sent to the peers, so
            // only that side is checked afterwards.
            group->angleOffset = 0.25f;
            group->rotation.z = 0.5f;
        });
        rig.step(3);
        EXPECT_EQ(group->position.x, 10.0f);
        EXPECT_EQ(group->position.y, 20.0f);
        if (orientation == 6) {
            EXPECT_EQ(group->rotation.z, 0.5f);
        } else {
            EXPECT_FLOAT_EQ(group->rotation.z, group->navigator->facing + 0.25f);
        }
    }
}

// After inner is placed in loose, three further adds must fail: loose into inner closes a cycle,
// inner into loose repeats an existing link, and loose into itself fails the ancestor check too,
// so a group counts among its own ancestors.
TEST(EnemyGroup, AddMemberRefusesMembersAlreadyInAListAndCycles) {
    GameRig rig;
    rig.addSound(L"bonusBeep");
    EnemyGroup* loose = nullptr;
    EnemyGroup* inner = nullptr;
    rig.onServer([&] {
        loose = makePlainGroup(nullptr);
        inner = makePlainGroup(nullptr);
        EnemyGroupAddMemberRPC::send(loose, inner);
    });
    // The program's own code: fatal.
    EXPECT_FATAL(rig.onServer([&] { EnemyGroupAddMemberRPC::send(inner, loose); }), "ancestors");
    EXPECT_FATAL(rig.onServer([&] { EnemyGroupAddMemberRPC::send(loose, inner); }), "already in a child list");
    EXPECT_FATAL(rig.onServer([&] { EnemyGroupAddMemberRPC::send(loose, loose); }), "ancestors");
}

// A host that adds a member already in a list, or a group to its own member:
// the client ends its game, its tree unchanged.
TEST(EnemyGroup, PeerAddMemberIntoAListOrACycleIsMalformed) {
    // The reason is the text looked for in the client's log, which tells the two refusals apart.
    struct Case {
        const char* name;
        bool bCycle;
        const char* reason;
    };
    const Case cases[] = {
        {"member already in a list", false, "the member is already in a child list"},
        {"group added to its own member", true, "ancestors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig;
        rig.addSound(L"bonusBeep");
        EnemyGroup* loose = nullptr;
        EnemyGroup* inner = nullptr;
        Enemy* member = nullptr;
        rig.onServer([&] {
            loose = makePlainGroup(nullptr);
            inner = makePlainGroup(nullptr);
            EnemyGroupAddMemberRPC::send(loose, inner);
            member = fill(inner, 1)[0];
        });
        // The client needs its own copies of the groups and the member first, so that the call is
        // refused for its effect on the tree and not for an unknown object.
        rig.step(2);
        ASSERT_NE(rig.twinOnClient(member), nullptr);
        Packet hostile(PACKET_NETWORK);
        rig.onServer([&] {
            // Queued into a separate packet, since sending the call normally would stop at the
            // server's own fatal check, as the test before this one shows. The cycle case puts
            // loose into inner; the other puts member, already in inner, into loose.
            EnemyGroupAddMemberRPC call(c.bCycle ? inner : loose, c.bCycle ? static_cast<Enemy*>(loose) : member);
            rig.server->queueRPC(&call, &hostile);
        });
        EXPECT_FALSE(RolePair::deliver(hostile, rig.client));
        EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(rig.readLog().find(c.reason), std::string::npos) << rig.readLog();
        // The refusal has to come before anything is relinked: member is still in inner, and loose
        // still has no parent.
        EXPECT_EQ(rig.twinOnClient(member)->parent, rig.twinOnClient(inner));
        EXPECT_EQ(rig.twinOnClient(loose)->parent, nullptr);
    }
}
