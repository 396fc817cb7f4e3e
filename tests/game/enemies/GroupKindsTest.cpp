// The group kinds on a server and a client: batches from a reserve, N at a
// time, the rest killed after N deaths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/GroupKillAfterN.h"
#include "game/enemies/EnemyProbes.h"
#include "game/enemies/GroupKillAfterNRPCs.h"
#include "game/enemies/GroupRig.h"

using namespace grouprig;

namespace {

// A missing reserve counts as -1, so it cannot pass for an emptied one, which counts as 0.
int32_t reserveSize(OqaBase* reserve) { return reserve ? static_cast<int32_t>(reserve->getChildCount()) : -1; }

}  // namespace

// Members start in the reserve and become children of the group when released, so the two counts
// add up to 5 at each check. A step is 0.02 s: the first delay of 0.1 s takes about 5 steps, the
// next of 0.5 s about 25. The checks keep a little away from the exact step, because summed steps
// can land just before or after it.
TEST(GroupDelay, ReleasesBatchesOfThreeThenTwoAfterEqualDelays) {
    GameRig rig;
    GroupDelay* group = nullptr;
    rig.onServer([&] {
        group = makeGroup<GroupDelay>(GameRig::controllerOf(rig.server),
                                      [](GroupDelay* g) { GroupDelayConstructRPC::send(g, 0.1, 0.5, 0.5, 3, false); });
        fill(group, 5);
    });
    rig.step(1);
    EXPECT_EQ(reserveSize(group->pReserve.get()), 5);
    EXPECT_EQ(group->getChildCount(), 0u);
    EXPECT_TRUE(group->bIntangible == false);
    // 0.1 s: three out.
    rig.step(5);
    EXPECT_EQ(group->getChildCount(), 3u);
    EXPECT_EQ(reserveSize(group->pReserve.get()), 2);
    // 0.5 s later: the other two, not before.
    rig.step(23);
    // 1 + 5 + 23 = 29 steps are 0.58 s, just short of the second release at about 0.6 s.
    EXPECT_EQ(group->getChildCount(), 3u);
    rig.step(3);
    // At 32 steps, 0.64 s, the second batch is out. Its size is three but two were left, so a
    // batch takes what remains.
    EXPECT_EQ(group->getChildCount(), 5u);
    EXPECT_EQ(reserveSize(group->pReserve.get()), 0);
    GroupDelay* twin = rig.twinOnClient(group);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->getChildCount(), 5u);
    EXPECT_EQ(reserveSize(twin->pReserve.get()), 0);
    EXPECT_TRUE(rig.inLockStep());
}

TEST(GroupDelay, ForcedReleaseWhenNoMemberIsOut) {
    for (bool bForce : {true, false}) {
        SCOPED_TRACE(bForce);
        GameRig rig;
        GroupDelay* group = nullptr;
        std::vector<Enemy*> members;
        rig.onServer([&] {
            group = makeGroup<GroupDelay>(GameRig::controllerOf(rig.server), [&](GroupDelay* g) {
                // The first wait of 0 s lets one member out at the first step. The later waits of
                // 100 s are 5000 steps, so a second release within this test can come only from
                // the force flag.
                GroupDelayConstructRPC::send(g, 0.0, 100.0, 100.0, 1, bForce);
            });
            members = fill(group, 3);
        });
        rig.step(1);
        ASSERT_EQ(group->getChildCount(), 1u);
        rig.onServer([&] { EnemyOnDeathRPC::send(members[0], nullptr); });
        rig.step(1);
        // The dead member is gone after this step and has no replacement yet, whatever the flag.
        // The forced release shows one step later.
        EXPECT_EQ(group->getChildCount(), 0u);
        rig.step(1);
        EXPECT_EQ(group->getChildCount(), bForce ? 1u : 0u);
        EXPECT_TRUE(rig.inLockStep());
    }
}

