// The second Henterprise fight at zoom 2 on a server and a client, through
// the campaign's wave 70: the left edge, the bolt fans of the slow sweep,
// the drops of each stage, the crossing to the right edge with the
// background's turn, the flocks and chicks streaming leftwards, the death
// and the wreck leaving through the right edge; and a hit that jumps from
// stage 1 to 3 in the boss test wave.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "game/attachments/Satellite.h"
#include "game/bosses/BossHenterpriseB.h"
#include "game/bosses/BossHenterpriseBRPCs.h"
#include "game/bosses/BossHenterpriseWreck.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/enemies/ChickMinion.h"
#include "game/enemies/FeatherMinion.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/NavGotoBezierWobble.h"
#include "game/navigation/Navigator.h"
#include "game/projectiles/BulletBolt4.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/FigureBossFight.h"

namespace {

using HentBFight = FigureBossFight<BossHenterpriseB>;

// Objects of class T (or derived) registered above the UID on the role.
template <class T>
int hentBMade(NetRole* role, int32_t mark) {
    int n = 0;
    for (int32_t uid = mark + 1; uid < role->nextObjectUID; ++uid)
        if (auto* t = dynamic_cast<T*>(role->lookupObject(uid)); t && !t->bDestroyRequested) ++n;
    return n;
}

// The stage drops on a role above the mark: power-ups, gifts, satellites.
struct HentBDrops {
    int atoms, gifts, satellites;
    bool operator==(const HentBDrops& o) const {
        return atoms == o.atoms && gifts == o.gifts && satellites == o.satellites;
    }
};
std::ostream& operator<<(std::ostream& os, const HentBDrops& d) {
    return os << "{" << d.atoms << ", " << d.gifts << ", " << d.satellites << "}";
}
HentBDrops hentBDrops(NetRole* role, int32_t mark) {
    return {hentBMade<CollectibleAtom>(role, mark), hentBMade<CollectibleGift>(role, mark),
            hentBMade<Satellite>(role, mark)};
}

// The same UIDs of the same classes above the mark on both peers.
void expectHentBSameObjects(NetRole* server, NetRole* client, int32_t mark) {
    for (int32_t uid = mark + 1; uid < server->nextObjectUID; ++uid) {
        OqaBase* mine = server->lookupObject(uid);
        if (!dynamic_cast<GameObject*>(mine)) continue;
        OqaBase* theirs = client->lookupObject(uid);
        ASSERT_NE(theirs, nullptr) << uid;
        EXPECT_EQ(mine->getRuntimeClass(), theirs->getRuntimeClass()) << uid;
    }
}

// How far apart two angles lie, the shorter way round.
float hentBAngleApart(float a, float b) { return std::fabs(std::remainder(a - b, TWO_PI)); }

// The campaign's wave 70 with its fight on both peers, frames of 0.05 s.
struct HentBCampaign {
    WaveHarness wave{69};
    BossHenterpriseB* server = nullptr;
    BossHenterpriseB* client = nullptr;

    bool start() {
        if (!wave.build()) return false;
        wave.frameLength = HentBFight::FRAME;
        WaveHarness::shelterShips(wave.serverController());
        auto s = HentBFight::inLayer<BossHenterpriseB>(wave.server, LAYER_ENEMIES);
        auto c = HentBFight::inLayer<BossHenterpriseB>(wave.client, LAYER_ENEMIES);
        if (s.size() != 1 || c.size() != 1) return false;
        server = s[0];
        client = c[0];
        return true;
    }
    void hit(int32_t damage) {
        wave.onServer([&] { server->takeDamage(nullptr, nullptr, damage, 0, false, nullptr, server->position); });
    }
    // Frames until the server's fight entered the state (-1: not within maxFrames).
    int stepUntilState(int32_t which, int maxFrames) {
        for (int n = 0; n < maxFrames; ++n) {
            const int32_t before = server->state;
            wave.step(1);
            if (server->state == which && before != which) return n + 1;
        }
        return -1;
    }
};

}  // namespace

