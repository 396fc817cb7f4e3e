// The first Henterprise fight in the boss test wave at zoom 2 on a server and
// a client: its timeline on the game clock, its death (drops, the cleared
// bullets, the retreating wreck and the wave's end), the final wreck, a
// client that joins mid-sweep, a hostile host, and the campaign's wave 10.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "game/bosses/BossHenterpriseA.h"
#include "game/bosses/BossHenterpriseARPCs.h"
#include "game/bosses/BossHenterpriseWreck.h"
#include "game/bosses/BossHenterpriseWreckRPCs.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/controller/GameController.h"
#include "game/effects/FadingFlash.h"
#include "game/effects/StripBeam.h"
#include "game/enemies/ChickMinion.h"
#include "game/enemies/FeatherMinion.h"
#include "game/hud/ContextHud.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/NavGotoBezierWobble.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/projectiles/BulletElectricityArcBeam1.h"
#include "game/projectiles/BulletTaperPink.h"
#include "game/projectiles/Egg5.h"
#include "game/session/GameClient.h"
#include "game/hud/TextDisplay.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "platform/WideText.h"
#include "support/BossTestWave.h"
#include "support/WaveHarness.h"

namespace {

std::string classNameOf(const RuntimeClass& cls) { return wideToUtf8(cls.name); }

// Where each peer's fight stood right after its construct call.
std::vector<Vector> builtAt;
void sendFightConstruct(OqaBase* boss) {
    auto* fight = static_cast<BossHenterpriseA*>(boss);
    fight->construct();
    Navigator* nav = fight->navigator.get();
    NavCommand* start = nav ? nav->previousCommand.get() : nullptr;
    if (start) builtAt.push_back(start->targetPosition);
}
void sendFinalWreckConstruct(OqaBase* boss) { static_cast<BossHenterpriseWreck*>(boss)->construct(true, 0.0f); }

// Live children of a role's layer of the class.
template <class T>
std::vector<T*> inLayer(NetRole* role, PlayLayer which) {
    std::vector<T*> found;
    GameController* gc = GameRig::controllerOf(role);
    for (BasicLink* l = gc ? gc->getLayer(static_cast<PlayLayer>(which))->firstChild : nullptr; l; l = l->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(l)); t && !t->bDestroyRequested) found.push_back(t);
    return found;
}

// The boss test wave with one boss class, built on both peers, stepped in
// frames that divide every delay of the fight.
template <class Boss>
struct BossWave {
    BossTestWave::Use use;
    WaveHarness wave{9};
    Boss* server = nullptr;
    Boss* client = nullptr;
    // Game time at the boss's construction.
    double t0 = 0.0;

    BossWave(BossTestWave::SendConstruct construct, double frame) : use(&Boss::classRecord, construct) {
        wave.frameLength = frame;
    }
    bool start() {
        if (!wave.build()) return false;
        server = dynamic_cast<Boss*>(BossTestWave::lastServerBoss);
        client = dynamic_cast<Boss*>(BossTestWave::lastClientBoss);
        if (!server || !client) return false;
        t0 = wave.time - server->timeInState;
        return true;
    }
    double since() const { return wave.time - t0; }
    // Game objects the server registered since the mark, by class name.
    static std::map<std::string, int> madeAbove(NetRole* role, int32_t mark) {
        std::map<std::string, int> counts;
        for (int32_t uid = mark + 1; uid < role->nextObjectUID; ++uid)
            if (auto* g = dynamic_cast<GameObject*>(role->lookupObject(uid)))
                ++counts[wideToUtf8(g->getRuntimeClass()->name)];
        return counts;
    }
};

using Fight = BossWave<BossHenterpriseA>;

// One frame of the tests' clock: the server's own clock reaches a
// deadline on the frame at or just after it.
constexpr double TICK = 0.05;
constexpr double TO_THE_FRAME = TICK + 1e-6;

struct Made {
    double t;
    std::string cls;
    int n;
    bool operator==(const Made& o) const { return std::fabs(t - o.t) < TO_THE_FRAME && cls == o.cls && n == o.n; }
};
std::ostream& operator<<(std::ostream& os, const Made& m) { return os << "{" << m.t << ", " << m.cls << ", " << m.n << "}"; }

}  // namespace

