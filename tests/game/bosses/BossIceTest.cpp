// The ice boss: its classes and records; cubes from the parts' kept
// pixels; in the boss test wave at zoom 1 on a server and a client, the
// cubes' swirl and arrival, the lightning ring and the cycle of frozen
// chicks, ice rocks and the lightning curtain with the peers in step, the
// end with the last cube, a boss without cubes, a late joiner and a
// hostile host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "game/attachments/Satellite.h"
#include "game/bosses/BossCaveA.h"
#include "game/bosses/BossIceRPCs.h"
#include "game/collectibles/Collectible.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleFood.h"
#include "game/enemies/ChickFrozen.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/IceRockMinion.h"
#include "game/enemies/Thunder.h"
#include "game/framework/CollisionCircle.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/DropKind.h"
#include "support/ClassRecordRows.h"
#include "support/FigureBossFight.h"
#include "support/IceFigurePaint.h"

namespace {

using IceFight = FigureBossFight<BossIceA>;


template <class T>
std::vector<T*> iceMade(NetRole* role, int32_t mark) {
    std::vector<T*> found;
    for (int32_t uid = mark + 1; uid < role->nextObjectUID; ++uid)
        if (auto* t = dynamic_cast<T*>(role->lookupObject(uid)); t && !t->bDestroyRequested) found.push_back(t);
    return found;
}

std::vector<BossIceCube*> iceCubes(BossIce* boss) {
    std::vector<BossIceCube*> cubes;
    if (OqaBase* container = boss->cubeContainer.get())
        for (BasicLink* l = container->firstChild; l; l = l->next)
            if (auto* c = dynamic_cast<BossIceCube*>(static_cast<OqaBase*>(l)); c && isLive(l)) cubes.push_back(c);
    return cubes;
}

template <class T>
std::vector<T*> iceChildren(OqaBase* parent) {
    std::vector<T*> found;
    for (BasicLink* l = parent->firstChild; l; l = l->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(l)); t && isLive(l)) found.push_back(t);
    return found;
}

// The members a group holds, out or in its reserve.
template <class T>
int iceMembers(GroupDelay* group) {
    int n = static_cast<int>(iceChildren<T>(group).size());
    if (OqaBase* reserve = group->pReserve.get()) n += static_cast<int>(iceChildren<T>(reserve).size());
    return n;
}

bool iceCircleOn(BossIceCube* cube) {
    auto* circle = dynamic_cast<CollisionCircle*>(static_cast<OqaBase*>(cube->collisionCircles.firstChild));
    return circle && circle->bEnabled;
}

}  // namespace

