// The final Henterprise fight in the boss test wave at zoom 2 on a server
// and a client: the edges by damage stage with their drops, the sweeps'
// alternating attacks and the metal chickens, the last stage's fans of
// warning lines and tapered beams (alike on every peer, a late joiner's
// too), the final wreck, and the campaign's last wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/attachments/Satellite.h"
#include "game/bosses/BossHenterpriseC.h"
#include "game/bosses/BossHenterpriseWreck.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/effects/StripBeam.h"
#include "game/enemies/RazizorMetalMinion.h"
#include "game/projectiles/BulletBolt4.h"
#include "game/projectiles/BulletEnergyBall.h"
#include "game/projectiles/BulletTaperPink.h"
#include "game/projectiles/Egg5.h"
#include "engine/core/io/Packet.h"
#include "game/bosses/BossHenterpriseCRPCs.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/FigureBossFight.h"

namespace {

using HentCFight = FigureBossFight<BossHenterpriseC>;

void hentCConstruct(OqaBase* boss) { static_cast<BossHenterpriseC*>(boss)->construct(); }

template <class T>
int hentCMade(NetRole* role, int32_t mark) {
    int n = 0;
    for (int32_t uid = mark + 1; uid < role->nextObjectUID; ++uid)
        if (auto* t = dynamic_cast<T*>(role->lookupObject(uid)); t && !t->bDestroyRequested) ++n;
    return n;
}

void hentCHit(HentCFight& f, int32_t damage) {
    f.wave.onServer([&] { f.server->takeDamage(nullptr, nullptr, damage, 0, false, nullptr, f.server->position); });
}

// The rotations of the live tapered beams in a role's enemy-bullet layer, sorted.
std::vector<float> hentCTaperAngles(NetRole* role) {
    std::vector<float> angles;
    for (BulletTaperPink* b : HentCFight::inLayer<BulletTaperPink>(role, LAYER_ENEMY_BULLETS))
        angles.push_back(b->rotation.z);
    std::sort(angles.begin(), angles.end());
    return angles;
}

}  // namespace

// Each stage change at 800,000, 600,000, 400,000 and 200,000 drops a
// power-up, three gifts and a satellite on both peers and moves the ship,
// once its moves are done, to the next edge counter-clockwise.
TEST(BossHenterpriseFinalFight, EdgesByStageCounterClockwise) {
    HentCFight f(&hentCConstruct, 2.0f);
    ASSERT_TRUE(f.start());
    for (BossHenterpriseC* b : {f.server, f.client}) {
        EXPECT_EQ(b->hitPoints, 1000000);
        EXPECT_EQ(b->classprop_numDamageStages, 5);
        EXPECT_EQ(b->faceSignX, 0);
        EXPECT_EQ(b->faceSignY, 1);
        EXPECT_FLOAT_EQ(b->angleOffset, 0.0f);
    }
    struct Case {
        int32_t hitPoints, stage, sx, sy;
        float phi, x, y;
    };
    const Case cases[] = {
        {800000, 1, -1, 0, HALF_PI, -1350.0f, 0.0f},
        {600000, 2, 0, -1, PI, 0.0f, -1030.0f},
        {400000, 3, 1, 0, -HALF_PI, 1350.0f, 0.0f},
        {200000, 4, 0, 1, 0.0f, 0.0f, 1030.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        hentCHit(f, 200000);
        f.wave.step(1);
        for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
            EXPECT_EQ(hentCMade<CollectibleAtom>(role, mark), 1);
            EXPECT_EQ(hentCMade<CollectibleGift>(role, mark), 3);
            EXPECT_EQ(hentCMade<Satellite>(role, mark), 1);
        }
        EXPECT_TRUE(f.wave.inLockStep(false, false));
        EXPECT_EQ(f.client->hitPoints, c.hitPoints);
        ASSERT_GT(f.stepUntilState(BossHenterpriseC::STATE_NEXT_EDGE, 2000), 0);
        f.wave.step(1);
        for (BossHenterpriseC* b : {f.server, f.client}) {
            EXPECT_EQ(b->damageStage, c.stage);
            EXPECT_EQ(b->faceSignX, c.sx);
            EXPECT_EQ(b->faceSignY, c.sy);
            EXPECT_FLOAT_EQ(b->angleOffset, c.phi);
            EXPECT_NEAR(b->position.x, c.x, 0.5f);
            EXPECT_NEAR(b->position.y, c.y, 0.5f);
        }
        const float turn = f.wave.clientController()->getScrollTargetAngle() - (c.phi + HALF_PI);
        EXPECT_LT(std::fabs(std::remainder(turn, TWO_PI)), 1e-5f);
    }
}