// The timeline on the server's game clock, from construction through the
// opening, the first cycle and the next sweep's first egg pair, with the
// peers' UID maps equal after every attack.
TEST(BossHenterpriseFight, TimelineOnTheGameClock) {
    builtAt.clear();
    Fight f(&sendFightConstruct, TICK);
    Sound* charge = f.wave.addSound(L"chargeWarning2");
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.wave.bTreesAgreed) << f.wave.firstDisagreement;
    ASSERT_EQ(builtAt.size(), 2u);
    for (const Vector& at : builtAt) {
        EXPECT_FLOAT_EQ(at.x, 0.0f);
        EXPECT_FLOAT_EQ(at.y, 1030.0f);
    }
    for (BossHenterpriseA* b : {f.server, f.client}) {
        EXPECT_EQ(b->hitPoints, 60000);
        EXPECT_EQ(b->faceSignY, 1);
    }
    const std::string arc = classNameOf(BulletElectricityArcBeam1::classRecord),
                      taper = classNameOf(BulletTaperPink::classRecord), feather = classNameOf(FeatherMinion::classRecord),
                      egg = classNameOf(Egg5::classRecord), chick = classNameOf(ChickMinion::classRecord);
    std::vector<Made> made;
    double chargeHeard = -1.0, sweepEnd = -1.0;
    bool bSwept = false;
    int flights = 0;
    int lockChecks = 0;
    bool bPendingCheck = false;
    std::vector<float> taperX;
    size_t strips = 0;
    double stripsLit = -1.0;
    // Until the second sweep's first egg pair.
    int eggBatchesAfterEnd = 0;
    for (int frame = 0; frame < 1100 && eggBatchesAfterEnd == 0; ++frame) {
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        const size_t stripsBefore = inLayer<StripBeam>(f.wave.client, LAYER_EFFECTS_BACK).size();
        f.wave.step(1);
        const double t = f.since();
        const auto counts = Fight::madeAbove(f.wave.server, mark);
        if (bPendingCheck && counts.empty()) {
            EXPECT_TRUE(f.wave.inLockStep(false, false)) << t;
            ++lockChecks;
            bPendingCheck = false;
        }
        for (const std::string& cls : {arc, taper, feather, egg, chick})
            if (auto it = counts.find(cls); it != counts.end()) {
                made.push_back({t, cls, it->second});
                bPendingCheck = true;
                if (cls == egg && sweepEnd > 0.0) ++eggBatchesAfterEnd;
            }
        if (chargeHeard < 0.0 && f.wave.soundStarts(charge) > 0) chargeHeard = t;
        if (const size_t now = inLayer<StripBeam>(f.wave.client, LAYER_EFFECTS_BACK).size(); now > stripsBefore) {
            if (strips == 0) stripsLit = t;
            strips += now - stripsBefore;
        }
        // Each chick flies a wobbling path to beyond the bottom edge, then goes.
        if (counts.count(chick))
            for (BasicLink* l = f.server->firstChild; l; l = l->next) {
                auto* c = dynamic_cast<ChickMinion*>(static_cast<OqaBase*>(l));
                Navigator* nav = c && c->objectUID > mark ? c->navigator.get() : nullptr;
                auto* path = nav ? dynamic_cast<NavGotoBezierWobble*>(static_cast<OqaBase*>(nav->firstChild)) : nullptr;
                if (!path) continue;
                Vector end;
                path->path.getKnot(1, &end, nullptr);
                EXPECT_FLOAT_EQ(end.y, -552.0f);
                EXPECT_NE(dynamic_cast<NavKill*>(static_cast<OqaBase*>(nav->lastChild)), nullptr);
                ++flights;
            }
        if (counts.count(taper))
            for (BulletTaperPink* b : inLayer<BulletTaperPink>(f.wave.server, LAYER_ENEMY_BULLETS))
                if (std::find(taperX.begin(), taperX.end(), b->position.x) == taperX.end()) taperX.push_back(b->position.x);
        // The client's engine revs while a movement is queued (the approach,
        // the pull-back) and idles while the ship holds; the server has none.
        EXPECT_FALSE(f.server->bEngineRevved);
        if ((t > 1.0 && t < 3.5) || (t > 13.5 && t < 16.0)) {
            EXPECT_TRUE(f.client->bEngineRevved) << t;
        }
        if (t > 5.0 && t < 9.5) {
            EXPECT_FALSE(f.client->bEngineRevved) << t;
        }
        // Held at the middle of the top edge from 4 s; pulled back by 17.75 s.
        if (t > 4.0 + TO_THE_FRAME && t < 12.75) {
            for (BossHenterpriseA* b : {f.server, f.client}) {
                EXPECT_NEAR(b->position.y, 480.0f, 0.01f) << t;
            }
        }
        if (t > 17.0 && t < 17.75) {
            for (BossHenterpriseA* b : {f.server, f.client}) {
                EXPECT_NEAR(b->position.y, 736.0f, 0.01f) << t;
            }
        }
        if (std::fabs(t - 6.5) < TICK / 2.0) {
            auto arcs = inLayer<BulletElectricityArcBeam1>(f.wave.server, LAYER_ENEMY_BULLETS);
            ASSERT_EQ(arcs.size(), 1u);
            // The muzzle 190 units before the origin, at the open-space zoom 3.
            EXPECT_FLOAT_EQ(arcs[0]->position.y, -90.0f);
            EXPECT_DOUBLE_EQ(arcs[0]->lifeRate, 0.25);
            EXPECT_DOUBLE_EQ(arcs[0]->fadeFraction, 0.05);
            bool bFlash = false;
            for (FadingFlash* flash : inLayer<FadingFlash>(f.wave.client, LAYER_EFFECTS_FRONT))
                bFlash = bFlash || flash->startScale == 18.0f;
            EXPECT_TRUE(bFlash);
        }
        if (f.server->state == BossHenterpriseA::STATE_SWEEP) bSwept = true;
        if (sweepEnd < 0.0 && bSwept && f.server->state != BossHenterpriseA::STATE_SWEEP) sweepEnd = t;
    }
    ASSERT_GT(sweepEnd, 17.75);
    // The charge warning and the beam warnings are the client's alone,
    // shown once it learns of the server's state (a frame later).
    EXPECT_NEAR(chargeHeard, 4.0 + TICK, TO_THE_FRAME);
    EXPECT_EQ(strips, 8u);
    EXPECT_NEAR(stripsLit, 10.0 + TICK, TO_THE_FRAME);
    // The opening, then the first cycle.
    std::vector<Made> opening(made.begin(), made.begin() + std::min<size_t>(made.size(), 6));
    EXPECT_EQ(opening, (std::vector<Made>{{6.0, arc, 1},
                                          {11.0, taper, 2},
                                          {11.25, taper, 2},
                                          {11.5, taper, 2},
                                          {11.75, taper, 2},
                                          {12.75, feather, 20}}));
    std::sort(taperX.begin(), taperX.end());
    EXPECT_EQ(taperX, (std::vector<float>{-936.0f, -789.0f, -642.0f, -495.0f, 495.0f, 642.0f, 789.0f, 936.0f}));
    // Egg pairs every 0.25 s from 17.75 s while the sweep lasts.
    std::vector<double> eggs, chicks, feathers;
    for (const Made& m : made) {
        if (m.cls == egg) {
            EXPECT_EQ(m.n, 2) << m.t;
            eggs.push_back(m.t);
        }
        if (m.cls == chick) {
            EXPECT_EQ(m.n, 4) << m.t;
            chicks.push_back(m.t);
        }
        if (m.cls == feather && m.t > 13.0) feathers.push_back(m.t);
    }
    ASSERT_GE(eggs.size(), 3u);
    EXPECT_NEAR(eggs[0], 17.75, TO_THE_FRAME);
    size_t firstSweepEggs = 0;
    while (firstSweepEggs < eggs.size() && eggs[firstSweepEggs] <= sweepEnd) ++firstSweepEggs;
    for (size_t i = 1; i < firstSweepEggs; ++i) {
        EXPECT_GE(eggs[i] - eggs[i - 1], 0.25 - 1e-6) << i;
        EXPECT_LE(eggs[i] - eggs[i - 1], 0.25 + TO_THE_FRAME) << i;
    }
    // Eight launches 0.25 s apart from 1 s after the sweep; feathers 3 s
    // after the last; the next sweep's first pair 5 s after them.
    ASSERT_EQ(chicks.size(), 8u);
    for (size_t i = 1; i < chicks.size(); ++i) EXPECT_NEAR(chicks[i] - chicks[i - 1], 0.25, TO_THE_FRAME) << i;
    EXPECT_NEAR(chicks[0] - sweepEnd, 1.0, TO_THE_FRAME);
    ASSERT_EQ(feathers.size(), 1u);
    EXPECT_NEAR(feathers[0] - chicks[7], 3.0, TO_THE_FRAME);
    ASSERT_EQ(eggs.size(), firstSweepEggs + 1);
    EXPECT_NEAR(eggs.back() - feathers[0], 5.0, TO_THE_FRAME);
    EXPECT_GE(lockChecks, 10);
    EXPECT_EQ(flights, 32);
}

