// The tentacle on a server and a client: its circles along the body, the
// appear mark, the recoils and their limits, the slide back out, removal
// only while fully out, and the death smoke along the body.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CaveRig.h"
#include "game/effects/SmokeEmitter.h"
#include "game/enemies/Tentacle.h"
#include "game/program/GameGlobal.h"
#include "game/level/ActivationHelper.h"
#include "game/level/EditorTentacle.h"
#include "game/paths/MeshSkin.h"

namespace {

int smokeIn(NetRole* role) {
    int n = 0;
    for (BasicLink* l = GameRig::controllerOf(role)->getLayer(LAYER_EFFECTS_MIDDLE)->firstChild; l; l = l->next)
        n += dynamic_cast<SmokeEmitter*>(static_cast<OqaBase*>(l)) != nullptr;
    return n;
}

// Steps until the server's tentacle is in the state (at most n frames).
bool stepUntilState(CaveRig& cave, Tentacle* t, int32_t state, int n = 400) {
    for (int i = 0; i < n && t->state != state; ++i) cave.rig.step(1);
    return t->state == state;
}

// A new tentacle spawned by the server through its editor tentacle, whose
// marks and place are changed first on the server's level (the server decides).
Tentacle* spawnTentacle(CaveRig& cave, float appear, float disappear, const Vector& at) {
    auto* editor = static_cast<EditorTentacle*>(CaveRig::editorObjectOn(cave.rig.server, CaveRig::TENTACLE_UID));
    editor->appearRail.get()->activationLength = appear;
    editor->disappearRail.get()->activationLength = disappear;
    editor->position = at;
    Tentacle* made = nullptr;
    cave.rig.onServer([&] {
        int32_t index = 0;
        made = static_cast<Tentacle*>(editor->spawnInGameObject(&index));
        editor->getSpawnedObjectList()->addChild(made);
    });
    return made;
}

}  // namespace

TEST(Tentacle, CirclesAlongTheBody) {
    float xs[64], radii[64];
    int32_t count = 0;
    Tentacle::bodyCircles(256.0f, 512.0f, 1.0f, xs, radii, &count, 64);
    ASSERT_EQ(count, 8);
    EXPECT_NEAR(xs[0], 110.4f, 0.05f);
    EXPECT_NEAR(radii[0], 10.3f, 0.05f);
    EXPECT_EQ(xs[7], -128.0f);
    EXPECT_NEAR(radii[7], 22.5f, 0.05f);
    // Thickest in the middle.
    EXPECT_GT(radii[3], radii[0]);
    EXPECT_GT(radii[3], radii[7]);
    // A picture without width gives none.
    Tentacle::bodyCircles(0.0f, 512.0f, 1.0f, xs, radii, &count, 64);
    EXPECT_EQ(count, 0);
}

TEST(Tentacle, AppearMarkStartsItOnceTheRailExceedsIt) {
    struct Case {
        float mark;
        float rail;
        int32_t state;
    };
    const Case cases[] = {{1000.0f, 1000.0f, 1}, {1000.0f, 1000.5f, 2}, {0.0f, 0.0f, 1}, {0.0f, 0.5f, 2}};
    CaveRig cave;
    for (const Case& c : cases) {
        cave.setRailDistance(c.rail);
        Tentacle* t = spawnTentacle(cave, c.mark, 0.0f, Vector(-350.0f, 100.0f, 0.0f));
        ASSERT_NE(t, nullptr);
        cave.rig.step(2);
        EXPECT_EQ(t->state, c.state) << c.mark << " " << c.rail;
        EXPECT_EQ(cave.rig.twinOnClient(t)->state, c.state) << c.mark << " " << c.rail;
        cave.rig.onServer([&] { t->requestDelete(); });
        cave.rig.step(1);
    }
}

TEST(Tentacle, RecoilsAndSlidesBackOut) {
    CaveLevelSpec spec;
    spec.minimumExtension = 200.0f;
    CaveRig cave(spec);
    cave.setRailDistance(1.0f);
    Tentacle* t = cave.spawn(false, false, true, false).tentacle;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->hitPoints, 50000);
    EXPECT_EQ(t->points, 50000);
    const float length = t->path.totalLength;
    // A hit while it waits starts nothing.
    GameObject* shot = cave.ice.shooter();
    auto hit = [&](int32_t amount) {
        cave.rig.onServer([&] { t->takeDamage(nullptr, shot, amount, 0x40, false, nullptr, t->position); });
    };
    cave.setRailDistance(0.0f);
    cave.rig.step(1);
    hit(10);
    EXPECT_EQ(t->state, Tentacle::STATE_WAITING);
    cave.setRailDistance(1.0f);
    ASSERT_TRUE(stepUntilState(cave, t, Tentacle::STATE_OUT));
    EXPECT_NEAR(t->extension, length, 0.01f);

    struct Case {
        const char* name;
        int32_t damage;
        float recoil;
    };
    // Lost since the last recoil (the hits in a recoil count too): 110,
    // then 4011 (ten times 50), then 4510 near the minimum (never below 200).
    const Case cases[] = {{"light", 100, 50.0f}, {"heavy", 4001, 500.0f}, {"heavy at the minimum", 4500, 500.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float to = std::max(200.0f, t->extension - c.recoil);
        hit(c.damage);
        EXPECT_EQ(t->state, Tentacle::STATE_RECOIL);
        // The ends travel as halves.
        EXPECT_NEAR(t->extensionValue.to, to, 0.25f);
        // A hit in the recoil starts no new one.
        hit(10);
        EXPECT_NEAR(t->extensionValue.to, to, 0.25f);
        ASSERT_TRUE(stepUntilState(cave, t, Tentacle::STATE_PAUSE, 20));
        EXPECT_NEAR(t->extension, to, 0.25f);
    }
    EXPECT_FLOAT_EQ(t->extension, 200.0f);
    // The pause (1 s), then back out at an eighth of the speed to the full length.
    cave.rig.step(48);
    EXPECT_EQ(t->state, Tentacle::STATE_PAUSE);
    ASSERT_TRUE(stepUntilState(cave, t, Tentacle::STATE_RECOVER, 5));
    ASSERT_TRUE(stepUntilState(cave, t, Tentacle::STATE_OUT, 1000));
    // Out to the length as a half.
    EXPECT_NEAR(t->extension, length, 0.25f);
    EXPECT_NEAR(cave.rig.twinOnClient(t)->extension, length, 0.25f);
}

