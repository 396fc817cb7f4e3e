// Coins, food and popcorn in a game session: made on the server as a dying
// enemy drops them, they exist on every peer under the same UIDs, draw the
// same numbers from the shared generator and move bit for bit alike, the
// server's bounce corrections included; a late joiner's copy agrees to the
// precision of the halves it travels in.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#include "PickupRig.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRandom.h"
#include "game/collectibles/CollectibleCoin.h"
#include "game/collectibles/CollectibleFloatingCoin.h"
#include "game/collectibles/CollectibleFood.h"
#include "game/collectibles/CollectiblePopcorn.h"
#include "game/collectibles/CollectiblePopcornCrumb.h"
#include "game/session/GameClient.h"

namespace {

struct PickupMotion {
    uint32_t bits[4];
    bool operator==(const PickupMotion&) const = default;
};

const Vector& velocityOf(const Collectible* c) {
    if (auto* floating = dynamic_cast<const CollectibleFloatingCoin*>(c)) return floating->velocity;
    return static_cast<const CollectibleGravityBounce*>(c)->velocity;
}

PickupMotion motionOf(const Collectible* c) {
    const Vector& v = velocityOf(c);
    return PickupMotion{{std::bit_cast<uint32_t>(c->position.x), std::bit_cast<uint32_t>(c->position.y),
                         std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y)}};
}

bool sameGenerator(const NetRandom* a, const NetRandom* b) {
    return a->index == b->index && std::memcmp(a->state, b->state, sizeof(a->state)) == 0;
}

}  // namespace