// The death after 60,000 damage: a power-up, a gift, no enemy bullet, the
// wreck at the ship's place drifting off to (0, 1030) at 50 units a second,
// unhurt by hits, the retreat messages and the client's explosions; the
// wave ends only once the wreck is gone.
TEST(BossHenterpriseFightEnd, DeathLeavesDropsAndARetreatingWreck) {
    Fight f(&sendFightConstruct, TICK);
    ASSERT_TRUE(f.start());
    // Into the tapered beams.
    while (f.since() < 11.3) f.wave.step(1);
    ASSERT_FALSE(inLayer<BulletTaperPink>(f.wave.client, LAYER_ENEMY_BULLETS).empty());
    const int32_t bossUid = f.server->objectUID;
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    f.wave.onServer([&] { f.server->takeDamage(nullptr, nullptr, 59999, 0, false, nullptr, f.server->position); });
    f.wave.step(1);
    ASSERT_EQ(f.server->hitPoints, 1);
    f.wave.onServer([&] { f.server->takeDamage(nullptr, nullptr, 1, 0, false, nullptr, f.server->position); });
    f.wave.step(1);
    EXPECT_EQ(GameRig::twin<BossHenterpriseA>(f.wave.server, bossUid), nullptr);
    EXPECT_EQ(GameRig::twin<BossHenterpriseA>(f.wave.client, bossUid), nullptr);
    // One power-up, one gift and the wreck, made on both peers; no enemy bullet left.
    for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
        EXPECT_EQ(Fight::madeAbove(role, mark),
                  (std::map<std::string, int>{{classNameOf(CollectibleAtom::classRecord), 1},
                                              {classNameOf(CollectibleGift::classRecord), 1},
                                              {classNameOf(BossHenterpriseWreck::classRecord), 1}}));
        EXPECT_TRUE(inLayer<OqaBase>(role, LAYER_ENEMY_BULLETS).empty());
    }
    f.wave.step(1);
    auto wrecks = inLayer<BossHenterpriseWreck>(f.wave.server, LAYER_ENEMIES);
    ASSERT_EQ(wrecks.size(), 1u);
    BossHenterpriseWreck* wreck = wrecks[0];
    BossHenterpriseWreck* copy = f.wave.twinOnClient(wreck);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(f.wave.inLockStep(false, false));
    EXPECT_FALSE(wreck->bFinal);
    EXPECT_FALSE(wreck->bCountedInStatistics);
    EXPECT_TRUE(wreck->bBlocksWaveEnd);
    // At the ship's place, two frames into its drift.
    EXPECT_NEAR(wreck->position.y, 480.0f + 2.0f * 50.0f * TICK, 0.01f);
    // Hits do nothing.
    f.wave.onServer(
        [&] { EXPECT_EQ(wreck->takeDamage(nullptr, nullptr, 5000, 0, false, nullptr, wreck->position), 0); });
    // The retreat messages on the client's lines 2 and 3.
    GameController* clientGC = f.wave.clientController();
    ASSERT_NE(clientGC->getHud(), nullptr);
    auto shown = [&](int line) { return clientGC->getHud()->getMessageLine(line)->firstChild != nullptr; };
    f.wave.step(12);
    EXPECT_TRUE(shown(2));
    EXPECT_TRUE(shown(3));
    EXPECT_EQ(GameRig::controllerOf(f.wave.server)->getMusicNumber(), 0);
    // The drift, and the explosions 0.1 to 0.5 s apart on the client.
    std::vector<double> booms;
    double lastDue = copy->nextExplosionTime;
    const double driftStart = f.wave.time;
    const float yStart = wreck->position.y;
    for (int i = 0; i < 100; ++i) {
        f.wave.step(1);
        // Each explosion sets the time of the next.
        if (copy->nextExplosionTime != lastDue) booms.push_back(f.wave.time);
        lastDue = copy->nextExplosionTime;
    }
    EXPECT_NEAR(wreck->position.y - yStart, 50.0f * static_cast<float>(f.wave.time - driftStart), 1.0f);
    EXPECT_NEAR(copy->position.y, wreck->position.y, 1.0f);
    // None on the server.
    EXPECT_EQ(wreck->nextExplosionTime, 0.0);
    ASSERT_GE(booms.size(), 8u);
    for (size_t i = 1; i < booms.size(); ++i) {
        EXPECT_GE(booms[i] - booms[i - 1], 0.1 - 1e-6);
        EXPECT_LE(booms[i] - booms[i - 1], 0.5 + TO_THE_FRAME);
    }
    // Lines shown for 3 s are gone.
    EXPECT_FALSE(shown(2));
    EXPECT_FALSE(shown(3));
    // Up to (0, 1030), then removed, and only then the wave ends.
    const int32_t wreckUid = wreck->objectUID;
    float lastY = 0.0f;
    int goneFrame = -1, endFrame = -1;
    for (int i = 0; i < 400 && endFrame < 0; ++i) {
        if (auto* w = GameRig::twin<BossHenterpriseWreck>(f.wave.server, wreckUid)) lastY = w->position.y;
        f.wave.step(1);
        if (goneFrame < 0 && !GameRig::twin<BossHenterpriseWreck>(f.wave.server, wreckUid)) goneFrame = i;
        if (f.wave.serverController()->state != GC_PLAY) endFrame = i;
    }
    EXPECT_NEAR(lastY, 1030.0f, 2.5f);
    ASSERT_GE(goneFrame, 0);
    ASSERT_GE(endFrame, goneFrame);
    EXPECT_EQ(GameRig::twin<BossHenterpriseWreck>(f.wave.client, wreckUid), nullptr);
}

