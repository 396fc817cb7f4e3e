// The football wave (indices 27 and 111) played in the wave harness: squads
// of chickens, one squad at a time, fly down with a ball hanging below each,
// kick the balls 3 to 3.5 s after the squad comes out and fly back up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/FootballFree.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Razizor.h"
#include "game/hud/BonusPopup.h"
#include "game/hud/ContextHud.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/waves/Wave.h"
#include "support/GameRig.h"
#include "support/HostSentWave.h"
#include "support/RolePair.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Raw pointers into one side's object tree, owned by the game. The lists run in parallel:
// chickens[r][i] holds balls[r][i], and both belong to squads[r]. The kick test notes UIDs instead
// for objects that will be removed while it runs.
struct KickBuilt {
    GroupFirstN* keeper = nullptr;
    std::vector<EnemyGroup*> squads;
    // Per squad, its chickens and their balls in order.
    std::vector<std::vector<Razizor*>> chickens;
    std::vector<std::vector<FootballFree*>> balls;
    // Objects in a squad that are neither (should stay 0).
    int strays = 0;
};

// Walks from the enemy layer through the keeper to the squads and their members. It takes the
// controller as a parameter because it is used on the server's tree and, in the test with a host,
// on the client's. It asserts nothing, so callers must check the keeper and the sizes.
KickBuilt findKick(GameController* gc) {
    KickBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    // The size is tested before top[0] is read, and the condition also stores the cast keeper. A
    // single top object of another class therefore returns with the keeper null, just like a wrong
    // count.
    if (top.size() != 1 || !(b.keeper = dynamic_cast<GroupFirstN*>(top[0]))) return b;
    for (OqaBase* s : WaveTree::members(b.keeper, b.keeper->pReserve.get())) {
        auto* squad = dynamic_cast<EnemyGroup*>(s);
        // A member that is no squad ends the search with the keeper set and the squads found so
        // far, so the squad count comes out short and a size check fails.
        if (!squad) return b;
        b.squads.push_back(squad);
        b.chickens.emplace_back();
        b.balls.emplace_back();
        // Chickens and balls are siblings in the squad, not parent and child. Each kind keeps its
        // own order, so equal indexes pair up however the two kinds are mixed. The first test
        // confirms the pairing through each ball's holder.
        for (OqaBase* m : WaveTree::children(squad)) {
            if (auto* chicken = dynamic_cast<Razizor*>(m))
                b.chickens.back().push_back(chicken);
            else if (auto* ball = dynamic_cast<FootballFree*>(m))
                b.balls.back().push_back(ball);
            else
                ++b.strays;
        }
    }
    return b;
}

// The chicken's queued commands in order: the jump's stand is behind it.
std::vector<NavCommand*> queued(const Enemy* e) {
    std::vector<NavCommand*> out;
    // The static_cast relies on every child of a navigator being a command. The caller then casts
    // to the exact class and checks for null.
    for (OqaBase* c : WaveTree::children(e->navigator.get())) out.push_back(static_cast<NavCommand*>(c));
    return out;
}

// Asks by UID because a pointer could outlive its object, and takes the role so that the same
// check serves the server and the client.
bool gone(NetRole* role, int32_t uid) { return GameRig::twin<Enemy>(role, uid) == nullptr; }

// The values of the clean-sweep pop-ups on the client.
std::vector<std::wstring> cleanSweepShown(const WaveHarness& wave) {
    std::vector<std::wstring> shown;
    // The list is a chain of bare links, so each link is first cast to the object it belongs to
    // before its class can be tested. Pop-ups of other kinds or with other titles are passed over.
    for (BasicLink* l = wave.clientController()->getHud()->popupList.firstChild; l; l = l->next) {
        const auto* popup = dynamic_cast<const BonusPopup*>(static_cast<OqaBase*>(l));
        if (popup && popup->title == L"Clean sweep") shown.push_back(popup->value);
    }
    return shown;
}

}  // namespace