TEST(FallingPickupSession, PeersAgreeFrameByFrame) {
    struct Case {
        const char* name;
        // Makes the kind inside the server's frame.
        std::function<Collectible*(PickupRig&)> make;
        // Draws of the shared generator by its construct call.
        int draws;
        bool bThrown, bBounces;
    };
    const Vector at(-120.5f, 60.25f);
    const Case cases[] = {
        {"coin",
         [&](PickupRig& p) { return p.makeDuringFrame<CollectibleCoin>([&](CollectibleCoin* c) { c->construct(1, at); }); },
         2, true, true},
        {"food",
         [&](PickupRig& p) { return p.makeDuringFrame<CollectibleFood>([&](CollectibleFood* f) { f->construct(4, at); }); },
         2, true, true},
        {"popcorn",
         [&](PickupRig& p) {
             return p.makeDuringFrame<CollectiblePopcorn>([&](CollectiblePopcorn* c) { c->construct(at, 1.0f); });
         },
         3, true, false},
        {"crumb",
         [&](PickupRig& p) {
             return p.makeDuringFrame<CollectiblePopcornCrumb>([&](CollectiblePopcornCrumb* c) { c->construct(at, 0.5f); });
         },
         3, true, false},
        {"floating coin",
         [&](PickupRig& p) {
             return p.makeDuringFrame<CollectibleFloatingCoin>(
                 [&](CollectibleFloatingCoin* c) { c->construct(2, at, Vector(40.5f, -30.25f)); });
         },
         0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickupRig p;
        p.rig.addDataSetStubs(10);
        p.rig.step(1);
        // The throw and the frame a copy of the shared generator gives.
        NetRandom expected = p.rig.server->netRandom;
        ASSERT_TRUE(sameGenerator(&expected, &p.rig.client->netRandom));
        // The copy is the test's own: its draws need no peer's leave.
        bool (*const check)() = NetRandom::drawAllowed;
        NetRandom::drawAllowed = &NetRandom::allowAlways;
        const float angle = c.bThrown ? expected.getF(TWO_PI) : 0.0f;
        const float speed = c.bThrown ? 100.0f + expected.getF(200.0f) : 0.0f;
        const int32_t frame = c.draws == 3 ? expected.getI(10) : 0;
        NetRandom::drawAllowed = check;
        Collectible* made = c.make(p);
        ASSERT_NE(made, nullptr);
        const int32_t uid = made->objectUID;
        Collectible* twin = p.rig.twinOnClient(made);
        ASSERT_NE(twin, nullptr);
        EXPECT_TRUE(RolePair::sameObjectMaps(*p.rig.server, *p.rig.client));
        EXPECT_TRUE(sameGenerator(&p.rig.server->netRandom, &expected));
        EXPECT_TRUE(sameGenerator(&p.rig.client->netRandom, &expected));
        if (auto* popcorn = dynamic_cast<CollectiblePopcorn*>(made)) {
            EXPECT_EQ(popcorn->frame, frame);
            EXPECT_EQ(static_cast<CollectiblePopcorn*>(twin)->frame, frame);
            EXPECT_EQ(twin->pSkin, static_cast<CollectiblePopcorn*>(twin)->pFrames->skins[static_cast<size_t>(frame)]);
        }
        // The server's piece has not moved yet: the throw as drawn.
        if (c.bThrown) {
            EXPECT_EQ(velocityOf(made).x, std::cos(angle) * speed);
            EXPECT_EQ(velocityOf(made).y, std::sin(angle) * speed);
        }
        // The client runs a frame ahead: its state of each frame is the
        // server's of the next, bit for bit, through the corrections.
        // A bounce shows as a velocity other than the pull alone makes.
        const float g = CollectibleGravityBounce::gravityAngle(p.gc->getScrollAngle());
        const float a = 256.0f * p.gc->getScrollSpeedFactor();
        const float dt = static_cast<float>(GameRig::FRAME);
        const bool bFalls = dynamic_cast<CollectibleGravityBounce*>(made) != nullptr;
        PickupMotion ahead = motionOf(twin);
        int frames = 0, corrections = 0, compared = 0;
        for (; frames < 600; ++frames) {
            Vector pulled = velocityOf(made);
            if (bFalls) {
                pulled.x += std::cos(g) * a * dt;
                pulled.y += std::sin(g) * a * dt;
            }
            // The session's own player ship takes no part: only the
            // pick-up's motion is watched.
            p.rig.onServer([&] { p.gc->getPlayerCircles()->local_deleteChildren(); });
            p.rig.step(1);
            made = GameRig::twin<Collectible>(p.rig.server, uid);
            twin = GameRig::twin<Collectible>(p.rig.client, uid);
            if (!made || !twin) break;
            // In a bounce frame the server turned; the client turns as the
            // correction arrives and is the frame ahead again after it.
            const bool bBounced = velocityOf(made).x != pulled.x || velocityOf(made).y != pulled.y;
            corrections += bBounced ? 1 : 0;
            if (!bBounced) {
                ASSERT_EQ(motionOf(made), ahead) << frames;
                ++compared;
            }
            ahead = motionOf(twin);
        }
        EXPECT_EQ(corrections > 0, c.bBounces) << frames << " " << corrections;
        // Few frames are bounces: the others were all compared.
        EXPECT_GT(compared, 10);
        EXPECT_LE(corrections, 12);
        p.rig.step(2);
        EXPECT_TRUE(RolePair::sameObjectMaps(*p.rig.server, *p.rig.client));
    }
}

TEST(FallingPickupSession, LateJoinerCopiesToHalfPrecision) {
    PickupRig p;
    p.rig.addDataSetStubs(10);
    p.rig.step(1);
    const Vector at(-10.0f, 20.0f);
    Collectible* made[] = {
        p.make<CollectibleCoin>([&](CollectibleCoin* c) { c->construct(2, at); }),
        p.make<CollectibleFood>([&](CollectibleFood* f) { f->construct(9, at); }),
        p.make<CollectiblePopcorn>([&](CollectiblePopcorn* c) { c->construct(at, 1.0f); }),
        p.make<CollectiblePopcornCrumb>([&](CollectiblePopcornCrumb* c) { c->construct(at, 1.0f); }),
        p.make<CollectibleFloatingCoin>([&](CollectibleFloatingCoin* c) { c->construct(3, at, Vector(12.3f, 4.5f)); }),
    };
    p.rig.step(5);
    GameClient* late = p.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(RolePair::sameObjectMaps(*p.rig.server, *late));
    for (Collectible* m : made) {
        SCOPED_TRACE(m->getRuntimeClass()->name);
        auto* copy = p.rig.twinOnClient(m, late);
        ASSERT_NE(copy, nullptr);
        // Within a half's step at the value's size, and a frame of motion.
        const Vector& v = velocityOf(m);
        const Vector& cv = velocityOf(copy);
        EXPECT_NEAR(copy->position.x, m->position.x, std::fabs(m->position.x) / 1024.0f + 8.0f);
        EXPECT_NEAR(copy->position.y, m->position.y, std::fabs(m->position.y) / 1024.0f + 8.0f);
        EXPECT_NEAR(cv.x, v.x, std::fabs(v.x) / 1024.0f + 6.0f);
        EXPECT_NEAR(cv.y, v.y, std::fabs(v.y) / 1024.0f + 6.0f);
        EXPECT_EQ(copy->points, m->points);
        EXPECT_EQ(copy->scale.x, m->scale.x);
        EXPECT_EQ(copy->pSkin != nullptr, m->pSkin != nullptr);
    }
    auto* popcorn = static_cast<CollectiblePopcorn*>(made[2]);
    EXPECT_EQ(p.rig.twinOnClient(popcorn, late)->frame, popcorn->frame);
    EXPECT_EQ(p.rig.twinOnClient(static_cast<CollectibleCoin*>(made[0]), late)->coinType, 2);
    EXPECT_EQ(p.rig.twinOnClient(static_cast<CollectibleFood*>(made[1]), late)->foodKind, 9);
    EXPECT_EQ(p.rig.twinOnClient(static_cast<CollectibleFloatingCoin*>(made[4]), late)->coinType, 3);
}