// The final wreck, built directly: explosions 0.1 to 2 s apart, every
// 0.1 s after 10 s of burning, the blast 13.6 s after construction, gone.
TEST(BossHenterpriseWreck, FinalWreckBurnsFasterThenBlowsUp) {
    BossWave<BossHenterpriseWreck> w(&sendFinalWreckConstruct, TICK);
    Sound* metal = w.wave.addSound(L"explosionMetalLarge");
    ASSERT_TRUE(w.start());
    EXPECT_TRUE(w.server->bFinal);
    EXPECT_TRUE(w.client->bFinal);
    const int32_t uid = w.server->objectUID;
    std::vector<double> booms;
    double blast = -1.0, burning = -1.0;
    double lastDue = w.client->nextExplosionTime;
    while (w.since() < 14.0) {
        w.wave.step(1);
        auto* c = GameRig::twin<BossHenterpriseWreck>(w.wave.client, uid);
        if (burning < 0.0 && c && c->state == BossHenterpriseWreck::STATE_BURNING) burning = w.since();
        // Each explosion sets the time of the next.
        if (c && c->nextExplosionTime != lastDue) booms.push_back(w.since());
        if (c) lastDue = c->nextExplosionTime;
        if (blast < 0.0 && w.wave.soundStarts(metal) > 0) blast = w.since();
    }
    // The client learns of the blast a frame after the server.
    EXPECT_NEAR(blast, 13.6 + TICK, TO_THE_FRAME);
    EXPECT_EQ(GameRig::twin<BossHenterpriseWreck>(w.wave.server, uid), nullptr);
    EXPECT_EQ(GameRig::twin<BossHenterpriseWreck>(w.wave.client, uid), nullptr);
    ASSERT_GT(burning, 0.0);
    ASSERT_GE(booms.size(), 10u);
    for (size_t i = 1; i < booms.size(); ++i) {
        const double gap = booms[i] - booms[i - 1];
        EXPECT_GE(gap, 0.1 - 1e-6) << booms[i];
        EXPECT_LE(gap, 2.0 + TO_THE_FRAME) << booms[i];
        // After 10 s of burning: every 0.1 s (to the frame).
        if (booms[i - 1] - burning > 10.0 + TO_THE_FRAME) {
            EXPECT_NEAR(gap, 0.1, TO_THE_FRAME) << booms[i];
        }
    }
    // Some 30 in the last 3 s alone.
    EXPECT_GE(booms.size(), 25u);
}