// At the top the first sweep fires aimed cannon balls every 3 s and the
// second egg pairs every 0.25 s, with eight launches of four metal chickens
// between; a change of edge keeps the mode, so on the left edge the next
// sweep fires bolt fans every 1.5 s.
TEST(BossHenterpriseFinalFight, SweepsAlternateTheirAttacks) {
    HentCFight f(&hentCConstruct, 2.0f);
    ASSERT_TRUE(f.start());
    // The times (from the sweep's start) and sizes of a kind's volleys while
    // the server stays in the sweep.
    struct Volley {
        double t;
        int n;
    };
    // Steps into the next sweep and through it (at most maxFrames): the
    // times from its start and the sizes of a kind's volleys.
    auto sweepVolleys = [&](auto* kind, int maxFrames, double seconds) {
        using Kind = std::remove_pointer_t<decltype(kind)>;
        std::vector<Volley> volleys;
        double t0 = -1.0;
        for (int i = 0; i < maxFrames; ++i) {
            const int32_t mark = f.wave.server->nextObjectUID - 1;
            f.wave.step(1);
            const bool bSweeping = f.server->state == BossHenterpriseC::STATE_SWEEP;
            if (t0 >= 0.0 && !bSweeping) break;
            if (t0 < 0.0 && bSweeping) t0 = f.wave.time;
            if (t0 < 0.0) continue;
            if (f.wave.time - t0 > seconds) break;
            if (const int n = hentCMade<Kind>(f.wave.server, mark); n > 0) volleys.push_back({f.wave.time - t0, n});
        }
        return volleys;
    };
    const auto cannon = sweepVolleys(static_cast<BulletEnergyBall*>(nullptr), 2000, 1000.0);
    ASSERT_GE(cannon.size(), 2u);
    for (size_t i = 0; i < cannon.size(); ++i) {
        EXPECT_EQ(cannon[i].n, 1);
        EXPECT_NEAR(cannon[i].t, 3.0 * static_cast<double>(i), 0.05 * static_cast<double>(i) + 1e-6) << i;
    }
    // Eight launches of four metal chickens, 0.25 s apart.
    ASSERT_EQ(f.server->state, BossHenterpriseC::STATE_PAUSE);
    EXPECT_EQ(f.server->sweepAttackMode, 1);
    std::vector<int> launches;
    int clientChickens = 0;
    for (int i = 0; i < 200 && f.server->state != BossHenterpriseC::STATE_FLOCK; ++i) {
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        f.wave.step(1);
        if (const int n = hentCMade<RazizorMetalMinion>(f.wave.server, mark); n > 0) launches.push_back(n);
        clientChickens += hentCMade<RazizorMetalMinion>(f.wave.client, mark);
    }
    EXPECT_EQ(launches, std::vector<int>(8, 4));
    EXPECT_EQ(clientChickens, 32);
    // The second sweep: egg pairs every 0.25 s (to the frame); then a hit mid-sweep.
    const auto eggs = sweepVolleys(static_cast<Egg5*>(nullptr), 200, 2.5);
    ASSERT_GE(eggs.size(), 8u);
    ASSERT_EQ(f.server->state, BossHenterpriseC::STATE_SWEEP);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(eggs[i].n, 2);
        EXPECT_NEAR(eggs[i].t, 0.25 * static_cast<double>(i), 0.05 * static_cast<double>(i) + 1e-6) << i;
    }
    hentCHit(f, 200000);
    ASSERT_GT(f.stepUntilState(BossHenterpriseC::STATE_NEXT_EDGE, 2000), 0);
    EXPECT_EQ(f.server->faceSignX, -1);
    // The side's short sweep (some 4 s): bolt fans, so the mode stayed 1.
    const auto fans = sweepVolleys(static_cast<BulletBolt4*>(nullptr), 800, 5.0);
    ASSERT_GE(fans.size(), 2u);
    for (size_t i = 0; i < fans.size(); ++i) {
        EXPECT_EQ(fans[i].n, 8);
        EXPECT_NEAR(fans[i].t, 1.5 * static_cast<double>(i), 0.05 * static_cast<double>(i) + 1e-6) << i;
    }
}