TEST(Tentacle, RemovedUnseenOnlyWhenOutAndAtItsDisappearMark) {
    struct Case {
        const char* name;
        Vector at;
        float disappear;
        float rail;
        bool bGoes;
    };
    const Case cases[] = {
        {"in view, mark 0", Vector(-350.0f, 100.0f, 0.0f), 0.0f, 50000.0f, false},
        {"in view, past its mark", Vector(-350.0f, 100.0f, 0.0f), 300.0f, 301.0f, true},
        {"in view, short of its mark", Vector(-350.0f, 100.0f, 0.0f), 300.0f, 299.0f, false},
        {"out of view", Vector(100000.0f, 0.0f, 0.0f), 0.0f, 1.0f, true},
    };
    CaveRig cave;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cave.setRailDistance(0.0f);
        Tentacle* t = spawnTentacle(cave, 0.0f, c.disappear, c.at);
        ASSERT_NE(t, nullptr);
        const int32_t uid = t->objectUID;
        // Waiting (rail 0) it stays, seen or not.
        cave.rig.step(5);
        ASSERT_NE(cave.rig.server->lookupObject(uid), nullptr);
        cave.setRailDistance(c.rail);
        // Never removed while it emerges, seen or not.
        bool bGone = false;
        bool bEmerged = false;
        for (int i = 0; i < 120 && !bGone; ++i) {
            bEmerged = bEmerged || t->state == Tentacle::STATE_EMERGING;
            cave.rig.step(1);
            bGone = cave.rig.server->lookupObject(uid) == nullptr;
        }
        EXPECT_TRUE(bEmerged);
        EXPECT_EQ(bGone, c.bGoes);
        if (!bGone) {
            EXPECT_EQ(t->state, Tentacle::STATE_OUT);
            cave.rig.onServer([&] { t->requestDelete(); });
            cave.rig.step(1);
        }
    }
}

TEST(Tentacle, DeathSmokeEvery75UnitsFromTheTip) {
    struct Case {
        float extension;
        int smoke;
    };
    // d = extension, extension - 75, ... while d > 0.
    const Case cases[] = {{150.0f, 2}, {151.0f, 3}, {0.0f, 0}};
    CaveRig cave;
    GameObject* shot = cave.ice.shooter();
    for (const Case& c : cases) {
        Tentacle* t = spawnTentacle(cave, 0.0f, 0.0f, Vector(-350.0f, 100.0f, 0.0f));
        ASSERT_NE(t, nullptr);
        cave.rig.step(2);
        Tentacle* twin = cave.rig.twinOnClient(t);
        ASSERT_NE(twin, nullptr);
        twin->extension = c.extension;
        const int before = smokeIn(cave.rig.client);
        cave.rig.onServer([&] { t->takeDamage(nullptr, shot, 60000, 0x40, false, nullptr, t->position); });
        cave.rig.step(1);
        EXPECT_EQ(smokeIn(cave.rig.client) - before, c.smoke) << c.extension;
        EXPECT_EQ(smokeIn(cave.rig.server), 0);
    }
}

TEST(EditorTentacle, LatticeTapersToTheTip) {
    CaveRig cave;
    cave.rig.global->config.detailLevel = 1;
    Tentacle* t = cave.spawn(false, false, true, false).tentacle;
    ASSERT_NE(t, nullptr);
    cave.rig.step(1);
    auto* mesh = dynamic_cast<MeshSkin*>(t->pSkin);
    ASSERT_NE(mesh, nullptr);
    // Detail 1: a column every 24 units, the last of zero width.
    EXPECT_EQ(mesh->_knotsX, static_cast<int32_t>(t->path.totalLength / 24.0f));
    float a = 1.0f, b = 1.0f;
    mesh->getColumnScale(mesh->_knotsX - 1, &a, &b);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
}