TEST(BossIce, ClassesAndRecordsUnderTheirHashedNames) {
    expectClassRecords({
        {&BossIce::classRecord, L"_e3d19cc8", &Enemy::classRecord},
        {&BossIceA::classRecord, L"_5e053609", &BossIce::classRecord},
        {&BossIceCube::classRecord, L"_79897ce7", &Enemy::classRecord},
    });
    Oqa engine{Oqa::BareTag{}};
    expectServerCallRecords({
        {&BossIceConstructRPC::classRecord, 0xd68a33b0u, &BossIce::classRecord, 0},
        {&BossIceAConstructRPC::classRecord, 0xea202eb1u, &BossIceA::classRecord, 0},
        {&BossIceAAttackRPC::classRecord, 0x76d0e2a4u, &BossIceA::classRecord, 2},
        {&BossIceAOnStateChangeRPC::classRecord, 0xda2af9f0u, &BossIceA::classRecord, 0},
        {&BossIceCubeConstructRPC::classRecord, 0xd8c5d88fu, &BossIceCube::classRecord, 4},
        {&BossIceCubeOnDeathRPC::classRecord, 0x5810c2adu, &BossIceCube::classRecord, 1},
        {&BossIceCubeOnStateChangeRPC::classRecord, 0x952e62ceu, &BossIceCube::classRecord, 0},
    });
    // The figure: no points, outside the statistics, its carried drops.
    BossIceA boss;
    EXPECT_EQ(boss.points, 0);
    EXPECT_FALSE(boss.bCountedInStatistics);
    EXPECT_FLOAT_EQ(boss.bodyScale, 1.5f);
    EXPECT_EQ(boss.startHitPoints, 0);
    EXPECT_FLOAT_EQ(boss.homePosition.x, 0.0f);
    EXPECT_FLOAT_EQ(boss.homePosition.y, 24.0f);
    std::vector<int32_t> carried(NUM_DROP_KINDS, 0);
    carried[DROP_ATOM] = carried[DROP_FOOD9] = carried[DROP_FOOD8] = carried[DROP_FOOD7] = 1;
    carried[DROP_RANDOM_FOOD] = 5;
    carried[DROP_FOOD0] = 10;
    for (int kind = 0; kind < NUM_DROP_KINDS; ++kind)
        EXPECT_EQ(boss.carriedCount[kind], carried[static_cast<size_t>(kind)]) << kind;
    // The parts: ten units a texel, the second bending limb mirrored.
    EXPECT_EQ(boss.partTable[0], &boss.figure.bentLimb1);
    EXPECT_EQ(boss.partTable[1], &boss.figure.bentLimb2);
    EXPECT_EQ(boss.partTable[2], &boss.figure.limb0);
    EXPECT_EQ(boss.partTable[3], &boss.figure.limb1);
    EXPECT_EQ(boss.partTable[4], &boss.figure.body);
    EXPECT_FLOAT_EQ(boss.figure.body.scale.x, 10.0f);
    EXPECT_FLOAT_EQ(boss.figure.bentLimb2.scale.x, -10.0f);
    EXPECT_FLOAT_EQ(boss.figure.bentLimb2.scale.y, 10.0f);
    // A cube: 1,000 points, at most 100 a hit, the machine gun's bit
    // resisted, the flamethrower's taken 1.25 times, an atom 5 % of the time.
    BossIceCube cube;
    EXPECT_EQ(cube.points, 1000);
    EXPECT_EQ(cube.maxDamagePerHit, 100);
    EXPECT_EQ(cube.resistantMask, 64);
    EXPECT_EQ(cube.vulnerableMask, 2);
    for (int kind = 0; kind < NUM_DROP_KINDS; ++kind) {
        EXPECT_EQ(cube.carriedCount[kind], kind == DROP_ATOM ? 1 : 0) << kind;
        EXPECT_FLOAT_EQ(cube.carriedProbability[kind], kind == DROP_ATOM ? 0.05f : 0.0f) << kind;
    }
    EXPECT_GE(std::fabs(cube.frameRate), PI / 8.0f);
    EXPECT_LT(std::fabs(cube.frameRate), PI / 4.0f);
}