// From the left edge to the right and to the wreck: built at (-1350, 0),
// held at (-800, 0) facing right; bolt fans of eight every 1.5 s in the
// sweep; stage changes at 135,000, 90,000 and 45,000 each drop a power-up,
// three gifts and a satellite under the same UIDs on both peers; the second
// sends it out to (-1350, 0) once its moves are done, across to (1350, 0)
// facing left while the background turns from pi to 0 over 4 s; there its
// feathers and chicks stream leftwards; its death drops a power-up and a
// gift and leaves a wreck drifting out through the right edge.
TEST(BossHenterpriseSecondFight, LeftEdgeDropsCrossingAndWreck) {
    HentBCampaign f;
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.wave.bTreesAgreed) << f.wave.firstDisagreement;
    for (BossHenterpriseB* b : {f.server, f.client}) {
        EXPECT_EQ(b->hitPoints, 180000);
        EXPECT_EQ(b->maxHitPoints, 180000);
        EXPECT_EQ(b->classprop_numDamageStages, 4);
        EXPECT_EQ(b->faceSignX, -1);
        EXPECT_EQ(b->faceSignY, 0);
        EXPECT_FLOAT_EQ(b->angleOffset, HALF_PI);
        // The open-space zoom, whatever the camera's.
        EXPECT_FLOAT_EQ(b->scale.x, 3.0f);
        NavCommand* start = b->navigator->previousCommand.get();
        ASSERT_NE(start, nullptr);
        EXPECT_FLOAT_EQ(start->targetPosition.x, -1350.0f);
        EXPECT_FLOAT_EQ(start->targetPosition.y, 0.0f);
    }
    GameController* serverGC = f.wave.serverController();
    GameController* clientGC = f.wave.clientController();
    EXPECT_LT(hentBAngleApart(serverGC->getScrollTargetAngle(), PI), 1e-5f);
    // Held at the middle of the left edge.
    for (int i = 0; i < 160; ++i) f.wave.step(1);
    for (BossHenterpriseB* b : {f.server, f.client}) {
        EXPECT_NEAR(b->position.x, -800.0f, 0.01f);
        EXPECT_NEAR(b->position.y, 0.0f, 0.01f);
    }
    // The slow sweep: a fan of eight bolts every 1.5 s from its start.
    std::vector<double> fans;
    double sweepStart = -1.0;
    for (int i = 0; i < 500 && (sweepStart < 0.0 || f.wave.time - sweepStart < 5.0); ++i) {
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        f.wave.step(1);
        if (sweepStart < 0.0 && f.server->state == BossHenterpriseB::STATE_SWEEP) sweepStart = f.wave.time;
        if (const int bolts = hentBMade<BulletBolt4>(f.wave.server, mark); bolts > 0 && sweepStart >= 0.0) {
            EXPECT_EQ(bolts, 8);
            fans.push_back(f.wave.time - sweepStart);
        }
    }
    ASSERT_EQ(fans.size(), 4u);
    for (size_t i = 0; i < fans.size(); ++i) EXPECT_NEAR(fans[i], 1.5 * static_cast<double>(i), 0.05 + 1e-6) << i;
    EXPECT_EQ(f.server->state, BossHenterpriseB::STATE_SWEEP);

    // Stage 1 at 135,000: the drops alike on both peers, still on the left.
    int32_t mark = f.wave.server->nextObjectUID - 1;
    f.hit(45000);
    f.wave.step(1);
    for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
        EXPECT_EQ(hentBDrops(role, mark), (HentBDrops{1, 3, 1}));
    }
    expectHentBSameObjects(f.wave.server, f.wave.client, mark);
    EXPECT_EQ(f.client->hitPoints, 135000);
    EXPECT_EQ(f.client->damageStage, 1);
    f.wave.step(1);
    EXPECT_EQ(f.server->state, BossHenterpriseB::STATE_SWEEP);
    EXPECT_EQ(f.server->faceSignX, -1);

    // Stage 2 at 90,000: the drops, then out beyond the left edge after the
    // sweep, across, and the background's turn.
    mark = f.wave.server->nextObjectUID - 1;
    f.hit(45000);
    f.wave.step(1);
    for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
        EXPECT_EQ(hentBDrops(role, mark), (HentBDrops{1, 3, 1}));
    }
    expectHentBSameObjects(f.wave.server, f.wave.client, mark);
    EXPECT_EQ(f.client->damageStage, 2);
    f.wave.step(1);
    EXPECT_EQ(f.server->state, BossHenterpriseB::STATE_EXIT);
    // The sweep is still queued in front of the exit.
    EXPECT_NE(f.server->navigator->firstChild, f.server->navigator->lastChild);
    Vector lastLeft;
    int frames = 0;
    for (; frames < 2000 && f.server->state != BossHenterpriseB::STATE_CROSS; ++frames) {
        lastLeft = f.server->position;
        f.wave.step(1);
    }
    ASSERT_EQ(f.server->state, BossHenterpriseB::STATE_CROSS);
    EXPECT_NEAR(lastLeft.x, -1350.0f, 0.5f);
    EXPECT_NEAR(lastLeft.y, 0.0f, 0.5f);
    f.wave.step(1);
    for (BossHenterpriseB* b : {f.server, f.client}) {
        EXPECT_EQ(b->faceSignX, 1);
        EXPECT_EQ(b->faceSignY, 0);
        EXPECT_FLOAT_EQ(b->angleOffset, -HALF_PI);
        EXPECT_NEAR(b->position.x, 1350.0f, 0.5f);
    }
    // From pi to 0 over 4 s on both peers.
    for (GameController* gc : {serverGC, clientGC}) {
        EXPECT_LT(hentBAngleApart(gc->getScrollTargetAngle(), 0.0f), 1e-5f);
        EXPECT_LT(hentBAngleApart(gc->getScrollAngle(), PI), 0.05f * PI);
    }
    for (int i = 0; i < 74; ++i) f.wave.step(1);
    for (GameController* gc : {serverGC, clientGC}) EXPECT_GT(hentBAngleApart(gc->getScrollAngle(), 0.0f), 0.001f);
    for (int i = 0; i < 6; ++i) f.wave.step(1);
    for (GameController* gc : {serverGC, clientGC}) EXPECT_LT(hentBAngleApart(gc->getScrollAngle(), 0.0f), 1e-4f);

    // On the right edge the feathers come from beyond it and fly left, and
    // the chicks of all eight launches head for beyond the left edge.
    mark = f.wave.server->nextObjectUID - 1;
    ASSERT_GT(f.stepUntilState(BossHenterpriseB::STATE_PULL_BACK, 400), 0);
    f.wave.step(1);
    std::vector<FeatherMinion*> flock;
    for (BasicLink* l = f.server->firstChild; l; l = l->next)
        if (auto* feather = dynamic_cast<FeatherMinion*>(static_cast<OqaBase*>(l)); feather && feather->objectUID > mark)
            flock.push_back(feather);
    ASSERT_EQ(flock.size(), 20u);
    std::vector<float> startX;
    for (FeatherMinion* feather : flock) {
        EXPECT_NEAR(feather->position.x, 880.0f, 25.0f);
        startX.push_back(feather->position.x);
    }
    f.wave.step(10);
    for (size_t i = 0; i < flock.size(); ++i) EXPECT_LT(flock[i]->position.x, startX[i] - 10.0f) << i;
    mark = f.wave.server->nextObjectUID - 1;
    // The launches pass through state 0; only the eighth stays in state 7.
    ASSERT_GT(f.stepUntilState(BossHenterpriseB::STATE_LAUNCH, 2000), 0);
    f.wave.step(1);
    int chicks = 0;
    for (BasicLink* l = f.server->firstChild; l; l = l->next) {
        auto* chick = dynamic_cast<ChickMinion*>(static_cast<OqaBase*>(l));
        Navigator* nav = chick && chick->objectUID > mark ? chick->navigator.get() : nullptr;
        auto* path = nav ? dynamic_cast<NavGotoBezierWobble*>(static_cast<OqaBase*>(nav->firstChild)) : nullptr;
        if (!path) continue;
        Vector end;
        path->path.getKnot(1, &end, nullptr);
        EXPECT_FLOAT_EQ(end.x, -880.0f);
        ++chicks;
    }
    EXPECT_EQ(chicks, 32);

    // Stage 3 at 45,000: the drops, no move.
    mark = f.wave.server->nextObjectUID - 1;
    f.hit(45000);
    f.wave.step(2);
    EXPECT_EQ(hentBDrops(f.wave.client, mark), (HentBDrops{1, 3, 1}));
    EXPECT_NE(f.server->state, BossHenterpriseB::STATE_EXIT);
    // The death: a power-up, a gift and the wreck drifting out to the right.
    const int32_t bossUid = f.server->objectUID;
    mark = f.wave.server->nextObjectUID - 1;
    f.hit(45000);
    f.wave.step(2);
    EXPECT_EQ(GameRig::twin<BossHenterpriseB>(f.wave.server, bossUid), nullptr);
    EXPECT_EQ(GameRig::twin<BossHenterpriseB>(f.wave.client, bossUid), nullptr);
    EXPECT_EQ(hentBDrops(f.wave.client, mark), (HentBDrops{1, 1, 0}));
    auto wrecks = HentBFight::inLayer<BossHenterpriseWreck>(f.wave.server, LAYER_ENEMIES);
    ASSERT_EQ(wrecks.size(), 1u);
    BossHenterpriseWreck* wreck = wrecks[0];
    EXPECT_FALSE(wreck->bFinal);
    EXPECT_NEAR(wreck->angleOffset, -HALF_PI, 1e-3f);
    const float x0 = wreck->position.x;
    const int32_t wreckUid = wreck->objectUID;
    f.wave.step(20);
    EXPECT_NEAR(wreck->position.x - x0, 50.0f, 3.0f);
    int endFrame = -1;
    float lastX = 0.0f;
    for (int i = 0; i < 800 && endFrame < 0; ++i) {
        if (auto* w = GameRig::twin<BossHenterpriseWreck>(f.wave.server, wreckUid)) lastX = w->position.x;
        f.wave.step(1);
        if (serverGC->state != GC_PLAY) endFrame = i;
    }
    EXPECT_NEAR(lastX, 1350.0f, 2.5f);
    EXPECT_GE(endFrame, 0);
}

