// The grenade in a local game: the shared launch, the server's ground and
// wall bounces and their sound, the weak bounce and the touch that explode
// it, the explosion's one hit and its effects by detail, and what a server
// may spawn bare.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/net/NetRole.h"
#include "fx/BurstParticle.h"
#include "game/controller/GameController.h"
#include "game/effects/SmokeEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/enemies/EnemyProbes.h"
#include "game/framework/CreateInOrder.h"
#include "game/program/GameGlobal.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletGrenade.h"
#include "game/projectiles/BulletGrenadeRPCs.h"
#include "game/projectiles/PlayerSideTarget.h"
#include "game/session/GameClient.h"
#include "support/GameRig.h"

namespace {

// Throws grenades on a server with one client attached and checks what each peer makes of the
// flight. A grenade is made on the server and reaches the client with the next step; still() then
// overwrites place and motion on both, so that the following tick has a result that can be worked
// out by hand. The server decides on bounces and explosions, and the tests read them from its
// grenade, the client's twin, the client's effects and the count of started sounds. An explosion
// removes the grenade, so tests that expect one look it up by UID afterwards.
struct GrenadeRig {
    GameRig rig{fullGame()};
    GrenadeRig() { rig.addDataSetStubs(4); }

    GameController* gc() const { return GameRig::controllerOf(rig.server); }
    OqaBase* clientLayer(PlayLayer which) const {
        return GameRig::controllerOf(rig.client)->getLayer(static_cast<PlayLayer>(which));
    }

    // Constructs the grenade on the server inside createInOrder and returns before any frame has
    // run. Step the rig once before asking for the client's twin.
    BulletGrenade* throwAt(const Vector& at) {
        BulletGrenade* g = nullptr;
        rig.onServer([&] {
            g = createInOrder(new BulletGrenade(), gc()->getLayer(LAYER_ENEMY_BULLETS),
                              [&](BulletGrenade* b) { b->construct(at, 0.0f); });
        });
        return g;
    }
    // A grenade that flies at that velocity without gravity on every peer,
    // from a place where its launch tick touched nothing.
    BulletGrenade* still(const Vector& at, const Vector& velocity, const Vector& from = Vector(0.0f, 0.0f)) {
        BulletGrenade* g = throwAt(from);
        rig.step(1);
        BulletGrenade* twin = rig.twinOnClient(g);
        // Both peers get the same state. With only the server's grenade changed, the twin would
        // fly on with its launch velocity and the two would drift apart.
        for (BulletGrenade* b : {g, twin}) {
            // Without gravity the velocity given is exactly the velocity at the impact.
            b->acceleration = Vector();
            b->velocity = velocity;
            b->position = at;
            // Takes the new place as the current one, so that the jump from the launch point is
            // not taken for flight in the next tick.
            b->updateVisuals();
        }
        return g;
    }

    // Collects the effects of type T in the client's front layer. It must run before they expire,
    // and the pointers are good only until the next step.
    template <class T>
    std::vector<T*> clientEffects() const {
        std::vector<T*> found;
        // The list links are BasicLink, so each is taken down to OqaBase first; the dynamic_cast
        // then picks out the wanted type and skips the rest.
        for (BasicLink* l = clientLayer(LAYER_EFFECTS_FRONT)->firstChild; l; l = l->next)
            if (auto* e = dynamic_cast<T*>(static_cast<OqaBase*>(l))) found.push_back(e);
        return found;
    }
    Sound* bounceSound() const { return static_cast<Sound*>(OQA->pResourceManager->find(L"grenadeBounce", true)); }
};

}  // namespace

