// Jellyfish on a server and clients: the two lattices, the pulse that only
// clients run (each at its own phase), the tentacles' wave, the squish and
// the death's bubbles, and the minion.
#include "game/enemies/Jellyfish.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IceRig.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/enemies/JellyfishMinion.h"
#include "game/framework/GameResource.h"
#include "game/paths/MeshSkin.h"
#include "game/session/GameClient.h"

namespace {

// Creates jellyfish on the server and compares them with the client's twins, whose lattices are
// animated apart from the server's. Lattice checks therefore work on copies of the knots or on a
// phase set by hand, and hits go through the server and are read back on the client a frame later.
// A frame lasts 0.02 s and a pulse four seconds, which gives the expected phases.
constexpr int32_t JELLY_SHOT = 0x40;

// Copies the knots row by row, so a later call can be compared with the copy after the mesh has
// moved. Knot (r, c) lands at r * _knotsX + c: in the body's 6 by 3 lattice, row 1 begins at index
// 6.
std::vector<Vector> knotsOf(const MeshSkin* mesh) {
    std::vector<Vector> out;
    for (int32_t r = 0; r < mesh->_knotsY; ++r)
        for (int32_t c = 0; c < mesh->_knotsX; ++c) out.push_back(mesh->knotPosition(r, c));
    return out;
}

// Total plays of the four squish sounds since the rig was made, whichever of them was picked for a
// hit. It is a running total, so a hit without a squish leaves it unchanged.
int squishes(IceRig& r) {
    int n = 0;
    for (const wchar_t* name : {L"impactSquish1", L"impactSquish2", L"impactSquish3", L"impactSquish4"})
        n += r.starts(name);
    return n;
}

}  // namespace

TEST(Jellyfish, LatticesAndNumbers) {
    IceRig r;
    Jellyfish* fish = r.jellyfish(Vector(0.0f, 50.0f));
    JellyfishMinion* minion = r.jellyfish<JellyfishMinion>(Vector(100.0f, 50.0f));
    r.rig.step(1);
    // The server's fish and minion and their client twins go through one loop as the base class. A
    // missing twin stays null through the cast and is caught by the assertion.
    for (Jellyfish* j : {fish, r.rig.twinOnClient(fish), static_cast<Jellyfish*>(minion),
                         static_cast<Jellyfish*>(r.rig.twinOnClient(minion))}) {
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->body()->_knotsX, 6);
        EXPECT_EQ(j->body()->_knotsY, 3);
        EXPECT_EQ(j->tentacleMesh()->_knotsX, 6);
        EXPECT_EQ(j->tentacleMesh()->_knotsY, 6);
        EXPECT_TRUE(j->bOwnsSkin);
        EXPECT_TRUE(j->tentacles.bOwnsSkin);
        EXPECT_EQ(j->hitPoints, 2000);
        EXPECT_TRUE(j->bMayCarryKey);
        EXPECT_EQ(j->keyGlowSize, 200.0f);
        EXPECT_FLOAT_EQ(j->carriedProbability[DROP_ATOM], 1.0f / 30.0f);
        EXPECT_FLOAT_EQ(j->carriedProbability[DROP_GIFT], 1.0f / 30.0f);
        // The child count is asserted first, because the next line reads the first child without a
        // null check.
        ASSERT_EQ(j->collisionCircles.getChildCount(), 1u);
        EXPECT_EQ(static_cast<CollisionCircle*>(j->collisionCircles.firstChild)->radius, 25.0f);
        // Asked of the object itself, so the client's twin must also have been created as the
        // minion class.
        const bool bMinion = dynamic_cast<JellyfishMinion*>(j) != nullptr;
        EXPECT_EQ(j->points, bMinion ? 1 : 7000);
        EXPECT_EQ(j->bCountedInStatistics, !bMinion);
    }
    // The circle follows each peer's own lattice: places differ.
    EXPECT_TRUE(r.rig.inLockStep(false));
}

TEST(Jellyfish, OnlyClientsPulseEachAtItsOwnPhase) {
    IceRig r;
    Jellyfish* fish = r.jellyfish(Vector(0.0f, 50.0f));
    r.rig.step(1);
    Jellyfish* twin = r.rig.twinOnClient(fish);
    ASSERT_NE(twin, nullptr);
    // The server keeps phase 0 and the shape its constructor gave.
    EXPECT_EQ(fish->phase, 0.0f);
    // Both lattices are copied now, to show after 25 frames that the server's stood still and the
    // client's moved.
    const std::vector<Vector> serverBody = knotsOf(fish->body());
    const std::vector<Vector> clientBody = knotsOf(twin->body());
    const float phase = twin->phase;
    // 25 frames are 0.5 s, or 0.125 of a pulse. The starting phase is random, so the sum may pass
    // 1 and has to be wrapped: 0.95 would end at 0.075.
    r.rig.step(25);
    EXPECT_EQ(fish->phase, 0.0f);
    EXPECT_EQ(knotsOf(fish->body()), serverBody);
    // The client's runs a quarter pulse a second.
    EXPECT_NEAR(twin->phase, Jellyfish::wrapFraction(phase + 0.125f), 1e-4f);
    EXPECT_NE(knotsOf(twin->body()), clientBody);
    // A second client draws its own phase.
    GameClient* late = r.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* other = GameRig::twin<Jellyfish>(late, fish->objectUID);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->phase, twin->phase);
    // The circle follows each peer's own lattice: places differ.
    EXPECT_TRUE(r.rig.inLockStep(false));
}