// One hit from stage 1 straight to stage 3 drops once and leaves the ship
// on the left edge.
TEST(BossHenterpriseSecondFight, JumpFromStageOneToThreeStaysLeft) {
    HentBFight f([](OqaBase* b) { static_cast<BossHenterpriseB*>(b)->construct(); }, 2.0f);
    ASSERT_TRUE(f.start());
    struct Case {
        int32_t damage, stage;
        HentBDrops drops;
    };
    const Case cases[] = {{45000, 1, {1, 3, 1}}, {90000, 3, {1, 3, 1}}, {1000, 3, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        f.wave.onServer(
            [&] { f.server->takeDamage(nullptr, nullptr, c.damage, 0, false, nullptr, f.server->position); });
        f.wave.step(2);
        EXPECT_EQ(f.client->damageStage, c.stage);
        EXPECT_EQ(hentBDrops(f.wave.server, mark), c.drops);
        EXPECT_EQ(hentBDrops(f.wave.client, mark), c.drops);
    }
    for (int i = 0; i < 100; ++i) {
        f.wave.step(1);
        ASSERT_NE(f.server->state, BossHenterpriseB::STATE_EXIT);
    }
    for (BossHenterpriseB* b : {f.server, f.client}) {
        EXPECT_EQ(b->faceSignX, -1);
        EXPECT_FLOAT_EQ(b->angleOffset, HALF_PI);
    }
}

// A hostile host: a bare second fight spawned and copied, then sent into
// the crossing and a state outside its table; nothing crashes.
TEST(BossHenterpriseSecondFight, HostileHostOnAClient) {
    HentBFight f([](OqaBase* b) { static_cast<BossHenterpriseB*>(b)->construct(); }, 2.0f);
    ASSERT_TRUE(f.start());
    BossHenterpriseB* bare = f.spawnBare();
    f.wave.step(3);
    ASSERT_NE(f.wave.twinOnClient(bare), nullptr);
    f.hostSendsStates<BossHenterpriseBOnStateChangeRPC>(bare, {BossHenterpriseB::STATE_CROSS, 42});
    EXPECT_NE(f.wave.twinOnClient(bare), nullptr);
    EXPECT_EQ(f.wave.client->exitReason, 0);
}