TEST(WaveFootballKick, SquadsOfChickensEachHoldingABallWaitInOneKeeperWithTheirProgramsAndDraws) {
    struct Case {
        int32_t index;
        std::vector<size_t> sizes;
        std::vector<int32_t> evenFrames, oddFrames;
        // Stop heights of chickens 0, 1, 2 (the pattern repeats in threes).
        float stops[3];
        // The places across of one squad's chickens: first, second, last.
        size_t squadAcross;
        // Three places are enough to show an even row. Wave 27's first squad of 4 stands 160 apart
        // from -240 to 240. Wave 111's last squad of 24 stands 32 apart, and 23 gaps of 32 make
        // the 736 from -368 to 368.
        float firstX, secondX, lastX;
    };
    const Case cases[] = {
        {27, {4, 6, 8, 10}, {4, 8, 12, 16}, {28, 32, 36, 40}, {168.0f, 168.0f, 168.0f}, 0, -240.0f, -80.0f, 240.0f},
        {111, {12, 18, 24}, {4, 8, 12}, {16, 20, 24}, {168.0f, 108.0f, 48.0f}, 2, -368.0f, -336.0f, 368.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wave " << c.index);
        WaveHarness wave(c.index);
        ASSERT_TRUE(wave.build());
        const Wave* w = wave.serverWave();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0x02aef108u);
        EXPECT_EQ(w->introLine2, 1490);
        EXPECT_TRUE(w->bCleanSweep);
        const KickBuilt b = findKick(wave.serverController());
        ASSERT_NE(b.keeper, nullptr);
        EXPECT_EQ(b.keeper->numberN, 1);
        EXPECT_EQ(b.strays, 0);
        ASSERT_EQ(b.squads.size(), c.sizes.size());
        for (size_t r = 0; r < c.sizes.size(); ++r) {
            SCOPED_TRACE(testing::Message() << "squad " << r);
            // Only the first squad is out of the keeper's reserve.
            EXPECT_EQ(b.squads[r]->getParentObject() == b.keeper, r == 0);
            ASSERT_EQ(b.chickens[r].size(), c.sizes[r]);
            ASSERT_EQ(b.balls[r].size(), c.sizes[r]);
            for (size_t i = 0; i < c.sizes[r]; ++i) {
                SCOPED_TRACE(testing::Message() << "chicken " << i);
                const Razizor* chicken = b.chickens[r][i];
                EXPECT_EQ(chicken->bodyStyle, 0);
                // Neighbours alternate between two frames, and the pair changes with the squad: in
                // wave 27's second squad chickens 0, 2 and 4 have frame 8 while 1, 3 and 5 have
                // 32.
                EXPECT_EQ(chicken->bodyFrame, i % 2 == 0 ? c.evenFrames[r] : c.oddFrames[r]);
                EXPECT_EQ(chicken->faceStyle, 0);
                EXPECT_EQ(chicken->lookMode, 2);
                EXPECT_EQ(chicken->navigator->orientation, 0);
                const NavCommand* stand = chicken->navigator->previousCommand.get();
                ASSERT_NE(stand, nullptr);
                EXPECT_EQ(stand->targetPosition.y, 312.0f);
                EXPECT_EQ(stand->pAttachedFormation.get(), nullptr);
                const float x = stand->targetPosition.x;
                // Fixed places are compared for one squad per wave. In every squad, though, x is
                // used again below as the target of both flights, so each chicken must come down
                // and go up in a straight vertical line.
                if (r == c.squadAcross) {
                    if (i == 0) {
                        EXPECT_EQ(x, c.firstX);
                    }
                    if (i == 1) {
                        EXPECT_EQ(x, c.secondX);
                    }
                    if (i + 1 == c.sizes[r]) {
                        EXPECT_EQ(x, c.lastX);
                    }
                }
                // Down decelerating, 5 s, up accelerating, removed.
                const std::vector<NavCommand*> program = queued(chicken);
                // This has to stop the test on a wrong count, since the four places are indexed
                // directly below.
                ASSERT_EQ(program.size(), 4u);
                const auto* down = dynamic_cast<NavGotoPoint*>(program[0]);
                const auto* hold = dynamic_cast<NavDelay*>(program[1]);
                const auto* up = dynamic_cast<NavGotoPoint*>(program[2]);
                ASSERT_NE(down, nullptr);
                ASSERT_NE(hold, nullptr);
                ASSERT_NE(up, nullptr);
                EXPECT_NE(dynamic_cast<NavKill*>(program[3]), nullptr);
                EXPECT_FALSE(down->bTimeBased);
                EXPECT_EQ(down->speed, 100.0f);
                EXPECT_EQ(down->curveEasing, 3);
                EXPECT_EQ(down->targetPoint.x, x);
                // Wave 111 stacks its squads in three rows: chicken 4 takes entry 4 % 3 = 1 and
                // stops at 108. Wave 27 has three equal entries, so its squads hang in a single
                // row at 168.
                EXPECT_EQ(down->targetPoint.y, c.stops[i % 3]);
                // The hold starts after the descent, so it ends more than 5 s after the release,
                // later than the latest kick at 3.5 s. A chicken is thus rid of its ball before it
                // turns back up.
                EXPECT_EQ(hold->duration, 5.0);
                EXPECT_FALSE(up->bTimeBased);
                EXPECT_EQ(up->speed, 100.0f);
                EXPECT_EQ(up->curveEasing, 2);
                EXPECT_EQ(up->targetPoint.x, x);
                EXPECT_EQ(up->targetPoint.y, 312.0f);
                // The ball: held up to 20 either side and 30 below, kicked
                // 3 to 3.5 s on (the waiting squads' clocks not yet running).
                const FootballFree* ball = b.balls[r][i];
                EXPECT_EQ(ball->holder.get(), chicken);
                EXPECT_EQ(ball->state, FootballFree::STATE_HELD);
                // The kick is a timed change of state: stateLeft is the time still to run and
                // stateGoto the state that follows.
                EXPECT_EQ(ball->stateGoto, FootballFree::STATE_KICKED);
                if (r > 0) {
                    EXPECT_GE(ball->stateLeft, 3.0);
                    EXPECT_LT(ball->stateLeft, 3.5);
                }
                EXPECT_GE(ball->kickOffset.x, -20.0f);
                EXPECT_LT(ball->kickOffset.x, 20.0f);
                EXPECT_EQ(ball->kickOffset.y, -30.0f);
                const NavCommand* ride = ball->navigator->previousCommand.get();
                ASSERT_NE(ride, nullptr);
                EXPECT_EQ(ride->pAttachedFormation.get(), chicken);
                // The offset is stored twice, in kickOffset and as the target of the ride, and the
                // two must agree or the ball would hang somewhere other than its kick offset says.
                EXPECT_EQ(ride->targetPosition.x, ball->kickOffset.x);
                EXPECT_EQ(ride->targetPosition.y, -30.0f);
                // With nothing queued, the ball has no next command to move on to and stays on its
                // ride below the chicken.
                EXPECT_TRUE(WaveTree::children(ball->navigator.get()).empty());
            }
        }
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
        EXPECT_TRUE(RolePair::sameObjectMaps(*wave.server, *wave.client));
    }
}