// Cubes from a 4 x 4 picture with kept pixels: every other texel in a
// checkerboard from alpha 65 on, at the texel's fraction of the part
// (4 x 4 units), sized by the alpha.
TEST(BossIce, CubesFromTheKeptPixels) {
    GameRig rig;
    MemoryImageFile picture(4, 4);
    for (int i = 0; i < 16; ++i) picture.pixels[i] = 0xff00ff00u;
    picture.bHasAlpha = true;
    Texture opaque(&picture, Texture::FLAG_KEEP_SOURCE);
    std::unique_ptr<Quad> quad(opaque.makeQuad(ImageRect{0, 0, 4, 4}));
    struct Place {
        float x, y, scale;
    };
    const Place full[] = {{-1.0f, 2.0f, 1.0f},  {1.0f, 2.0f, 1.0f},  {-2.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f},
                          {-1.0f, 0.0f, 1.0f},  {1.0f, 0.0f, 1.0f},  {-2.0f, -1.0f, 1.0f}, {0.0f, -1.0f, 1.0f}};
    auto places = BossIce::cubesOf(quad.get());
    ASSERT_EQ(places.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(places[i].x, full[i].x) << i;
        EXPECT_FLOAT_EQ(places[i].y, full[i].y) << i;
        EXPECT_FLOAT_EQ(places[i].scale, full[i].scale) << i;
    }

    // By alpha, on the checkerboard's texels (1, 0), (3, 0), (0, 1), (2, 1),
    // (1, 2); the others opaque but off the checkerboard.
    struct Texel {
        int x, y;
        uint32_t alpha;
    };
    const Texel texels[] = {{1, 0, 0}, {3, 0, 64}, {0, 1, 65}, {2, 1, 128}, {1, 2, 255}, {3, 2, 0}, {0, 3, 0}, {2, 3, 0}};
    MemoryImageFile graded(4, 4);
    for (int i = 0; i < 16; ++i) graded.pixels[i] = 0xffffffffu;
    for (const Texel& t : texels) graded.pixels[t.y * 4 + t.x] = (t.alpha << 24) | 0x00ffffffu;
    graded.bHasAlpha = true;
    Texture gradedTexture(&graded, Texture::FLAG_KEEP_SOURCE);
    std::unique_ptr<Quad> gradedQuad(gradedTexture.makeQuad(ImageRect{0, 0, 4, 4}));
    const Place expected[] = {{-2.0f, 1.0f, 0.3534031f}, {0.0f, 1.0f, 0.5678010f}, {-1.0f, 0.0f, 1.0f}};
    places = BossIce::cubesOf(gradedQuad.get());
    ASSERT_EQ(places.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(places[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(places[i].y, expected[i].y) << i;
        EXPECT_NEAR(places[i].scale, expected[i].scale, 1e-6f) << i;
    }
    // Sizes by alpha.
    struct Size {
        uint32_t alpha;
        float scale;
    };
    for (const Size& s : {Size{0, 0.35f}, Size{64, 0.35f}, Size{65, 0.3534031f}, Size{255, 1.0f}, Size{300, 1.0f}})
        EXPECT_NEAR(BossIce::cubeScaleFor(s.alpha), s.scale, 1e-6f) << s.alpha;
}

// Pictures that give no cube: the boss removes itself on the server's
// first frame, without a death or a drop (the entry satellite stays), and
// the wave ends.
TEST(BossIce, NoCubesNoBoss) {
    BossTestWave::Use use(&BossIceA::classRecord, &BossTestWave::sendIceConstruct, 1.0f);
    WaveHarness wave(9);
    const int32_t mark = wave.server->nextObjectUID - 1;
    ASSERT_TRUE(wave.build());
    wave.step(2);
    for (NetRole* role : {static_cast<NetRole*>(wave.server), static_cast<NetRole*>(wave.client)}) {
        EXPECT_TRUE(iceMade<BossIce>(role, mark).empty());
        EXPECT_TRUE(iceMade<BossIceCube>(role, mark).empty());
        // The figure's drops would bring food for sure.
        EXPECT_TRUE(iceMade<CollectibleFood>(role, mark).empty());
        EXPECT_EQ(iceMade<Satellite>(role, mark).size(), 1u);
    }
    EXPECT_TRUE(wave.inLockStep(false, false));
    EXPECT_TRUE(wave.playUntilEnd(false, 200));
}

// From construction at frames of 0.05 s: the figure at home (0, 24)
// facing up, its sixteen cubes swirling in (500 (1 - t/8)^2 from their
// places, fading in over 2 s) and hittable once they arrive at 8 s; the
// satellite at the left edge; the lightning ring at 7 s, eight strikes
// from beyond the field to (0, 24); then after each wander (speed 50)
// twenty frozen chicks 0.25 s apart, ten ice rocks 0.5 s apart and six
// curtain strikes 0.25 s apart. The peers agree after every attack.
TEST(BossIce, CubesSwirlInAndTheFightCycles) {
    IceFight f(&BossTestWave::sendIceConstruct, 1.0f);
    paintIceFigure(f.wave);
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.wave.inLockStep(false, false));
    for (BossIceA* b : {f.server, f.client}) {
        SCOPED_TRACE(b == f.server ? "server" : "client");
        EXPECT_FLOAT_EQ(b->navigator->position.x, 0.0f);
        EXPECT_FLOAT_EQ(b->navigator->position.y, 24.0f);
        EXPECT_EQ(b->stateGoto, BossIceA::STATE_RING);
        EXPECT_EQ(b->hitPoints, 0);
        EXPECT_EQ(b->collisionCircles.firstChild, nullptr);
        auto cubes = iceCubes(b);
        ASSERT_EQ(static_cast<int>(cubes.size()), ICE_FIGURE_CUBES);
        int byPart[BossIce::PARTS] = {};
        for (BossIceCube* c : cubes) {
            ++byPart[c->partIndex];
            EXPECT_EQ(c->state, BossIceCube::STATE_FLY_IN);
            EXPECT_EQ(c->hitPoints, 1000);
            EXPECT_FALSE(iceCircleOn(c));
            EXPECT_NEAR(c->scale.x, c->partIndex < 2 ? 0.35f + 0.65f * 136.0f / 191.0f : 1.0f, 1e-3f);
        }
        const int wanted[BossIce::PARTS] = {2, 2, 2, 2, 8};
        for (int i = 0; i < BossIce::PARTS; ++i) EXPECT_EQ(byPart[i], wanted[i]) << i;
    }
    auto satellites = IceFight::inLayer<Satellite>(f.wave.client, LAYER_SATELLITES);
    ASSERT_EQ(satellites.size(), 1u);
    EXPECT_NEAR(satellites[0]->position.x, -400.0f, 30.0f);

    // The swirl: 500 (1 - t/8)^2 out along (cos 6pi (phase + u), sin 4pi u)
    // with u = t/4 + the time offset; fading in over 2 s.
    struct Swirl {
        double t;
        float phase;
        double offset;
        float x, y;
        uint32_t alpha;
    };
    for (const Swirl& s : {Swirl{0.0, 0.0f, 0.0, 500.0f, 0.0f, 0}, Swirl{0.0, 0.0f, 0.125, -353.5534f, 500.0f, 0},
                           Swirl{1.0, 0.25f, 0.0, -382.8125f, 0.0f, 127}, Swirl{2.0, 0.0f, 0.0, -281.25f, 0.0f, 255},
                           Swirl{4.0, 0.0f, 0.0, 125.0f, 0.0f, 255}, Swirl{8.0, 0.0f, 0.0, 0.0f, 0.0f, 255},
                           Swirl{9.0, 0.0f, 0.0, 0.0f, 0.0f, 255}}) {
        const Vector d = BossIceCube::flyInOffset(s.t, s.phase, s.offset);
        EXPECT_NEAR(d.x, s.x, 0.01f) << s.t;
        EXPECT_NEAR(d.y, s.y, 0.01f) << s.t;
        EXPECT_EQ(BossIceCube::flyInAlpha(s.t), s.alpha) << s.t;
    }
    // In play, 3 s in, on the server: each cube off its anchor by its own
    // swirl (at the time of its last move, a frame before its clock).
    f.wave.step(60);
    for (BossIceCube* c : iceCubes(f.server)) {
        const Vector d = BossIceCube::flyInOffset(c->timeInState - IceFight::FRAME, c->orbitPhase, c->orbitTimeOffset);
        EXPECT_NEAR(c->position.x - c->anchorPosition.x, d.x, 0.05f);
        EXPECT_NEAR(c->position.y - c->anchorPosition.y, d.y, 0.05f);
        EXPECT_EQ(c->color >> 24, 255u);
    }

    // What each attack made, on the client, the frame it made it.
    auto groupOf = [&](int32_t since) {
        auto groups = iceMade<GroupDelay>(f.wave.client, since);
        return groups.size() == 1 ? groups[0] : nullptr;
    };
    auto expectGroup = [&](GroupDelay* group, double separation) {
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getParentObject(), f.client);
        EXPECT_EQ(group->batchCount, 1);
        EXPECT_FALSE(group->bForceSpawnIfEmpty);
        EXPECT_NEAR(group->separationDelayMin, separation, 1e-3);
        EXPECT_NEAR(group->separationDelayMax, separation, 1e-3);
    };
    auto checkAttack = [&](int32_t state, int32_t since) {
        SCOPED_TRACE(state);
        switch (state) {
            case BossIceA::STATE_RING: {
                // Eight strikes under the boss to (0, 24), from the field
                // grown by 50 on its sides (x = +-450) or above it (y = 290),
                // on rays from (0, 60).
                auto ring = iceMade<Thunder>(f.wave.client, since);
                ASSERT_EQ(ring.size(), 8u);
                for (size_t i = 0; i < 8; ++i) {
                    Thunder* strike = ring[i];
                    EXPECT_EQ(strike->getParentObject(), f.client);
                    Vector from, fromPull, to, toPull;
                    strike->path.getKnot(0, &from, &fromPull);
                    strike->path.getKnot(1, &to, &toPull);
                    EXPECT_NEAR(to.x, 0.0f, 0.05f);
                    EXPECT_NEAR(to.y, 24.0f, 0.05f);
                    const float theta = static_cast<float>(i) * (5.0f * PI / 4.0f) / 7.0f - PI / 8.0f;
                    EXPECT_NEAR(std::atan2(from.y - 60.0f, from.x), theta < PI ? theta : theta - TWO_PI, 2e-3f) << i;
                    EXPECT_TRUE(std::fabs(std::fabs(from.x) - 450.0f) < 0.1f || std::fabs(from.y - 290.0f) < 0.1f) << i;
                    EXPECT_NEAR(toPull.x, 100.0f * std::cos(theta + PI), 0.05f) << i;
                    EXPECT_NEAR(toPull.y, 100.0f * std::sin(theta + PI), 0.05f) << i;
                    EXPECT_NEAR(std::hypot(fromPull.x, fromPull.y), 200.0f, 0.1f) << i;
                }
                break;
            }
            case BossIceA::STATE_CHICKS: {
                expectGroup(groupOf(since), 0.25);
                auto chicks = iceMade<ChickFrozen>(f.wave.client, since);
                ASSERT_EQ(chicks.size(), 20u);
                for (ChickFrozen* chick : chicks) {
                    auto* path = dynamic_cast<NavGotoBezier*>(static_cast<OqaBase*>(chick->navigator->firstChild));
                    ASSERT_NE(path, nullptr);
                    EXPECT_NE(dynamic_cast<NavKill*>(static_cast<OqaBase*>(path->next)), nullptr);
                    EXPECT_TRUE(path->bTimeBased);
                    EXPECT_GE(path->speed, 0.1f - 1e-4f);
                    EXPECT_LT(path->speed, 0.25f + 1e-4f);
                    EXPECT_EQ(path->curveEasing, 2);
                    Vector a, pa, b, pb;
                    path->path.getKnot(0, &a, &pa);
                    path->path.getKnot(1, &b, &pb);
                    EXPECT_NEAR(a.x, -440.0f, 0.1f);
                    EXPECT_GE(a.y, -120.0f - 0.1f);
                    EXPECT_LT(a.y, 120.0f + 0.1f);
                    EXPECT_NEAR(b.x, 440.0f, 0.1f);
                    EXPECT_GE(b.y, -216.0f - 0.1f);
                    EXPECT_LT(b.y, 216.0f + 0.1f);
                    EXPECT_NEAR(pa.x, 400.0f, 0.1f);
                    EXPECT_NEAR(pb.x, 400.0f, 0.1f);
                }
                break;
            }
            case BossIceA::STATE_ROCKS: {
                GroupDelay* rocks = groupOf(since);
                expectGroup(rocks, 0.5);
                // Ten large rocks.
                auto made = iceMade<IceRockMinion>(f.wave.client, since);
                ASSERT_EQ(made.size(), 10u);
                EXPECT_EQ(iceMembers<IceRockMinion>(rocks), 10);
                for (IceRockMinion* rock : made) EXPECT_EQ(rock->chunkSize, 2);
                break;
            }
            case BossIceA::STATE_CURTAIN: {
                GroupDelay* curtain = groupOf(since);
                expectGroup(curtain, 0.25);
                EXPECT_EQ(iceMembers<Thunder>(curtain), 6);
                // From y 276 down to y -240, each within a fifth of the
                // width about its column.
                int column = 0;
                for (Thunder* strike : iceMade<Thunder>(f.wave.client, since)) {
                    Vector a, pa, b, pb;
                    strike->path.getKnot(0, &a, &pa);
                    strike->path.getKnot(1, &b, &pb);
                    const float x = -320.0f + 128.0f * static_cast<float>(column++);
                    EXPECT_NEAR(a.y, 276.0f, 0.1f);
                    EXPECT_NEAR(b.y, -240.0f, 0.1f);
                    EXPECT_GE(a.x, x - 80.0f - 0.1f);
                    EXPECT_LT(a.x, x + 80.0f + 0.1f);
                    EXPECT_GE(b.x, x - 80.0f - 0.1f);
                    EXPECT_LT(b.x, x + 80.0f + 0.1f);
                    EXPECT_NEAR(pa.y, -200.0f, 0.1f);
                    EXPECT_NEAR(pb.y, -200.0f, 0.1f);
                }
                EXPECT_EQ(column, 6);
                break;
            }
            case BossIceA::STATE_WANDER: {
                auto* wander =
                    dynamic_cast<NavGotoBezierCustom*>(static_cast<OqaBase*>(f.client->navigator->lastChild));
                ASSERT_NE(wander, nullptr);
                EXPECT_FLOAT_EQ(wander->speed, 50.0f);
                EXPECT_FALSE(wander->bTimeBased);
                EXPECT_EQ(wander->curveEasing, 6);
                EXPECT_FLOAT_EQ(wander->targetBoxA[0], -0.5f);
                EXPECT_FLOAT_EQ(wander->targetBoxA[1], 0.2f);
                EXPECT_FLOAT_EQ(wander->targetBoxB[0], 0.0f);
                EXPECT_FLOAT_EQ(wander->targetBoxB[1], 0.0f);
                EXPECT_NEAR(wander->tangentLength, 200.0f, 0.1f);
                break;
            }
            default: break;
        }
    };

    struct Entry {
        double t;
        int32_t state;
    };
    std::vector<Entry> entries;
    double arrived = -1.0;
    double t = f.server->timeInState;
    int32_t before = f.server->state;
    double inState = f.server->timeInState;
    int32_t mark = f.wave.server->nextObjectUID - 1;
    for (int frame = 0; frame < 2000 && entries.size() < 7; ++frame) {
        f.wave.step(1);
        t += IceFight::FRAME;
        if (arrived < 0.0 && iceCubes(f.client)[0]->state == BossIceCube::STATE_ATTACHED) {
            arrived = t;
            for (BossIceA* b : {f.server, f.client})
                for (BossIceCube* c : iceCubes(b)) {
                    EXPECT_EQ(c->state, BossIceCube::STATE_ATTACHED);
                    EXPECT_TRUE(iceCircleOn(c));
                    EXPECT_FLOAT_EQ(c->position.x, c->anchorPosition.x);
                }
        }
        const int32_t s = f.server->state;
        if (s != 0 && (s != before || f.server->timeInState < inState)) {
            entries.push_back({t, s});
            // The client makes the attack a frame later.
            f.wave.step(1);
            t += IceFight::FRAME;
            EXPECT_TRUE(f.wave.inLockStep(false, false)) << s;
            checkAttack(s, mark);
            mark = f.wave.server->nextObjectUID - 1;
        }
        before = f.server->state;
        inState = f.server->timeInState;
    }
    EXPECT_NEAR(arrived, 8.0, 2 * IceFight::FRAME + 1e-6);
    const int32_t states[] = {2, 1, 5, 1, 4, 1, 3};
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_NEAR(entries[0].t, 7.0, IceFight::FRAME + 1e-6);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(entries[i].state, states[i]) << i;
        if (i == 0) continue;
        const double gap = entries[i].t - entries[i - 1].t;
        if (states[i] == 1) {
            EXPECT_NEAR(gap, i == 1 ? 3.0 : 5.0, 2 * IceFight::FRAME + 1e-6) << i;
        } else {
            // After a wander: its path at 50 a second, at least a frame.
            EXPECT_GT(gap, IceFight::FRAME) << i;
        }
    }
}

