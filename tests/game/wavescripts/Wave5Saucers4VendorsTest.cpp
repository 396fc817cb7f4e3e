// The saucers-and-vendors wave (index 43) played in the wave harness: five
// alien saucers fly in and beam down in turn, between four queues of
// small groups, three out at a time, that close up when the front group
// falls while the next drops in from above.
#include <gtest/gtest.h>

#include <vector>

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/effects/StripBeam.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/UfoSaucerAlien.h"
#include "game/navigation/NavAttack.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavLissajous.h"
#include "game/navigation/NavPathQueue.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/projectiles/BulletTaperBlue.h"
#include "game/session/GameClient.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Holds the built wave as raw pointers into one controller's tree, gathered once after the build
// so that both tests can index it by position. Entry v of paths, keepers and groups is read as one
// queue, so the three orders have to match; the build test proves the pairing by comparing each
// place command's path with paths[v]. The play test turns saucers and groups into UIDs before it
// steps, because it must find the same objects on the clients too.
struct VendorsBuilt {
    std::vector<UfoSaucerAlien*> saucers;
    std::vector<HelperBezierPath*> paths;
    std::vector<GroupFirstN*> keepers;
    // Per queue, its groups in order, those waiting included.
    std::vector<std::vector<EnemyGroup*>> groups;
};

// Searches two layers: the paths lie among the wave helpers, the saucers and keepers among the
// enemies. Each keeper gets its own entry in groups even when no group is found under it, so the
// two lists keep the same indices. Reading the reserve along with the keeper's children is what
// brings in all twelve groups while three are out.
VendorsBuilt findVendors(GameController* gc) {
    VendorsBuilt b;
    b.paths = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    b.saucers = WaveTree::childrenOf<UfoSaucerAlien>(gc->getLayer(LAYER_ENEMIES));
    b.keepers = WaveTree::childrenOf<GroupFirstN>(gc->getLayer(LAYER_ENEMIES));
    for (GroupFirstN* keeper : b.keepers) {
        b.groups.emplace_back();
        for (OqaBase* g : WaveTree::members(keeper, keeper->pReserve.get()))
            if (auto* group = dynamic_cast<EnemyGroup*>(g)) b.groups.back().push_back(group);
    }
    return b;
}

// The jump that placed a member or a waiting group.
const NavStatic* vendorsJump(const Enemy* e) {
    // The cast gives null when the previous command was something other than a jump. The answer is
    // therefore useful only while the jump is still the latest command left behind, as it is for
    // members right after the build and for groups that still wait.
    return dynamic_cast<const NavStatic*>(e->navigator->previousCommand.get());
}

// Members of group c, u = 0 .. 2: 'k' chick, 'r' chicken, 'p' pilot, 'b' barrier, '-' none.
const char* const kVendorsRows[12] = {"kkk", "kkk", "kkk", "krk", "b-b", "rkr",
                                      "rrr", "rpr", "b-b", "prp", "ppp", "ppp"};

const float kVendorsSaucerX[5] = {-360, -180, 0, 180, 360};
// Each queue stands halfway between two neighbouring saucers, for example (-360 + -180) / 2 =
// -270.
const float kVendorsQueueX[4] = {-270, -90, 90, 270};
// Places lie 0.2 of the 276 long path apart: 0.2 * 276 = 55.2 and 0.4 * 276 = 110.4.
const float kVendorsPlaceY[3] = {0.0f, 55.2f, 110.4f};

// The attack a saucer's navigator runs now; 1 when none.
int vendorsRunningAttack(const UfoSaucerAlien* saucer) {
    // The play test reads -1 as the warning and 0 as the beam, so 1 can stand for no attack
    // without matching either. A fly-in or a delay fails the cast and also counts as no attack.
    const auto* attack = dynamic_cast<const NavAttack*>(saucer->navigator->currentCommand.get());
    return attack ? attack->attackType : 1;
}

int vendorsWarningStrips(GameController* gc) {
    int n = 0;
    // The layer keeps its children as a plain linked list, so each link is first taken as a
    // Renderable and only then tested for being a strip. This relies on the links of this layer
    // being Renderables.
    for (BasicLink* link = gc->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
        if (dynamic_cast<const StripBeam*>(static_cast<const Renderable*>(link))) ++n;
    return n;
}

}  // namespace