TEST(GroupFirstN, OneAtATimeTheNextAtTheFirstTickAfterRemoval) {
    GameRig rig;
    GroupFirstN* group = nullptr;
    std::vector<Enemy*> members;
    rig.onServer([&] {
        group = makeGroup<GroupFirstN>(GameRig::controllerOf(rig.server),
                                       [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
        members = fill(group, 3);
    });
    rig.step(2);
    ASSERT_EQ(group->getChildCount(), 1u);
    EXPECT_EQ(group->firstChild, members[0]);
    // Two rounds for three members: after each death the member next in order of adding must be
    // the one out. The third death stands apart because no successor follows it; there the group
    // itself must go.
    for (int i = 0; i < 2; ++i) {
        rig.onServer([&] { EnemyOnDeathRPC::send(members[i], nullptr); });
        rig.step(1);
        EXPECT_EQ(group->getChildCount(), 0u);
        rig.step(1);
        ASSERT_EQ(group->getChildCount(), 1u);
        EXPECT_EQ(group->firstChild, members[i + 1]);
        EXPECT_TRUE(rig.inLockStep());
    }
    rig.onServer([&] { EnemyOnDeathRPC::send(members[2], nullptr); });
    // The UID is read while the group still exists. After the steps the pointer may no longer be
    // used, so the checks look the group up by number.
    const int32_t uid = group->objectUID;
    rig.step(3);
    EXPECT_FALSE(alive(rig.server, uid));
    EXPECT_FALSE(alive(rig.client, uid));
    // No ordered-kill bonus for this kind.
    for (int32_t score : scores(rig.server)) EXPECT_EQ(score, 0);
}

// Unlike the other two kinds, this one holds no member back: all five are children after the first
// step.
TEST(GroupKillAfterN, TheRestDieAtTheNextServerTick) {
    struct Case {
        int32_t n;
        int killsBefore;
    };
    // In {2, 2} the test kills two and the other three must follow. In {0, 0} it kills none: zero
    // deaths already meet the count, so all five go at the first tick.
    const Case cases[] = {{2, 2}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        GameRig rig;
        GroupKillAfterN* group = nullptr;
        std::vector<Enemy*> members;
        rig.onServer([&] {
            group = makeGroup<GroupKillAfterN>(GameRig::controllerOf(rig.server),
                                               [&](GroupKillAfterN* g) { GroupKillAfterNConstructRPC::send(g, c.n); });
            members = fill(group, 5);
        });
        std::vector<int32_t> uids;
        for (Enemy* e : members) uids.push_back(e->objectUID);
        for (int i = 0; i < c.killsBefore; ++i) {
            rig.step(1);
            // The count is 5 on the first pass and 4 on the second, since the earlier victim has
            // left by then. No step follows the last kill inside the loop, so the tick under test
            // is the one after it.
            ASSERT_EQ(group->getChildCount(), static_cast<unsigned>(5 - i));
            rig.onServer([&] { EnemyOnDeathRPC::send(members[i], nullptr); });
        }
        const int32_t groupUid = group->objectUID;
        // One server tick: the rest die, then the emptied group goes.
        rig.step(1);
        for (int32_t uid : uids) EXPECT_FALSE(alive(rig.server, uid));
        EXPECT_FALSE(alive(rig.server, groupUid));
        rig.step(2);
        for (int32_t uid : uids) EXPECT_FALSE(alive(rig.client, uid));
        EXPECT_FALSE(alive(rig.client, groupUid));
        for (int32_t score : scores(rig.server)) EXPECT_EQ(score, 0);
        EXPECT_TRUE(rig.inLockStep());
    }
}

TEST(GroupKinds, CountsThatCouldNeverReleaseAreTakenAsOne) {
    GameRig rig;
    GroupDelay* delay = nullptr;
    GroupFirstN* firstN = nullptr;
    rig.onServer([&] {
        // A batch of 0 would let nobody out however often the delay ran down, and the group would
        // keep its reserve for good.
        delay = makeGroup<GroupDelay>(GameRig::controllerOf(rig.server),
                                      [](GroupDelay* g) { GroupDelayConstructRPC::send(g, 0.0, 1.0, 1.0, 0, false); });
        fill(delay, 2);
        firstN = makeGroup<GroupFirstN>(GameRig::controllerOf(rig.server),
                                        [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 0); });
        fill(firstN, 2);
    });
    rig.step(1);
    // The correction is made in the stored field, so later releases use 1 as well.
    EXPECT_EQ(delay->batchCount, 1);
    EXPECT_EQ(delay->getChildCount(), 1u);
    EXPECT_EQ(firstN->numberN, 1);
    EXPECT_EQ(firstN->getChildCount(), 1u);
    const std::string log = rig.readLog();
    EXPECT_NE(log.find("GroupDelay: batch count 0 taken as 1."), std::string::npos);
    EXPECT_NE(log.find("GroupFirstN: N 0 taken as 1."), std::string::npos);
    EXPECT_TRUE(rig.inLockStep());
}

TEST(GroupDelay, WaitingMembersKeepALeavingEnemyFromVanishing) {
    for (bool bWaiting : {true, false}) {
        SCOPED_TRACE(bWaiting);
        GameRig rig(fullGame());
        GameController* gc = GameRig::controllerOf(rig.server);
        Enemy* leaver = nullptr;
        rig.onServer([&] {
            leaver =
                createInOrder(new Enemy(), gc->getLayer(LAYER_ENEMIES), [](Enemy* e) { EnemyConstructRPC::send(e); });
            EnemySetLeaveAtWaveEndRPC::send(leaver);
            if (bWaiting) {
                GroupDelay* g = makeGroup<GroupDelay>(gc->getLayer(LAYER_ENEMIES), [](GroupDelay* d) {
                    // The first wait of 100 s far outlasts the 150 steps, 3 s, so this member
                    // stays in the reserve throughout. It is never out on the field, yet it must
                    // still count as an enemy to come.
                    GroupDelayConstructRPC::send(d, 100.0, 1.0, 1.0, 1, false);
                });
                fill(g, 1);
            }
        });
        const int32_t uid = leaver->objectUID;
        rig.step(150);
        EXPECT_EQ(alive(rig.server, uid), bWaiting);
        EXPECT_EQ(alive(rig.client, uid), bWaiting);
    }
}