// Breaking every cube: each is worth 1,000 points; the last one takes the
// figure with it, and with the figure the ring's strikes and the frozen
// chicks still held back; no death, no drop of the figure's; the wave
// ends.
TEST(BossIce, TheLastCubeEndsTheFight) {
    IceFight f(&BossTestWave::sendIceConstruct, 1.0f);
    paintIceFigure(f.wave);
    ASSERT_TRUE(f.start());
    ASSERT_GT(f.stepUntilState(BossIceA::STATE_RING, 400), 0);
    f.wave.step(40);
    ASSERT_EQ(iceCubes(f.server)[0]->state, BossIceCube::STATE_ATTACHED);
    const int32_t uid = f.server->objectUID;
    const int32_t containerUid = f.server->cubeContainer->objectUID;
    f.wave.onServer([&] { f.server->attack(BossIceA::ATTACK_CHICKS, f.server->position); });
    f.wave.step(2);
    std::vector<int32_t> held;
    for (ChickFrozen* c : iceMade<ChickFrozen>(f.wave.client, uid)) held.push_back(c->objectUID);
    for (Thunder* t : iceChildren<Thunder>(f.client)) held.push_back(t->objectUID);
    ASSERT_GT(held.size(), 10u);
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    int broken = 0;
    for (int round = 0; round < 20 && f.wave.server->lookupObject(uid); ++round) {
        auto cubes = iceCubes(f.server);
        if (cubes.empty()) break;
        BossIceCube* cube = cubes.back();
        const int32_t cubeUid = cube->objectUID;
        // At most 100 a hit: ten hits.
        f.wave.onServer([&] {
            for (int i = 0; i < 10; ++i) cube->takeDamage(nullptr, nullptr, 1000, 0, false, nullptr, cube->position);
        });
        f.wave.step(2);
        ++broken;
        EXPECT_EQ(f.wave.server->lookupObject(cubeUid), nullptr);
        EXPECT_EQ(f.wave.client->lookupObject(cubeUid), nullptr);
        if (broken < ICE_FIGURE_CUBES) {
            EXPECT_EQ(static_cast<int>(iceCubes(f.client).size()), ICE_FIGURE_CUBES - broken);
            EXPECT_TRUE(f.wave.inLockStep(false, false)) << broken;
        }
    }
    EXPECT_EQ(broken, ICE_FIGURE_CUBES);
    for (NetRole* role : {static_cast<NetRole*>(f.wave.server), static_cast<NetRole*>(f.wave.client)}) {
        EXPECT_EQ(role->lookupObject(uid), nullptr);
        EXPECT_EQ(role->lookupObject(containerUid), nullptr);
        for (int32_t h : held) EXPECT_EQ(role->lookupObject(h), nullptr) << h;
        // Only the cubes' atoms, if any.
        for (Collectible* c : iceMade<Collectible>(role, mark))
            EXPECT_NE(dynamic_cast<CollectibleAtom*>(c), nullptr) << wideToUtf8(c->getRuntimeClass()->name);
    }
    EXPECT_TRUE(f.wave.inLockStep(false, false));
    EXPECT_TRUE(f.wave.playUntilEnd(false, 200));
}