TEST(Wave5Saucers4Vendors, BuildsFiveSaucersAndFourQueuesOfTwelveGroupsOneDrawPerMember) {
    WaveHarness wave(43);
    // Copied before the build, because the build draws from the server's generator. The replay at
    // the end of this test has to start from the state the build started from.
    const NetRandom before = wave.server->netRandom;
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xbc7df853u);
    EXPECT_FALSE(w->bCleanSweep);
    // Out at once: the saucers, each queue's path, keeper and first three
    // groups of chicks.
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_52967096", 5},
                                                         {"_65285ca8", 4},
                                                         {"_9de66903", 4},
                                                         {"_405bf20b", 12},
                                                         {"_04f73d02", 36}}));
    const VendorsBuilt b = findVendors(wave.serverController());
    ASSERT_EQ(b.saucers.size(), 5u);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        const Navigator* nav = b.saucers[n]->navigator.get();
        EXPECT_EQ(nav->loopMode, 4);
        EXPECT_EQ(nav->orientation, 0);
        const NavGotoPoint* flyIn = WaveTree::command<NavGotoPoint>(nav);
        ASSERT_NE(flyIn, nullptr);
        EXPECT_TRUE(flyIn->bTimeBased);
        // Half the way per second makes a flight of 2 s, which is why the play test expects saucer
        // 0's first warning at 2 s.
        EXPECT_EQ(flyIn->speed, 0.5f);
        EXPECT_EQ(flyIn->curveEasing, 3);
        EXPECT_FLOAT_EQ(flyIn->targetPoint.x, kVendorsSaucerX[n]);
        EXPECT_FLOAT_EQ(flyIn->targetPoint.y, 168.0f);
        const NavDelay* stagger = WaveTree::command<NavDelay>(nav);
        ASSERT_NE(stagger, nullptr);
        // Saucer 0 does not wait at all and saucer 4 waits 0.25 * 4 = 1 s, which puts the saucers
        // out of step for the rest of the wave.
        EXPECT_DOUBLE_EQ(stagger->duration, 0.25 * n);
        // The order counts: 1 s of warning has to come before 3 s of beam. Together they make the
        // 4 s cycle that the play test measures between two warnings of one saucer.
        const std::vector<NavAttack*> attacks = WaveTree::childrenOf<NavAttack>(nav);
        ASSERT_EQ(attacks.size(), 2u);
        EXPECT_EQ(attacks[0]->attackType, -1);
        EXPECT_EQ(attacks[0]->duration, 1.0);
        EXPECT_EQ(attacks[1]->attackType, 0);
        EXPECT_EQ(attacks[1]->duration, 3.0);
    }
    ASSERT_EQ(b.paths.size(), 4u);
    ASSERT_EQ(b.keepers.size(), 4u);
    // Filled queue by queue, group by group and member by member. The replay below depends on this
    // being the order of creation, since it takes the random numbers one after another.
    std::vector<float> phases;
    // Draws a member's own construct makes before its wobble's.
    std::vector<int> ownDraws;
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        // A still vertical line from the centre line to 276, controls (0, 92).
        EXPECT_EQ(b.paths[v]->phaseRate, 0.0f);
        // The control length of 92 is a third of the path's 276.
        const float knotY[2] = {0.0f, 276.0f};
        for (int k = 0; k < 2; ++k) {
            Vector at, control;
            b.paths[v]->path.getKnot(k, &at, &control);
            EXPECT_FLOAT_EQ(at.x, kVendorsQueueX[v]);
            EXPECT_FLOAT_EQ(at.y, knotY[k]);
            EXPECT_EQ(control.x, 0.0f);
            EXPECT_FLOAT_EQ(control.y, 92.0f);
        }
        EXPECT_EQ(b.keepers[v]->numberN, 3);
        ASSERT_EQ(b.groups[v].size(), 12u);
        for (int c = 0; c < 12; ++c) {
            SCOPED_TRACE(c);
            const EnemyGroup* group = b.groups[v][c];
            EXPECT_EQ(group->navigator->loopMode, 2);
            EXPECT_EQ(group->navigator->orientation, 0);
            const std::vector<NavPathQueue*> places = WaveTree::childrenOf<NavPathQueue>(group->navigator.get());
            // Only a waiting group is sure to have its jump as the previous command and both place
            // commands ahead of it. For the first three groups the loop below checks whichever
            // place commands it finds.
            if (c >= 3) {
                ASSERT_EQ(places.size(), 2u);
                const NavStatic* wait = vendorsJump(group);
                ASSERT_NE(wait, nullptr);
                EXPECT_FLOAT_EQ(wait->targetPosition.x, kVendorsQueueX[v]);
                EXPECT_FLOAT_EQ(wait->targetPosition.y, 384.0f);
            }
            for (const NavPathQueue* place : places) {
                EXPECT_EQ(place->pPath.get(), b.paths[v]);
                EXPECT_EQ(place->firstFraction, 0.0f);
                EXPECT_EQ(place->fractionSpacing, 0.2f);
                EXPECT_EQ(place->influenceInterpolation, 6);
                EXPECT_EQ(place->influenceRate, 1.0f);
                EXPECT_EQ(place->duration, 1.0);
            }
            const std::vector<OqaBase*> members = WaveTree::children(group);
            std::string kinds;
            // Spells the group's members as letters in child order, so that one string comparison
            // checks kinds, count and order together.
            for (OqaBase* m : members) {
                auto* member = static_cast<Enemy*>(m);
                if (dynamic_cast<Chick*>(member)) kinds += 'k';
                if (auto* barrier = dynamic_cast<Barrier5A3*>(member)) {
                    kinds += 'b';
                    EXPECT_FALSE(barrier->bBlocksWaveEnd);
                }
                if (auto* chicken = dynamic_cast<Razizor*>(member)) {
                    // A pilot is also a Razizor, so the cast above accepts both and this second
                    // one tells them apart. Testing for the pilot separately would add two letters
                    // for one member.
                    const bool bPilot = dynamic_cast<RazizorPilot*>(member) != nullptr;
                    kinds += bPilot ? 'p' : 'r';
                    EXPECT_EQ(chicken->bodyStyle, bPilot ? 1 : 0);
                    // The frame grows by 6 with each group: 18 for the single chicken of group 3,
                    // 66 for the pilots of group 11.
                    EXPECT_EQ(chicken->bodyFrame, 6 * c);
                    EXPECT_EQ(chicken->faceStyle, bPilot ? 1 : 0);
                    EXPECT_EQ(chicken->lookMode, 1);
                }
                // On the group's row 50 apart, facing up, wobbling for ever.
                const NavStatic* jump = vendorsJump(member);
                ASSERT_NE(jump, nullptr);
                EXPECT_EQ(jump->pAttachedFormation.get(), group);
                EXPECT_FLOAT_EQ(jump->targetAngle, 1.5707964f);
                EXPECT_EQ(jump->targetPosition.y, 0.0f);
                const NavLissajous* wobble = WaveTree::command<NavLissajous>(member->navigator.get());
                ASSERT_NE(wobble, nullptr);
                EXPECT_EQ(wobble->figureSize, 5.0f);
                EXPECT_EQ(wobble->figureSpeed, 0.25f);
                EXPECT_LT(wobble->duration, 0.0);
                EXPECT_EQ(wobble->pAttachedFormation.get(), group);
                // Both lists grow together, so ownDraws[i] holds the draws that come just before
                // phases[i]. Pilots count as chickens here and get 2 as well.
                phases.push_back(wobble->startPhase);
                ownDraws.push_back(dynamic_cast<Razizor*>(member) ? 2 : 0);
            }
            std::string expected;
            // The '-' is left out because an empty place creates no member: "b-b" has to come out
            // as "bb".
            for (const char* k = kVendorsRows[c]; *k; ++k)
                if (*k != '-') expected += *k;
            EXPECT_EQ(kinds, expected);
            // Places -50, 0, 50; the barrier pairs leave the middle empty.
            const float rowX[2][3] = {{-50, 0, 50}, {-50, 50, 0}};
            // Used as a row index into rowX. A pair has two members, at -50 and 50, so the third
            // number in its row is just padding.
            const bool bPair = kVendorsRows[c][1] == '-';
            for (size_t u = 0; u < members.size(); ++u)
                EXPECT_EQ(vendorsJump(static_cast<Enemy*>(members[u]))->targetPosition.x, rowX[bPair][u]);
        }
    }
    // 136 members, each with one shared draw for its wobble, in creation
    // order; between them only a chicken's own two (a coin chance and its
    // wing phase).
    ASSERT_EQ(phases.size(), 136u);
    // The hook is a static member shared by all generators, so its present value is kept and put
    // back once the replay is done.
    bool (*const allowed)() = NetRandom::drawAllowed;
    NetRandom::drawAllowed = NetRandom::allowAlways;
    NetRandom replay = before;
    // Counts the draws made before the first wobble, whatever they were for. The search compares
    // floats exactly, which works because the same generator state and the same range give the
    // same value. It stops after taking phases[0] itself, so the loop below goes on from index 1.
    int skipped = 0;
    while (skipped < 1000 && replay.getF(1.0f) != phases[0]) ++skipped;
    ASSERT_LT(skipped, 1000);
    // For example, index 10 is the chicken in the middle of queue 0's group 3: two draws are
    // passed over, then the third must be its phase. One draw too many or too few in the build
    // shifts the values that follow.
    for (size_t i = 1; i < phases.size(); ++i) {
        for (int k = 0; k < ownDraws[i]; ++k) replay.next();
        EXPECT_EQ(replay.getF(1.0f), phases[i]) << i;
    }
    NetRandom::drawAllowed = allowed;
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave5Saucers4VendorsPlay, SaucersBeamInTurnAQueueClosesUpAndALateJoinerAgrees) {
    WaveHarness wave(43);
    ASSERT_TRUE(wave.build());
    const VendorsBuilt b = findVendors(wave.serverController());
    ASSERT_EQ(b.saucers.size(), 5u);
    ASSERT_EQ(b.groups.size(), 4u);
    // UIDs name the same object on the server and on each client, while a pointer from findVendors
    // is good for the server's tree alone.
    std::vector<int32_t> saucerUids;
    for (UfoSaucerAlien* s : b.saucers) saucerUids.push_back(s->objectUID);
    std::vector<std::vector<int32_t>> groupUids(4);
    for (int v = 0; v < 4; ++v)
        for (EnemyGroup* g : b.groups[v]) groupUids[v].push_back(g->objectUID);
    auto saucerAt = [&](int n) { return GameRig::twin<UfoSaucerAlien>(wave.server, saucerUids[n]); };
    auto groupAt = [&](NetRole* role, int v, int c) { return GameRig::twin<EnemyGroup>(role, groupUids[v][c]); };
    int frame = 0;
    // All stepping goes through here so that frame stays the number of steps since the build. The
    // times below are computed from it, so a bare wave.step() would make them wrong.
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            WaveHarness::shelterShips(wave.serverController());
            wave.step();
            ++frame;
        }
    };
    // Seconds since the build at which each saucer's warnings and beams began.
    std::vector<std::vector<double>> warnings(5), beams(5);
    // Starts at the value for no attack, so a saucer's first warning is seen as a change.
    std::vector<int> last(5, 1);
    GameClient* late = nullptr;
    // -1 means not measured yet; the strip count also uses it to take its sample just once.
    int stripsAtFirstWarning = -1, beamsOnServer = -1, beamsOnLateClient = -1;
    // 330 frames are 6.6 s. That covers the second warnings of saucers 0 and 1, due at 6 s and
    // 6.25 s, but not those of saucers 3 and 4.
    while (frame < 330) {
        step(1);
        const double t = frame * GameRig::FRAME;
        for (int n = 0; n < 5; ++n) {
            // Only a change from the last frame's value is recorded, so an attack that runs for
            // many frames gives one start time.
            const int now = vendorsRunningAttack(saucerAt(n));
            if (now != last[n] && now == -1) warnings[n].push_back(t);
            if (now != last[n] && now == 0) beams[n].push_back(t);
            last[n] = now;
        }
        if (frame == 50) {
            // The fly-in eases out: three quarters of the drop after 1 s.
            for (int n = 0; n < 5; ++n) {
                EXPECT_NEAR(saucerAt(n)->position.x, kVendorsSaucerX[n], 1e-3f);
                // The drop from 276 to 168 is 108; with three quarters done, a quarter of it, 27,
                // is left, and 168 + 27 = 195.
                EXPECT_NEAR(saucerAt(n)->position.y, 195.0f, 1.5f) << n;
            }
        }
        // Past frame 105, which is 2.1 s, saucer 0 has begun its warning at about 2 s and saucer 1
        // is not due before 2.25 s. The client should therefore show exactly one strip.
        if (warnings[0].size() == 1 && stripsAtFirstWarning < 0 && frame > 105)
            stripsAtFirstWarning = vendorsWarningStrips(wave.clientController());
        if (!late && beams[0].size() == 1 && t > beams[0][0] + 0.1) {
            // Saucer 0 beams: a late joiner gets the same tree, the beam included.
            late = wave.joinMidWave(false);
            ASSERT_NE(late, nullptr);
            // Both counts are taken with no step in between, so they describe the same moment on
            // the server and on the new client.
            beamsOnServer = static_cast<int>(
                WaveTree::childrenOf<BulletTaperBlue>(wave.serverController()->getLayer(LAYER_ENEMY_BULLETS)).size());
            beamsOnLateClient = static_cast<int>(
                WaveTree::childrenOf<BulletTaperBlue>(GameRig::controllerOf(late)->getLayer(LAYER_ENEMY_BULLETS))
                    .size());
        }
        if (frame == 150) {
            // The first three groups of each queue in their places.
            for (NetRole* role : {static_cast<NetRole*>(wave.server), static_cast<NetRole*>(wave.client)})
                for (int v = 0; v < 4; ++v)
                    for (int c = 0; c < 3; ++c) {
                        const EnemyGroup* g = groupAt(role, v, c);
                        ASSERT_NE(g, nullptr);
                        EXPECT_NEAR(g->navigator->position.x, kVendorsQueueX[v], 1e-3f) << v << "/" << c;
                        EXPECT_NEAR(g->navigator->position.y, kVendorsPlaceY[c], 1.0f) << v << "/" << c;
                    }
        }
    }
    // Saucer n warns at 2 + 0.25 n s, beams 1 s later, and warns again 4 s on;
    // it holds its stop.
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        ASSERT_GE(warnings[n].size(), 1u);
        ASSERT_GE(beams[n].size(), 1u);
        // Each command ends on a frame: a few frames' leeway.
        EXPECT_NEAR(warnings[n][0], 2.0 + 0.25 * n, 0.07);
        EXPECT_NEAR(beams[n][0] - warnings[n][0], 1.0, 0.03);
        // Later saucers may not reach a second warning within the 6.6 s played. Saucer 1 also
        // shows that the stagger is not repeated: a cycle that included it would last 4.25 s.
        if (n < 2) {
            ASSERT_EQ(warnings[n].size(), 2u);
            EXPECT_NEAR(warnings[n][1] - warnings[n][0], 4.0, 0.03);
        }
        if (n > 0) {
            EXPECT_NEAR(warnings[n][0] - warnings[n - 1][0], 0.25, 0.03);
        }
        EXPECT_NEAR(saucerAt(n)->position.y, 168.0f, 1e-3f);
    }
    EXPECT_EQ(stripsAtFirstWarning, 1);
    ASSERT_NE(late, nullptr);
    EXPECT_GE(beamsOnServer, 1);
    EXPECT_EQ(beamsOnLateClient, beamsOnServer);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    // Queue 0's front group shot: group 3 drops from 384 and the others close up.
    const std::vector<OqaBase*> front = WaveTree::children(groupAt(wave.server, 0, 0));
    ASSERT_EQ(front.size(), 3u);
    // The members were copied into a list first, so their deaths cannot disturb the loop that hits
    // them.
    wave.onServer([&] {
        for (OqaBase* m : front)
            static_cast<Enemy*>(m)->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    const int32_t keeperUid = b.keepers[0]->objectUID;
    // A group counts as released once its parent is the keeper itself; while it waits, the parent
    // is another object. A group that no longer exists gives false.
    auto released = [&](int c) {
        const EnemyGroup* g = groupAt(wave.server, 0, c);
        return g && g->getParentObject() && g->getParentObject()->objectUID == keeperUid;
    };
    const int shotAt = frame;
    while (frame - shotAt < 10 && !released(3)) step(1);
    ASSERT_TRUE(released(3));
    // One more frame lets the released group begin its move, and it should still be close to its
    // waiting height of 384.
    step(1);
    EXPECT_GT(groupAt(wave.server, 0, 3)->navigator->position.y, 370.0f);
    // Tops the time up to 100 frames, 2 s after the shots, however long the release took: with 3
    // frames used, 97 are left. Each move to a new place takes 1 s, so the queue has settled by
    // then.
    step(100 - (frame - shotAt));
    for (NetRole* role : {static_cast<NetRole*>(wave.server), static_cast<NetRole*>(wave.client),
                          static_cast<NetRole*>(late)})
        for (int c = 1; c <= 3; ++c) {
            const EnemyGroup* g = groupAt(role, 0, c);
            ASSERT_NE(g, nullptr) << c;
            // Each group has moved up one place in the order: group 1 now stands at 0, group 2 at
            // 55.2 and the new group 3 at 110.4.
            EXPECT_NEAR(g->navigator->position.y, kVendorsPlaceY[c - 1], 1.0f) << c;
        }
    // One fallen group frees one place, so the keeper must not have let out a second group.
    EXPECT_FALSE(released(4));
    // Everything shot, freed pilots included: the wave ends with no clean sweep.
    ASSERT_TRUE(wave.killUntilEnd());
    // The 5 saucers and the pilots they free, and the 120 birds less the 3 shot above.
    EXPECT_EQ(wave.kills, 5 + 5 + 117);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