TEST(BulletGrenade, LaunchedAlikeAndFlownInStep) {
    GrenadeRig grenades;
    BulletGrenade* g = grenades.throwAt(Vector(0.0f, 100.0f));
    grenades.rig.step(1);
    BulletGrenade* twin = grenades.rig.twinOnClient(g);
    ASSERT_NE(twin, nullptr);
    // Upwards at 100 to 300 units a second, the same on both peers.
    const float speed = std::sqrt(g->velocity.x * g->velocity.x + g->velocity.y * g->velocity.y);
    // The floor is below 100 because one tick of gravity has already acted: 256 * 0.02 = 5.12, so
    // a throw straight up at 100 reads 94.88 here.
    EXPECT_GE(speed, 90.0f);
    EXPECT_LT(speed, 300.0f);
    EXPECT_GT(g->velocity.y, 0.0f);
    EXPECT_EQ(twin->velocity, g->velocity);
    EXPECT_EQ(g->playerOwner.get(), nullptr);
    EXPECT_EQ(g->acceleration, Vector(0.0f, -256.0f, 0.0f));
    // Two seconds of gravity, walls and ground bounces. The client flies the
    // same steps bit for bit; it takes each bounce as it arrives and is then
    // the frame ahead, as any peer that follows the server's calls.
    const int32_t uid = g->objectUID;
    struct State {
        Vector position, velocity;
        // Compares bytes, so even 0.0 against -0.0 counts as a difference. This holds only while
        // State has no padding and no members besides plain numbers.
        bool operator==(const State& o) const {
            return std::memcmp(this, &o, sizeof(State)) == 0;
        }
    };
    auto stateOf = [](const BulletGrenade* b) { return State{b->position, b->velocity}; };
    State ahead = stateOf(twin);
    bool bCorrected = false;
    int bounces = 0;
    Sound* bounce = grenades.bounceSound();
    for (int frame = 0; frame < 100; ++frame) {
        const int before = grenades.rig.soundStarts(bounce);
        grenades.rig.step(1);
        // Both are looked up again each frame, since a weak bounce may have exploded the grenade
        // and left the old pointers dangling.
        g = GameRig::twin<BulletGrenade>(grenades.rig.server, uid);
        twin = GameRig::twin<BulletGrenade>(grenades.rig.client, uid);
        if (!g || !twin) break;
        // A new start of the bounce sound marks the frame of a bounce. That frame is left out of
        // the comparison, because the client changes over to being one frame ahead in it.
        const bool bBounced = grenades.rig.soundStarts(bounce) != before;
        bounces += bBounced ? 1 : 0;
        // Before any bounce both peers are in the same frame; after one the
        // client's state is the server's next.
        if (!bCorrected && !bBounced) {
            EXPECT_TRUE(stateOf(g) == stateOf(twin)) << frame;
        } else if (!bBounced) {
            // Here ahead still holds the client's state from the frame before, which the server
            // should reach only now.
            EXPECT_TRUE(stateOf(g) == ahead) << frame;
        }
        // Stays set after the first bounce: the client keeps its lead and never falls back into
        // the same frame.
        bCorrected = bCorrected || bBounced;
        ahead = stateOf(twin);
    }
    EXPECT_TRUE(grenades.rig.inLockStep(false));
    if (g) {
        // A late joiner gets its state and keeps up.
        GameClient* late = grenades.rig.joinLateClient();
        ASSERT_NE(late, nullptr);
        grenades.rig.step(5);
        EXPECT_TRUE(GameRig::sameTrees(*grenades.rig.server, *late, false));
    }
}