// A client joining during the swirl gets every cube with its part, place
// and swirl; the ring it sees takes the server's UIDs.
TEST(BossIce, LateJoinerStaysInStep) {
    IceFight f(&BossTestWave::sendIceConstruct, 1.0f);
    paintIceFigure(f.wave);
    ASSERT_TRUE(f.start());
    f.wave.step(40);
    GameClient* late = f.wave.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<BossIceA>(late, f.server->objectUID);
    ASSERT_NE(copy, nullptr);
    auto mine = iceCubes(f.server);
    auto theirs = iceCubes(copy);
    ASSERT_EQ(theirs.size(), mine.size());
    for (size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(theirs[i]->objectUID, mine[i]->objectUID);
        EXPECT_EQ(theirs[i]->partIndex, mine[i]->partIndex);
        EXPECT_NEAR(theirs[i]->localPosition[0], mine[i]->localPosition[0], 0.01f);
        EXPECT_NEAR(theirs[i]->localPosition[1], mine[i]->localPosition[1], 0.01f);
        EXPECT_NEAR(theirs[i]->orbitPhase, mine[i]->orbitPhase, 1e-3f);
        EXPECT_NEAR(theirs[i]->orbitTimeOffset, mine[i]->orbitTimeOffset, 1e-3);
        EXPECT_EQ(theirs[i]->state, BossIceCube::STATE_FLY_IN);
    }
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    ASSERT_GT(f.stepUntilState(BossIceA::STATE_RING, 400), 0);
    f.wave.step(1);
    EXPECT_EQ(iceMade<Thunder>(late, mark).size(), 8u);
    for (int32_t uid = mark + 1; uid < f.wave.server->nextObjectUID; ++uid)
        if (OqaBase* made = f.wave.server->lookupObject(uid)) {
            ASSERT_NE(late->lookupObject(uid), nullptr) << uid;
            EXPECT_EQ(late->lookupObject(uid)->getRuntimeClass(), made->getRuntimeClass()) << uid;
        }
    f.wave.step(40);
    for (BossIceCube* c : iceCubes(copy)) EXPECT_EQ(c->state, BossIceCube::STATE_ATTACHED);
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}