TEST(WaveFootballKick, BallsGoWithTheirChickenBeforeTheKickFlyOnAfterItAndHoldBackTheNextSquad) {
    WaveHarness wave(27);
    ASSERT_TRUE(wave.build());
    const KickBuilt b = findKick(wave.serverController());
    ASSERT_EQ(b.squads.size(), 4u);
    ASSERT_EQ(b.balls[0].size(), 4u);
    NetRole* server = wave.server;
    std::vector<int32_t> chickens, balls;
    for (size_t i = 0; i < 4; ++i) {
        chickens.push_back(b.chickens[0][i]->objectUID);
        balls.push_back(b.balls[0][i]->objectUID);
    }
    const int32_t nextSquad = b.squads[1]->objectUID;
    // One frame of the run. The lock-step check is made only when the fingerprint shows that the
    // step changed the server's tree, which saves repeating it over hundreds of frames in which
    // nothing was added or removed.
    auto stepOne = [&] {
        WaveHarness::shelterShips(wave.serverController());
        const uint64_t before = WaveHarness::treeFingerprint(*server);
        wave.step();
        if (WaveHarness::treeFingerprint(*server) != before) {
            const testing::AssertionResult same = wave.inLockStep(false, false);
            EXPECT_TRUE(same);
        }
    };
    auto nextSquadOut = [&] {
        // The squad is looked up afresh on each call, and one that is not found counts as not out.
        const OqaBase* squad = GameRig::twin<OqaBase>(server, nextSquad);
        return squad && squad->getParentObject() == b.keeper;
    };
    // Chicken 0 shot 1 s after the squad came out: its ball vanishes with
    // it, unkicked and worth nothing.
    for (int f = 0; f < 50; ++f) stepOne();
    const int32_t scoreBefore = wave.serverScore();
    wave.onServer([&] { b.chickens[0][0]->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
    // These two steps let the removal reach the client as well, and they bring the count to 52,
    // the frame at which the next loop starts.
    stepOne();
    stepOne();
    EXPECT_TRUE(gone(server, chickens[0]));
    EXPECT_TRUE(gone(server, balls[0]));
    EXPECT_TRUE(gone(wave.client, balls[0]));
    EXPECT_EQ(wave.serverScore(), scoreBefore);

    // The others are kicked 3 to 3.5 s after the release, by then at their
    // stop 168 up (with a frame either side).
    std::vector<int> kicked(4, -1);
    // The state is read before the step, so f is the number of frames already run. Ball 0 went
    // with its chicken, so the loops start at 1.
    for (int f = 52; f < 180; ++f) {
        for (size_t i = 1; i < 4; ++i) {
            const auto* ball = GameRig::twin<FootballFree>(server, balls[i]);
            if (kicked[i] < 0 && ball && ball->state == FootballFree::STATE_KICKED) kicked[i] = f;
        }
        stepOne();
    }
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "ball " << i);
        // The window of 3 to 3.5 s is frames 150 to 175, and the loop runs past it to 180. A ball
        // that was not kicked keeps -1, which gives -0.02 s and fails here.
        EXPECT_GE(kicked[i] * GameRig::FRAME, 3.0 - 0.021);
        EXPECT_LE(kicked[i] * GameRig::FRAME, 3.5 + 0.021);
        const auto* chicken = GameRig::twin<Razizor>(server, chickens[i]);
        ASSERT_NE(chicken, nullptr);
        EXPECT_NEAR(chicken->navigator->position.y, 168.0f, 0.01f);
    }
    // The chickens shot once every ball is in the air: the balls fly on and
    // the next squad waits until the last of them is removed below the field.
    wave.onServer([&] {
        for (size_t i = 1; i < 4; ++i)
            GameRig::twin<Enemy>(server, chickens[i])
                ->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    int lastBallGone = -1, squadOut = -1;
    // The loop ends as soon as the next squad is out, or at frame 600, 12 s after the start, in
    // which case squadOut stays -1 and the assertion below fails.
    for (int f = 180; f < 600 && squadOut < 0; ++f) {
        stepOne();
        bool bAnyBall = false;
        for (size_t i = 1; i < 4; ++i) bAnyBall = bAnyBall || !gone(server, balls[i]);
        // Checked in every frame, not just at the end, so that a squad let out early is caught
        // while a ball is still flying, with the frame number in the message.
        if (bAnyBall) {
            EXPECT_FALSE(nextSquadOut()) << f;
        }
        if (!bAnyBall && lastBallGone < 0) lastBallGone = f;
        if (nextSquadOut()) squadOut = f;
    }
    ASSERT_GE(lastBallGone, 0);
    ASSERT_GE(squadOut, 0);
    // The chickens are shot just before frame 180. Ball 0 was gone within two steps of its
    // chicken's death, which here would be frame 181, so a later frame proves that kicked balls
    // outlive their chickens.
    EXPECT_GT(lastBallGone, 181);
    EXPECT_LE(squadOut - lastBallGone, 2);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveFootballKick, TheCleanSweepPaysPerChickenShotOnlyWhenNoChickenFliesOff) {
    struct Case {
        int32_t index;
        bool bSpareOne;
        int kills;
        bool bPaid;
        // The bonus the client's player is shown.
        std::vector<std::wstring> shown;
    };
    // The kills count chickens and balls: wave 27 has 4 + 6 + 8 + 10 = 28 of each, making 56, and
    // wave 111 has 54 of each, making 108. The bonus counts chickens alone: 28 * 150 = 4,200 and
    // 54 * 150 = 8,100. A spared chicken lowers the kills by one, so its ball still counts.
    const Case cases[] = {
        {27, false, 56, true, {L"4,200"}},
        {27, true, 55, false, {}},
        {111, false, 108, true, {L"8,100"}},
        {111, true, 107, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wave " << c.index << (c.bSpareOne ? ", one chicken flies off" : ""));
        WaveHarness wave(c.index);
        ASSERT_TRUE(wave.build());
        const KickBuilt b = findKick(wave.serverController());
        ASSERT_FALSE(b.chickens.empty());
        ASSERT_FALSE(b.chickens[0].empty());
        // The UID must be in the set before killUntilEnd runs. The spared chicken is in the first
        // squad, so the wave can go on to its end only after the bird's own program has removed
        // it.
        if (c.bSpareOne) wave.spared.insert(b.chickens[0][1]->objectUID);
        ASSERT_TRUE(wave.killUntilEnd(2000));
        EXPECT_EQ(wave.kills, c.kills);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        // The client's own player is shown 150 a chicken shot (the balls count for nothing).
        EXPECT_EQ(cleanSweepShown(wave), c.shown);
        // Both sides must end with empty layers even when a chicken flew off, so neither it nor
        // its ball may be left behind.
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
        EXPECT_TRUE(RolePair::sameObjectMaps(*wave.server, *wave.client));
    }
}

TEST(WaveFootballKickFromAHost, AVariantAboveOneBuildsTheLaterFormANegativeOneOrASecondBuildEndsTheClientsGame) {
    const HostSentWave::BuildCase cases[] = {
        {"variant 2", 2, 1, false},
        {"variant -1", -1, 1, true},
        {"variant 0 built twice", 0, 2, true},
    };
    // Each case gets a rig of its own, because a refused build ends the client's game and would
    // spoil the next case.
    for (const HostSentWave::BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostSentWave rig;
        ASSERT_TRUE(rig.make(27, 0x02aef108u));
        EXPECT_TRUE(rig.send({c.variant}, c.builds, c.bRefused));
        // A refused build leaves no wave to inspect, so the tree is searched only for variant 2.
        // It is the client's tree, as the client is the side that builds from what the host sent.
        if (!c.bRefused) {
            // The later form: three squads of 12, 18 and 24, each chicken with its ball.
            const KickBuilt b = findKick(rig.clientController());
            ASSERT_EQ(b.squads.size(), 3u);
            const size_t sizes[3] = {12, 18, 24};
            for (size_t r = 0; r < 3; ++r) {
                EXPECT_EQ(b.chickens[r].size(), sizes[r]) << r;
                EXPECT_EQ(b.balls[r].size(), sizes[r]) << r;
            }
        }
        // A few more server ticks give any after-effect time to appear: a refused build may end
        // the client's game, but the server has to carry on with no exit reason.
        for (int i = 0; i < 5; ++i) rig.tickServerRoot();
        EXPECT_EQ(rig.server->exitReason, NetRole::EXIT_NONE);
    }
}