// A hit of 800,000 skips to the last stage at the top (drops once); there,
// every 3 s, sixteen offsets in [-0.4 pi, 0.4 pi) alike on both peers, eight
// warning lines on the client for 2 s, then eight pink tapers along them;
// a client joining in the volley fires the next fan at the server's angles;
// the death leaves the final wreck in place and the wave ends once it is
// gone, 13.6 s later.
TEST(BossHenterpriseFinalFight, LastStageFansAndFinalWreck) {
    HentCFight f(&hentCConstruct, 2.0f);
    ASSERT_TRUE(f.start());
    int32_t mark = f.wave.server->nextObjectUID - 1;
    hentCHit(f, 800000);
    f.wave.step(1);
    EXPECT_EQ(f.client->damageStage, 4);
    EXPECT_EQ(hentCMade<CollectibleAtom>(f.wave.client, mark), 1);
    EXPECT_EQ(hentCMade<CollectibleGift>(f.wave.client, mark), 3);
    EXPECT_EQ(hentCMade<Satellite>(f.wave.client, mark), 1);
    ASSERT_GT(f.stepUntilState(BossHenterpriseC::STATE_NEXT_EDGE, 2000), 0);
    EXPECT_EQ(f.server->faceSignY, 1);
    ASSERT_GT(f.stepUntilState(BossHenterpriseC::STATE_WARN, 400), 0);
    double lastWarn = f.wave.time;
    for (int fan = 0; fan < 2; ++fan) {
        SCOPED_TRACE(fan);
        f.wave.step(1);
        for (int i = 0; i < BossHenterprise::AIM_OFFSETS; ++i) {
            EXPECT_EQ(f.client->aimOffsets[i], f.server->aimOffsets[i]) << i;
            EXPECT_GE(f.server->aimOffsets[i], -0.4f * PI) << i;
            EXPECT_LT(f.server->aimOffsets[i], 0.4f * PI) << i;
        }
        // The last fan's lines are gone: they lasted 2 s of the 3.
        auto strips = HentCFight::inLayer<StripBeam>(f.wave.client, LAYER_EFFECTS_BACK);
        ASSERT_EQ(strips.size(), 8u);
        std::vector<float> lines;
        for (size_t i = 0; i < strips.size(); ++i) {
            // Lit for 2 s (less the frames since).
            EXPECT_NEAR(strips[i]->lifetime, 2.0, 0.1 + 1e-6);
            lines.push_back(strips[i]->rotation.z);
        }
        std::sort(lines.begin(), lines.end());
        EXPECT_TRUE(HentCFight::inLayer<StripBeam>(f.wave.server, LAYER_EFFECTS_BACK).empty());
        ASSERT_GT(f.stepUntilState(BossHenterpriseC::STATE_VOLLEY, 60), 0);
        f.wave.step(1);
        const std::vector<float> beams = hentCTaperAngles(f.wave.server);
        ASSERT_EQ(beams.size(), 8u);
        for (size_t i = 0; i < beams.size(); ++i) EXPECT_FLOAT_EQ(beams[i], lines[i]) << i;
        EXPECT_EQ(hentCTaperAngles(f.wave.client), beams);
        ASSERT_GT(f.stepUntilState(BossHenterpriseC::STATE_WARN, 60), 0);
        EXPECT_NEAR(f.wave.time - lastWarn, 3.0, 0.05 + 1e-6);
        lastWarn = f.wave.time;
    }
    // A client joining during the volley.
    ASSERT_GT(f.stepUntilState(BossHenterpriseC::STATE_VOLLEY, 60), 0);
    f.wave.step(2);
    f.wave.frameLength = GameRig::FRAME;
    GameClient* late = f.wave.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<BossHenterpriseC>(late, f.server->objectUID);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(f.server->state, BossHenterpriseC::STATE_VOLLEY);
    EXPECT_EQ(copy->state, BossHenterpriseC::STATE_VOLLEY);
    f.wave.frameLength = HentCFight::FRAME;
    ASSERT_GT(f.stepUntilState(BossHenterpriseC::STATE_VOLLEY, 100), 0);
    f.wave.step(1);
    const std::vector<float> beams = hentCTaperAngles(f.wave.server);
    ASSERT_EQ(beams.size(), 8u);
    EXPECT_EQ(hentCTaperAngles(late), beams);
    for (int i = 0; i < BossHenterprise::AIM_OFFSETS; ++i) EXPECT_EQ(copy->aimOffsets[i], f.server->aimOffsets[i]) << i;

    // The death: no drops, every enemy bullet gone, the final wreck where
    // the ship died, the wave's end 13.6 s later once it is gone.
    const Vector at = f.server->position;
    mark = f.wave.server->nextObjectUID - 1;
    // Two players now: a hit does 1 / 1.3 of its damage.
    hentCHit(f, 1000000);
    f.wave.step(1);
    EXPECT_EQ(hentCMade<CollectibleAtom>(f.wave.server, mark), 0);
    EXPECT_EQ(hentCMade<CollectibleGift>(f.wave.server, mark), 0);
    EXPECT_TRUE(HentCFight::inLayer<OqaBase>(f.wave.client, LAYER_ENEMY_BULLETS).empty());
    f.wave.step(1);
    auto wrecks = HentCFight::inLayer<BossHenterpriseWreck>(f.wave.server, LAYER_ENEMIES);
    ASSERT_EQ(wrecks.size(), 1u);
    EXPECT_TRUE(wrecks[0]->bFinal);
    EXPECT_FLOAT_EQ(wrecks[0]->position.x, at.x);
    EXPECT_FLOAT_EQ(wrecks[0]->position.y, at.y);
    const int32_t wreckUid = wrecks[0]->objectUID;
    const double made = f.wave.time - HentCFight::FRAME;
    double gone = -1.0, ended = -1.0;
    for (int i = 0; i < 400 && ended < 0.0; ++i) {
        f.wave.step(1);
        if (gone < 0.0 && !GameRig::twin<BossHenterpriseWreck>(f.wave.server, wreckUid)) gone = f.wave.time - made;
        if (f.wave.serverController()->state != GC_PLAY) ended = f.wave.time - made;
    }
    EXPECT_NEAR(gone, 13.6, 0.1 + 1e-6);
    EXPECT_GE(ended, gone);
}