// A host's cube with part index -1 or 5, in its construct call or in a
// copy of its state, is malformed: the client leaves.
TEST(BossIce, HostilePartIndexIsMalformed) {
    struct Case {
        const char* name;
        int32_t part;
        bool bCopy;
    };
    for (const Case& c : {Case{"construct -1", -1, false}, Case{"construct 5", 5, false}, Case{"copy -1", -1, true},
                          Case{"copy 5", 5, true}}) {
        SCOPED_TRACE(c.name);
        IceFight f(&BossTestWave::sendIceConstruct, 1.0f);
        paintIceFigure(f.wave);
        ASSERT_TRUE(f.start());
        BossIceCube* cube = iceCubes(f.server)[0];
        Packet hostile(PACKET_NETWORK);
        f.wave.onServer([&] {
            if (c.bCopy) {
                const int32_t kept = cube->partIndex;
                cube->partIndex = c.part;
                f.wave.server->sendCopyObject(cube, &hostile);
                cube->partIndex = kept;
            } else {
                BossIceCubeConstructRPC call(cube, c.part, 1.0f, 2.0f, 0.5f);
                f.wave.server->queueRPC(&call, &hostile);
            }
        });
        EXPECT_FALSE(RolePair::deliver(hostile, f.wave.client));
        EXPECT_EQ(f.wave.client->exitReason, NetRole::EXIT_MALFORMED);
    }
}