TEST(Jellyfish, PhaseStaysInRangeAfterALongFrame) {
    IceRig r;
    Jellyfish* fish = r.jellyfish(Vector(0.0f, 50.0f));
    r.rig.step(1);
    Jellyfish* twin = r.rig.twinOnClient(fish);
    ASSERT_NE(twin, nullptr);
    twin->phase = 0.9f;
    // Ticks the twin directly with a frame of 10 s. The phase reaches 0.9 + 2.5 = 3.4, so taking
    // off a single turn would still leave it out of range.
    r.rig.onClient([&] { twin->tick(r.rig.time, 10.0); });
    // 0.9 + 2.5 pulses.
    EXPECT_NEAR(twin->phase, 0.4f, 1e-5f);
    EXPECT_GE(twin->phase, 0.0f);
    EXPECT_LT(twin->phase, 1.0f);
    // The edge case of wrapping: -1e-9 plus 1 rounds to exactly 1 as a float, which lies outside
    // the range, so the result has to be 0.
    EXPECT_EQ(Jellyfish::wrapFraction(-1e-9f), 0.0f);
    EXPECT_NEAR(Jellyfish::wrapFraction(-0.25f), 0.75f, 1e-6f);
}

TEST(Jellyfish, TentaclesRippleFromTheirFreeEnds) {
    IceRig r;
    Jellyfish* fish = r.jellyfish(Vector(0.0f, 50.0f));
    r.rig.step(1);
    Jellyfish* twin = r.rig.twinOnClient(fish);
    ASSERT_NE(twin, nullptr);
    // The rest shape: the same lattice unshaped.
    MeshSkin rest;
    // The size is set before the quad and the layout, which fill the knots of the 6 by 6 lattice.
    rest.init(6, 6);
    rest.setFromQuad(findGameResource<Quad>(L"jellyfish:1"), false, false, false);
    rest.layoutRectangle(-1.0f, -1.0f);
    twin->phase = 0.125f;
    // Called directly instead of stepping a frame, which would move the phase on from 0.125.
    twin->animate();
    for (int32_t row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        // Column 0 (u 0) swings fully, column 5 (u 1) not at all.
        const float theta = HALF_PI * static_cast<float>(row) / 5.0f + 2.0f * TWO_PI * 0.125f;
        // At this phase the second term of theta is pi/2. Row 0 is then moved by (0, 7.5) and row
        // 5, at theta pi, by (-15, 0).
        const Vector moved = twin->tentacleMesh()->knotPosition(row, 0) - rest.knotPosition(row, 0);
        EXPECT_NEAR(moved.x, 15.0f * std::cos(theta), 1e-3f);
        EXPECT_NEAR(moved.y, 7.5f * std::sin(theta), 1e-3f);
        const Vector still = twin->tentacleMesh()->knotPosition(row, 5) - rest.knotPosition(row, 5);
        EXPECT_NEAR(still.x, 0.0f, 1e-3f);
        EXPECT_NEAR(still.y, 0.0f, 1e-3f);
    }
    // Hung at the body's point (5, 0) with its turn.
    const Vector hook = twin->local2world(Vector(5.0f, 0.0f, 0.0f));
    // The tentacles' position is compared with the hook after local2world, so they have to be
    // moved along with the body whenever it moves or turns.
    EXPECT_EQ(twin->tentacles.position.x, hook.x);
    EXPECT_EQ(twin->tentacles.position.y, hook.y);
    EXPECT_EQ(twin->tentacles.rotation.z, twin->rotation.z);
}

TEST(Jellyfish, SquishOnlyWhenItLivesBubblesWhenItDies) {
    IceRig r;
    GameObject* shot = r.shooter();
    Jellyfish* fish = r.jellyfish(Vector(0.0f, 50.0f));
    r.rig.step(1);
    Jellyfish* twin = r.rig.twinOnClient(fish);
    ASSERT_NE(twin, nullptr);
    // The UID is kept for the check after the death, when neither fish nor twin may be read.
    const int32_t uid = fish->objectUID;
    r.rig.onServer([&] { fish->takeDamage(nullptr, shot, 100, JELLY_SHOT, false, nullptr, fish->position); });
    r.rig.step(1);
    EXPECT_EQ(squishes(r), 1);
    EXPECT_EQ(twin->hitPoints, 1900);
    // More than the 1900 hit points left, so this hit kills.
    r.rig.onServer([&] { fish->takeDamage(nullptr, shot, 5000, JELLY_SHOT, false, nullptr, fish->position); });
    r.rig.step(1);
    EXPECT_EQ(r.rig.client->lookupObject(uid), nullptr);
    // Still the one squish of the first hit: the deadly one plays the explosion instead.
    EXPECT_EQ(squishes(r), 1);
    EXPECT_EQ(r.starts(L"explosionUnderwater"), 1);
    // One burst of 50 bubbles on the client, none on the server.
    const auto clientBursts = IceRig::liveIn<AirBubbleEmitter>(r.rig.client, LAYER_EFFECTS_FRONT);
    ASSERT_EQ(clientBursts.size(), 1u);
    EXPECT_EQ(clientBursts[0]->getChildCount(), 50u);
    EXPECT_TRUE(IceRig::liveIn<AirBubbleEmitter>(r.rig.server, LAYER_EFFECTS_FRONT).empty());
}