TEST(BulletGrenade, GroundBounceHalvesOrExplodes) {
    struct Case {
        const char* name;
        float impact;
        // 0: exploded.
        float bounceAt;
    };
    // A bounce keeps half the speed and needs at least 50 upwards: 120 gives 60, 100 gives exactly
    // 50 and still bounces, 90 would give 45 and explodes.
    const Case cases[] = {
        {"120 bounces at 60", 120.0f, 60.0f},
        {"100 bounces at exactly 50", 100.0f, 50.0f},
        {"90 explodes", 90.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrenadeRig grenades;
        const float ground = grenades.gc()->getGroundLevel();
        // One unit above the ground is close enough for every row to cross it in a single frame:
        // even the slowest, 90, falls 90 * 0.02 = 1.8.
        BulletGrenade* g = grenades.still(Vector(30.0f, ground + 1.0f), Vector(8.0f, -c.impact));
        const int32_t uid = g->objectUID;
        grenades.rig.step(1);
        // Fetched by UID, because g no longer points to anything once the grenade has exploded.
        auto* after = GameRig::twin<BulletGrenade>(grenades.rig.server, uid);
        auto* twin = GameRig::twin<BulletGrenade>(grenades.rig.client, uid);
        if (c.bounceAt > 0.0f) {
            ASSERT_NE(after, nullptr);
            // Exact comparison is fine, as halving a float loses nothing. The sideways speed is
            // halved as well, from 8 to 4.
            EXPECT_EQ(after->velocity.y, c.bounceAt);
            EXPECT_EQ(after->velocity.x, 4.0f);
            // The client takes the bounce.
            ASSERT_NE(twin, nullptr);
            EXPECT_EQ(twin->velocity, after->velocity);
            EXPECT_EQ(grenades.rig.soundStarts(grenades.bounceSound()), 1);
            EXPECT_TRUE(grenades.clientEffects<SmokeEmitter>().empty());
        } else {
            EXPECT_EQ(after, nullptr);
            EXPECT_EQ(twin, nullptr);
            EXPECT_EQ(grenades.rig.soundStarts(grenades.bounceSound()), 0);
            // At the place of the tick that found the ground, below it.
            const std::vector<SmokeEmitter*> smoke = grenades.clientEffects<SmokeEmitter>();
            ASSERT_EQ(smoke.size(), 1u);
            auto* puff = dynamic_cast<BurstParticle*>(static_cast<OqaBase*>(smoke[0]->pLayerB->firstChild));
            ASSERT_NE(puff, nullptr);
            // (It travels in halves: half a unit apart at the ground's depth.)
            EXPECT_NEAR(puff->start.x, 30.0f + 8.0f * 0.02f, 0.5f);
            // This is ground - 0.8. With a slack of 0.5 the start stays below the ground, so an
            // explosion lifted to ground level would fail.
            EXPECT_NEAR(puff->start.y, ground + 1.0f - 90.0f * 0.02f, 0.5f);
            EXPECT_LT(puff->start.y, ground);
        }
    }
}

TEST(BulletGrenade, WallsReflectOnlyOutwardAndTheTopHoldsNothing) {
    struct Case {
        const char* name;
        // Beyond which edge (-1 left, 1 right, 0 the top).
        int side;
        Vector velocity;
        Vector expected;
        int bounces;
    };
    // A wall turns the sideways speed round at full strength, unlike the ground, and only for a
    // grenade on its way out.
    const Case cases[] = {
        {"right, outwards", 1, Vector(40.0f, 10.0f), Vector(-40.0f, 10.0f), 1},
        {"right, inwards", 1, Vector(-40.0f, 10.0f), Vector(-40.0f, 10.0f), 0},
        {"left, outwards", -1, Vector(-40.0f, 10.0f), Vector(40.0f, 10.0f), 1},
        {"left, inwards", -1, Vector(40.0f, 10.0f), Vector(40.0f, 10.0f), 0},
        {"above the view", 0, Vector(0.0f, 300.0f), Vector(0.0f, 300.0f), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrenadeRig grenades;
        const float* rect = grenades.gc()->getView().getVisibleRect();
        // Two units outside the edge. At 40 a second a frame covers 0.8, so a grenade flying
        // inwards is still outside when it is checked; a wall that looked at the place alone would
        // turn it back out.
        const Vector at = c.side < 0 ? Vector(rect[0] - 2.0f, 0.0f)
                          : c.side > 0 ? Vector(rect[2] + 2.0f, 0.0f)
                                       : Vector(0.0f, rect[1] + 50.0f);
        BulletGrenade* g = grenades.still(at, c.velocity);
        grenades.rig.step(1);
        EXPECT_EQ(g->velocity, c.expected);
        EXPECT_EQ(grenades.rig.soundStarts(grenades.bounceSound()), c.bounces);
        // No edge may remove the grenade. The one above the view climbs another 126 units at 300 a
        // second in these 21 frames and must still exist.
        grenades.rig.step(20);
        EXPECT_NE(grenades.rig.server->lookupObject(g->objectUID), nullptr);
    }
}

TEST(BulletGrenade, BouncePitchFollowsSpeed) {
    GrenadeRig grenades;
    // At rest in mid-air it makes no bounce of its own, so the three calls below are the only
    // source of the sound.
    BulletGrenade* g = grenades.still(Vector(0.0f, 0.0f), Vector());
    grenades.rig.onServer([&] {
        g->bounce(Vector(0.0f, 0.0f), 0.0f, Vector(300.0f, 0.0f), 0.0f);
        g->bounce(Vector(0.0f, 0.0f), 0.0f, Vector(0.0f, 150.0f), 0.0f);
        g->bounce(Vector(0.0f, 0.0f), 0.0f, Vector(0.0f, 0.0f), 0.0f);
    });
    grenades.rig.step(1);
    const std::vector<float> rates = grenades.rig.soundRates(grenades.bounceSound());
    ASSERT_EQ(rates.size(), 3u);
    // The rate is 0.5 at rest and gains 0.5 by a speed of 300, so 150 gives 0.75. The direction
    // does not matter: the first speed runs along x, the second along y.
    EXPECT_FLOAT_EQ(rates[0], 1.0f);
    EXPECT_FLOAT_EQ(rates[1], 0.75f);
    EXPECT_FLOAT_EQ(rates[2], 0.5f);
}

TEST(BulletGrenade, TouchExplodesAtOnceHurtingTheFirstCircleInReach) {
    struct Case {
        const char* name;
        // The first listed circle's distance from the grenade; the second touches it.
        float firstAt;
        int firstHits;
        int secondHits;
    };
    // Radius 10 plus 80.
    const Case cases[] = {
        {"the first in list order within 90", 89.0f, 1, 0},
        {"the first beyond 90, the toucher", 91.0f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrenadeRig grenades;
        // Made first so that it comes first in the list the explosion searches.
        ProbeEnemy* first = makePlayerSideTarget(grenades.rig, Vector(c.firstAt, 100.0f));
        ProbeEnemy* second = makePlayerSideTarget(grenades.rig, Vector(0.0f, 100.0f));
        grenades.rig.step(2);
        // A frame later the circles stand still: no sweep from where they were made.
        grenades.rig.onServer([&] {
            first->updateVisuals();
            second->updateVisuals();
        });
        // Launched some 360 units from the second circle, so the launch tick cannot set it off
        // before it is put in place.
        BulletGrenade* g = grenades.still(Vector(0.0f, 100.0f), Vector(), Vector(-200.0f, -200.0f));
        const int32_t uid = g->objectUID;
        grenades.rig.step(2);
        EXPECT_EQ(grenades.rig.server->lookupObject(uid), nullptr);
        // The hit goes to the first circle in list order within reach, not to the nearest. At 89
        // the first takes it although the grenade sits on the second; at 91 the first is out of
        // reach and the second takes it.
        EXPECT_EQ(first->damageCalls, c.firstHits);
        EXPECT_EQ(second->damageCalls, c.secondHits);
        EXPECT_EQ(grenades.clientEffects<SmokeEmitter>().size(), 1u);
    }
}

// Ground and a ship in one tick: one explosion, one hit.
TEST(BulletGrenade, GroundAndShipInOneTickExplodeOnce) {
    GrenadeRig grenades;
    // The sprite burst counted below appears only above detail 0.
    grenades.rig.global->config.detailLevel = 1;
    const float ground = grenades.gc()->getGroundLevel();
    ProbeEnemy* ship = makePlayerSideTarget(grenades.rig, Vector(0.0f, ground));
    grenades.rig.step(2);
    // Falling 1.2 in one frame takes it through the ground, and half of 60 is too weak a bounce,
    // so the ground explodes it in the tick in which it also touches the ship.
    BulletGrenade* g = grenades.still(Vector(0.0f, ground + 1.0f), Vector(0.0f, -60.0f));
    const int32_t uid = g->objectUID;
    grenades.rig.step(2);
    EXPECT_EQ(grenades.rig.server->lookupObject(uid), nullptr);
    EXPECT_EQ(ship->damageCalls, 1);
    EXPECT_EQ(grenades.clientEffects<SmokeEmitter>().size(), 1u);
    EXPECT_EQ(grenades.clientEffects<SpriteBurstEmitter>().size(), 1u);
    EXPECT_EQ(grenades.rig.soundStarts(static_cast<Sound*>(OQA->pResourceManager->find(L"explosionMedium", true))), 1);
}

TEST(BulletGrenade, LowDetailShowsSmokeOnly) {
    for (int detail : {0, 1}) {
        SCOPED_TRACE(detail);
        GrenadeRig grenades;
        grenades.rig.global->config.detailLevel = detail;
        BulletGrenade* g = grenades.still(Vector(0.0f, 0.0f), Vector());
        // explode() is called directly on the server, so neither ground nor target is needed and
        // detail is the only thing that varies.
        grenades.rig.onServer([&] { g->explode(Vector(0.0f, 0.0f), 0.0f); });
        grenades.rig.step(1);
        EXPECT_EQ(grenades.clientEffects<SmokeEmitter>().size(), 1u);
        EXPECT_EQ(grenades.clientEffects<SpriteBurstEmitter>().size(), detail > 0 ? 1u : 0u);
    }
}

// Ten puffs, each of a smoke and a fire part, whose lives run at 0.75 to 1.5
// per second, sized 1 to 2.
TEST(BulletGrenade, ExplosionSmokeRatesAndSizes) {
    GrenadeRig grenades;
    grenades.rig.global->config.detailLevel = 0;
    BulletGrenade* g = grenades.still(Vector(0.0f, 0.0f), Vector());
    grenades.rig.onServer([&] { g->explode(Vector(0.0f, 0.0f), 0.0f); });
    // Just one frame, so that all the puffs can be counted: the quickest lives 1 / 1.5 = 0.67 s,
    // about 33 frames.
    grenades.rig.step(1);
    const std::vector<SmokeEmitter*> smoke = grenades.clientEffects<SmokeEmitter>();
    ASSERT_EQ(smoke.size(), 1u);
    EXPECT_EQ(smoke[0]->pLayerB->getChildCount(), 10u);
    EXPECT_EQ(smoke[0]->pLayerC->getChildCount(), 10u);
    // One layer holds the smoke parts and the other the fire parts; the same limits apply to both.
    for (OqaBase* layer : {smoke[0]->pLayerB, smoke[0]->pLayerC}) {
        for (BasicLink* l = layer->firstChild; l; l = l->next) {
            auto* puff = dynamic_cast<BurstParticle*>(static_cast<OqaBase*>(l));
            ASSERT_NE(puff, nullptr);
            EXPECT_GE(puff->rate, 0.75);
            EXPECT_LE(puff->rate, 1.5);
            EXPECT_GE(puff->scale.x, 1.0f);
            EXPECT_LE(puff->scale.x, 2.0f);
        }
    }
}

TEST(BulletGrenade, RecordsAndBareSpawn) {
    struct Case {
        RuntimeClass* record;
        const wchar_t* name;
    };
    const Case cases[] = {
        {&BulletGrenade::classRecord, L"BulletGrenade"},
        {&BulletGrenadeConstructRPC::classRecord, L"RPC_BulletGrenade_construct"},
        {&BulletGrenadeBounceRPC::classRecord, L"RPC_BulletGrenade_bounce"},
        {&BulletGrenadeExplodeRPC::classRecord, L"RPC_BulletGrenade_explode"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.record->classID, hashClassName(c.name));
    EXPECT_NE(BulletGrenade::classRecord.factory, nullptr);
    // Spawned bare by class ID: copied, ticked and drawn on the client.
    GrenadeRig grenades;
    BulletGrenade* bare = nullptr;
    grenades.rig.onServer([&] {
        // The empty callback leaves out the construct call, so both peers have to manage with what
        // the constructor set.
        bare = createInOrder(new BulletGrenade(), grenades.gc()->getLayer(LAYER_ENEMY_BULLETS), [](BulletGrenade*) {});
    });
    grenades.rig.step(3);
    BulletGrenade* twin = grenades.rig.twinOnClient(bare);
    ASSERT_NE(twin, nullptr);
    // Drawn by hand on the client, since rendering must also cope with a grenade that was never
    // launched.
    grenades.rig.onClient([&] { twin->render(); });
    grenades.rig.step(30);
    EXPECT_EQ(grenades.rig.client->exitReason, NetRole::EXIT_NONE);
}