// A hostile host's bare figures, cubes and cave fights, spawned into the
// enemy layer, stepped, attacked and hit, and copied to a late joiner:
// nothing crashes.
TEST(BossIce, BareObjectsFromAHost) {
    IceFight f(&BossTestWave::sendIceConstruct, 1.0f);
    paintIceFigure(f.wave);
    ASSERT_TRUE(f.start());
    for (RuntimeClass* record : {&BossIce::classRecord, &BossIceA::classRecord, &BossIceCube::classRecord,
                                 &BossCaveA::classRecord}) {
        SCOPED_TRACE(wideToUtf8(record->name));
        int32_t uid = 0;
        bool bFigure = false;
        f.wave.onServer([&] {
            auto* bare = static_cast<OqaBase*>(record->createObject());
            f.wave.server->registerObject(bare, 0);
            GameRig::controllerOf(f.wave.server)->getLayer(LAYER_ENEMIES)->addChild(bare);
            uid = bare->objectUID;
            bFigure = dynamic_cast<BossIce*>(bare) != nullptr;
        });
        f.wave.step(1);
        // A figure without cubes goes at once; the others stay.
        if (!bFigure) {
            ASSERT_NE(f.wave.client->lookupObject(uid), nullptr);
        }
        f.wave.onServer([&] {
            if (auto* fight = dynamic_cast<BossIceA*>(f.wave.server->lookupObject(uid)))
                for (int32_t kind = -1; kind < 5; ++kind) fight->attack(kind, Vector());
            if (auto* cube = dynamic_cast<BossIceCube*>(f.wave.server->lookupObject(uid))) {
                EnemySetHitPointsRPC::send(cube, 1000, -1);
                cube->gotoState(BossIceCube::STATE_ATTACHED, 0.0);
                cube->takeDamage(nullptr, nullptr, 5000, 0, false, nullptr, Vector());
            }
        });
        f.wave.step(3);
    }
    // And all of them copied to a client joining now.
    GameClient* late = f.wave.joinLateClient();
    ASSERT_NE(late, nullptr);
    f.wave.step(3);
    EXPECT_EQ(late->exitReason, NetRole::EXIT_NONE);
    EXPECT_EQ(f.wave.client->exitReason, NetRole::EXIT_NONE);
}