// The pause rule of both wrecks at the ends of the draw.
TEST(BossHenterpriseWreck, ExplosionPauses) {
    struct Case {
        bool bFinal;
        double burning;
        float r;
        double pause;
    };
    const Case cases[] = {
        {false, 0.0, 0.0f, 0.1}, {false, 30.0, 1.0f, 0.5}, {true, 0.0, 1.0f, 2.0},
        {true, 5.0, 1.0f, 1.05}, {true, 10.0, 1.0f, 0.1}, {true, 20.0, 0.5f, 0.1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BossHenterpriseWreck::explosionPause(c.bFinal, c.burning, c.r), c.pause, 1e-9)
            << c.bFinal << " " << c.burning;
}

// A client joining in state 7 gets the facing, the face signs, the counter,
// the sixteen offsets and the state, and builds the next egg pair under the
// server's UIDs.
TEST(BossHenterpriseFightNet, JoinerInTheSweep) {
    Fight f(&sendFightConstruct, 0.125);
    ASSERT_TRUE(f.start());
    while (f.server->state != BossHenterpriseA::STATE_SWEEP && f.since() < 20.0) f.wave.step(1);
    ASSERT_EQ(f.server->state, BossHenterpriseA::STATE_SWEEP);
    f.wave.step(1);
    // Short frames from here: the join must end inside the sweep.
    f.wave.frameLength = GameRig::FRAME;
    for (int i = 0; i < BossHenterprise::AIM_OFFSETS; ++i) f.server->aimOffsets[i] = -0.0625f * static_cast<float>(i + 1);
    f.server->angleOffset = 0.1234567f;
    GameClient* late = f.wave.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<BossHenterpriseA>(late, f.server->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->state, BossHenterpriseA::STATE_SWEEP);
    EXPECT_EQ(copy->angleOffset, 0.1234567f);
    EXPECT_EQ(copy->faceSignX, 0);
    EXPECT_EQ(copy->faceSignY, 1);
    EXPECT_EQ(copy->attackCounter, f.server->attackCounter);
    EXPECT_GT(copy->attackCounter, 0);
    for (int i = 0; i < BossHenterprise::AIM_OFFSETS; ++i)
        EXPECT_FLOAT_EQ(copy->aimOffsets[i], -0.0625f * static_cast<float>(i + 1)) << i;
    f.server->angleOffset = 0.0f;
    // The next egg pair on the late client under the same UIDs.
    ASSERT_EQ(f.server->state, BossHenterpriseA::STATE_SWEEP);
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    for (int i = 0; i < 20 && !Fight::madeAbove(f.wave.server, mark).count(classNameOf(Egg5::classRecord)); ++i)
        f.wave.step(1);
    f.wave.step(1);
    EXPECT_EQ(Fight::madeAbove(late, mark)[classNameOf(Egg5::classRecord)], 2);
    int compared = 0;
    for (int32_t uid = mark + 1; uid < f.wave.server->nextObjectUID; ++uid) {
        OqaBase* mine = f.wave.server->lookupObject(uid);
        if (!dynamic_cast<Egg5*>(mine) || mine->bDestroyRequested) continue;
        OqaBase* theirs = late->lookupObject(uid);
        ASSERT_NE(theirs, nullptr) << uid;
        EXPECT_EQ(mine->getRuntimeClass(), theirs->getRuntimeClass()) << uid;
        ++compared;
    }
    EXPECT_GE(compared, 2);
}

// A hostile host: bare fights and wrecks spawned and copied, a fight's state
// outside its table, a bare wreck's blast; nothing crashes.
TEST(BossHenterpriseFightNet, HostileHostOnAClient) {
    Fight f(&sendFightConstruct, 0.05);
    ASSERT_TRUE(f.start());
    BossHenterpriseA* bareFight = nullptr;
    BossHenterpriseWreck* bareWreck = nullptr;
    f.wave.onServer([&] {
        bareFight = new BossHenterpriseA();
        bareWreck = new BossHenterpriseWreck();
        for (BossHenterprise* b : {static_cast<BossHenterprise*>(bareFight), static_cast<BossHenterprise*>(bareWreck)}) {
            f.wave.server->registerObject(b, 0);
            GameRig::controllerOf(f.wave.server)->getLayer(LAYER_ENEMIES)->addChild(b);
        }
    });
    f.wave.step(3);
    ASSERT_NE(f.wave.twinOnClient(bareFight), nullptr);
    ASSERT_NE(f.wave.twinOnClient(bareWreck), nullptr);
    // States outside the tables, and the wreck's blast, from a copy.
    bareFight->state = 42;
    bareWreck->state = BossHenterpriseWreck::STATE_BLAST;
    for (OqaBase* b : {static_cast<OqaBase*>(bareFight), static_cast<OqaBase*>(bareWreck), static_cast<OqaBase*>(f.server)}) {
        Packet state(PACKET_NETWORK);
        f.wave.onServer([&] { f.wave.server->sendCopyObject(b, &state); });
        EXPECT_TRUE(RolePair::deliver(state, f.wave.client));
    }
    Packet change(PACKET_NETWORK);
    f.wave.onServer([&] {
        BossHenterpriseAOnStateChangeRPC fightCall(bareFight);
        f.wave.server->queueRPC(&fightCall, &change);
        BossHenterpriseWreckOnStateChangeRPC wreckCall(bareWreck);
        f.wave.server->queueRPC(&wreckCall, &change);
    });
    EXPECT_TRUE(RolePair::deliver(change, f.wave.client));
    f.wave.step(5);
    // Both copies still stand on the client, which is still in the game.
    EXPECT_NE(f.wave.twinOnClient(bareFight), nullptr);
    EXPECT_NE(f.wave.twinOnClient(bareWreck), nullptr);
    EXPECT_EQ(f.wave.client->exitReason, 0);
}

// The campaign's wave 10 builds the fight to the villain's music at zoom 2,
// the ship at the open-space zoom 3.
TEST(BossHenterpriseFightNet, CampaignWaveTenBuildsTheFight) {
    WaveHarness wave(9);
    ASSERT_TRUE(wave.build());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_EQ(wave.countsAfterBuild[classNameOf(BossHenterpriseA::classRecord)], 1);
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->bBossWave);
        EXPECT_EQ(w->music, 5);
        EXPECT_FLOAT_EQ(w->zoom, 2.0f);
        EXPECT_EQ(w->introLine2, 1461);
    }
    auto fights = inLayer<BossHenterpriseA>(wave.client, LAYER_ENEMIES);
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_FLOAT_EQ(fights[0]->scale.x, 3.0f);
    // It entered from 550 units above the top edge.
    NavCommand* start = fights[0]->navigator->previousCommand.get();
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(start->targetPosition.y, 1030.0f);
}
