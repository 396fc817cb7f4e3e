// The campaign's first-wave formation built by one call on every peer: one
// phase at a time, the rows of a phase one after another.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/GroupRig.h"

using namespace grouprig;

namespace {

constexpr int PHASES = 3;
constexpr int ROWS = 3;
constexpr int PER_ROW = 2;

// Builds the formation in its handler, which runs on every peer alike.
class FormationBuilder : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    GroupFirstN* top = nullptr;
    EnemyGroup* phases[PHASES] = {};
    GroupDelay* rows[PHASES][ROWS] = {};

    void build();
    void local_build() {
        GameController* gc = GameController::getCurrent();
        // A fuzzed call may come without a game to build in.
        if (!gc) return;
        top = makeGroup<GroupFirstN>(gc, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
        if (!top) return;
        for (int p = 0; p < PHASES; ++p) {
            phases[p] = makePlainGroup(nullptr);
            GroupFirstNAddMemberRPC::send(top, phases[p]);
            EnemyGroup* inner = makePlainGroup(nullptr);
            EnemyGroupAddMemberRPC::send(phases[p], inner);
            for (int r = 0; r < ROWS; ++r) {
                const double initial = 0.1 + 0.2 * r;
                rows[p][r] = makeGroup<GroupDelay>(nullptr, [initial](GroupDelay* g) {
                    GroupDelayConstructRPC::send(g, initial, 0.1, 0.1, 1, false);
                });
                EnemyGroupAddMemberRPC::send(inner, rows[p][r]);
                fill(rows[p][r], PER_ROW);
            }
        }
    }
};

OQA_IMPLEMENT_CLASS_ID(FormationBuilder, 0x5eed2600, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(FormationBuilder))
OQA_RPC(FormationBuilderBuildRPC, FormationBuilder, local_build, 0x5eed2601, RPC::RUNS_EVERYWHERE | RPC::ONCE);

void FormationBuilder::build() { FormationBuilderBuildRPC(this).call(); }

int32_t released(GroupDelay* row) { return static_cast<int32_t>(row->getChildCount()); }

}  // namespace

TEST(GroupFormation, FirstWavePhasesAndRowsInTurnOnEveryPeer) {
    GameRig rig;
    FormationBuilder* builder = nullptr;
    rig.onServer([&] {
        builder = createInOrder(new FormationBuilder(), GameRig::controllerOf(rig.server), [](FormationBuilder*) {});
        builder->build();
    });
    rig.step(1);
    ASSERT_NE(builder->top, nullptr);
    const int32_t topUid = builder->top->objectUID;
    EXPECT_TRUE(rig.inLockStep()) << GameRig::describeTree(*rig.server, false);
    for (int p = 0; p < PHASES; ++p) {
        SCOPED_TRACE(p);
        // The phase is out; the others wait.
        ASSERT_EQ(builder->top->firstChild, builder->phases[p]);
        for (int q = p + 1; q < PHASES; ++q) EXPECT_EQ(builder->phases[q]->parent, builder->top->pReserve.get());
        // Rows enter one after another: frame of each row's first release.
        int firstRelease[ROWS] = {-1, -1, -1};
        for (int f = 0; f < 80; ++f) {
            rig.step(1);
            for (int r = 0; r < ROWS; ++r)
                if (firstRelease[r] < 0 && released(builder->rows[p][r]) > 0) {
                    firstRelease[r] = f;
                    EXPECT_TRUE(rig.inLockStep()) << "row " << r;
                }
        }
        for (int r = 0; r < ROWS; ++r) EXPECT_GE(firstRelease[r], 0) << r;
        EXPECT_LT(firstRelease[0], firstRelease[1]);
        EXPECT_LT(firstRelease[1], firstRelease[2]);
        // Every member of the phase killed: the next phase comes out once it is gone.
        const int32_t phaseUid = builder->phases[p]->objectUID;
        rig.onServer([&] {
            for (int r = 0; r < ROWS; ++r)
                for (BasicLink* link = builder->rows[p][r]->firstChild; link; link = link->next)
                    EnemyOnDeathRPC::send(static_cast<Enemy*>(link), nullptr);
        });
        rig.step(1);
        EXPECT_FALSE(alive(rig.server, phaseUid));
        EXPECT_FALSE(alive(rig.client, phaseUid));
        if (p + 1 < PHASES) {
            EXPECT_EQ(builder->top->firstChild, nullptr);
        }
        EXPECT_TRUE(rig.inLockStep());
        rig.step(1);
        EXPECT_TRUE(rig.inLockStep());
    }
    rig.step(3);
    EXPECT_FALSE(alive(rig.server, topUid));
    EXPECT_FALSE(alive(rig.client, topUid));
    EXPECT_TRUE(rig.inLockStep());
}