// The campaign's last wave builds the final fight at zoom 2 to the
// villain's music.
TEST(BossHenterpriseFinalFight, CampaignLastWaveBuildsTheFight) {
    WaveHarness wave(119);
    ASSERT_TRUE(wave.build());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->bBossWave);
        EXPECT_EQ(w->music, 5);
        EXPECT_FLOAT_EQ(w->zoom, 2.0f);
        EXPECT_EQ(w->introLine2, 1463);
    }
    auto fights = HentCFight::inLayer<BossHenterpriseC>(wave.client, LAYER_ENEMIES);
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_EQ(fights[0]->faceSignY, 1);
    EXPECT_EQ(HentCFight::inLayer<BossHenterpriseC>(wave.server, LAYER_ENEMIES).size(), 1u);
}

// A hostile host: a bare final fight spawned and copied, then sent into
// the next edge, the fan and a state outside its table; nothing crashes.
TEST(BossHenterpriseFinalFight, HostileHostOnAClient) {
    HentCFight f(&hentCConstruct, 2.0f);
    ASSERT_TRUE(f.start());
    BossHenterpriseC* bare = f.spawnBare();
    f.wave.step(3);
    ASSERT_NE(f.wave.twinOnClient(bare), nullptr);
    f.hostSendsStates<BossHenterpriseCOnStateChangeRPC>(
        bare, {BossHenterpriseC::STATE_NEXT_EDGE, BossHenterpriseC::STATE_WARN, BossHenterpriseC::STATE_VOLLEY, 11, 42});
    EXPECT_NE(f.wave.twinOnClient(bare), nullptr);
    EXPECT_EQ(f.wave.client->exitReason, 0);
}
