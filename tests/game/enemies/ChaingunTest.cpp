// The chaingun in a local game: made alike on both peers with the planet's
// hit points, bursts of eggs on the frame and alike on both peers, the
// turret's wrapped heading and short turns, the damage overlay, shots with
// no player, a turn delay of 0 taken as one frame, a late joiner, and a
// hostile host's values refused on a client.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "EnemyProbes.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "fx/ClippedQuad.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/ChaingunRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayerInfo.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/Egg5.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/DropKind.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"

namespace {

struct ChaingunRig {
    GameRig rig;

    explicit ChaingunRig(const GameRig::Setup& setup = fullGame()) : rig(setup) { rig.addDataSetStubs(16); }

    OqaBase* serverLayer(PlayLayer which) const {
        return rig.serverController()->getLayer(static_cast<PlayLayer>(which));
    }

    void setPlanet(int32_t planet) {
        for (GameController* gc : {rig.serverController(), rig.clientController()})
            if (gc) gc->setPlanet(planet);
    }

    // Made on the server into the enemy layer at `at`; not stepped.
    Chaingun* make(int32_t burst, double initialDelay, double acquireDelay, double interBurst, float heading,
                   const Vector& at = Vector(0.0f, 100.0f)) {
        Chaingun* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<Chaingun>(
                new Chaingun(), serverLayer(LAYER_ENEMIES),
                [&](Chaingun* c) { c->construct(burst, initialDelay, acquireDelay, interBurst, heading); },
                [&](Chaingun* c) { NavigatorJumpToRPC::send(c->navigator.get(), at, 0.0f, nullptr); });
        });
        return made;
    }
};

std::vector<Egg5*> chaingunEggs(OqaBase* layer) {
    std::vector<Egg5*> found;
    for (BasicLink* link = layer ? layer->firstChild : nullptr; link; link = link->next)
        if (auto* egg = dynamic_cast<Egg5*>(static_cast<OqaBase*>(link))) found.push_back(egg);
    return found;
}

}  // namespace

TEST(Chaingun, MadeAlikeWithThePlanetsHitPoints) {
    struct Case {
        int32_t planet;
        int32_t hitPoints;
    };
    const Case cases[] = {{0, 10000}, {11, 21000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planet);
        ChaingunRig g;
        g.setPlanet(c.planet);
        Chaingun* e = g.make(3, 4.0, 4.0, 0.25, HALF_PI);
        g.rig.step(3);
        Chaingun* twin = g.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(e->getRuntimeClass()->classID, 0x04d1ee8du);
        for (Chaingun* copy : {e, twin}) {
            EXPECT_EQ(copy->pSkin, findGameResource<Skin>(L"chaingunBase:0"));
            EXPECT_EQ(copy->muzzleFlash.pSkin, findGameResource<Skin>(L"chaingunBase:2"));
            EXPECT_EQ(copy->hitPoints, c.hitPoints);
            EXPECT_EQ(copy->maxHitPoints, c.hitPoints);
            EXPECT_EQ(copy->points, 13000);
            EXPECT_EQ(copy->maxDamagePerHit, 3500);
            EXPECT_EQ(copy->immuneMask, 0);
            EXPECT_EQ(copy->resistantMask, 0);
            EXPECT_EQ(copy->vulnerableMask, 0);
            EXPECT_TRUE(copy->bMayCarryKey);
            EXPECT_EQ(copy->keyGlowSize, 300.0f);
            EXPECT_EQ(copy->carriedCount[DROP_ATOM], 1);
            EXPECT_EQ(copy->carriedProbability[DROP_ATOM], 0.5f);
            EXPECT_EQ(copy->carriedCount[DROP_GIFT], 1);
            EXPECT_EQ(copy->carriedProbability[DROP_GIFT], 0.5f);
            EXPECT_TRUE(copy->bCountedInStatistics);
            EXPECT_TRUE(copy->bBlocksWaveEnd);
            EXPECT_EQ(copy->shotsPerBurst, 3);
            EXPECT_EQ(copy->acquireTargetDelay, 4.0);
            EXPECT_EQ(copy->interBurstDelay, 0.25);
            // One turn in the acquire delay.
            EXPECT_EQ(copy->turretAngle.speed, 0.25f);
            EXPECT_EQ(copy->state, Chaingun::STATE_INITIAL);
            EXPECT_EQ(copy->muzzleFlash.position, Vector(50.0f, 0.0f));
            EXPECT_EQ(copy->turret.position, Vector(0.0f, 0.0f));
            ASSERT_NE(copy->collisionCircles.firstChild, nullptr);
            auto* circle = static_cast<CollisionCircle*>(copy->collisionCircles.firstChild);
            EXPECT_EQ(circle->radius, 30.0f);
            EXPECT_EQ(circle->next, nullptr);
        }
        EXPECT_TRUE(g.rig.inLockStep());
    }
}

TEST(Chaingun, OneHitTakesAtMost3500) {
    ChaingunRig g;
    Chaingun* e = g.make(3, 4.0, 4.0, 0.25, HALF_PI);
    g.rig.step(3);
    g.rig.onServer([&] { e->takeDamage(nullptr, nullptr, 9000, 1, true, nullptr, e->position); });
    g.rig.step(2);
    EXPECT_EQ(e->hitPoints, 6500);
    EXPECT_EQ(g.rig.twinOnClient(e)->hitPoints, 6500);
}

// The final chapter's chaingun: two bursts of three on the frame, each egg
// the same on both peers, a new target as each burst ends.
TEST(Chaingun, BurstsOnTheFrameAndAlikeOnBothPeers) {
    ChaingunRig g;
    // Frames of 1/64 s: every delay falls on a whole frame.
    g.rig.frameLength = 1.0 / 64.0;
    Chaingun* e = g.make(3, 4.0, 4.0, 0.25, HALF_PI);
    const double start = g.rig.time;
    std::map<int32_t, double> firstSeen;
    int acquires = 0;
    int32_t lastState = -1;
    for (int frame = 0; frame < 850; ++frame) {
        g.rig.step(1);
        if (e->state != lastState && e->state == Chaingun::STATE_ACQUIRE) ++acquires;
        lastState = e->state;
        for (Egg5* egg : chaingunEggs(g.serverLayer(LAYER_ENEMY_BULLETS))) {
            if (firstSeen.count(egg->objectUID)) continue;
            firstSeen[egg->objectUID] = g.rig.time - start;
            Egg5* twin = g.rig.twinOnClient(egg);
            ASSERT_NE(twin, nullptr);
            // The client's copy, made as the call arrived, has flown one frame more.
            EXPECT_NEAR(twin->position.x, egg->position.x + egg->velocity.x / 64.0f, 1e-3f);
            EXPECT_NEAR(twin->position.y, egg->position.y + egg->velocity.y / 64.0f, 1e-3f);
            EXPECT_EQ(twin->velocity, egg->velocity);
            EXPECT_EQ(twin->heading, egg->heading);
            // From the muzzle, 70 along the turret's heading, at 200 per second.
            EXPECT_NEAR(std::hypot(egg->velocity.x, egg->velocity.y), 200.0f, 1e-3f);
        }
    }
    // To the frame: the server's first turn starts in the frame after the
    // one that scheduled it; every later wait is exact.
    const double expected[] = {8.0, 8.25, 8.5, 12.5, 12.75, 13.0};
    ASSERT_EQ(firstSeen.size(), 6u);
    std::vector<double> times;
    for (const auto& [uid, t] : firstSeen) times.push_back(t);
    for (size_t i = 0; i < times.size(); ++i) {
        EXPECT_GE(times[i], expected[i]) << "shot " << i;
        EXPECT_LE(times[i], expected[i] + 1.0 / 64.0) << "shot " << i;
        if (i > 0) {
            EXPECT_EQ(times[i] - times[i - 1], expected[i] - expected[i - 1]) << "shot " << i;
        }
    }
    // The first target at 4 s, a new one as each burst ends.
    EXPECT_EQ(acquires, 3);
    EXPECT_TRUE(g.rig.inLockStep());
}

TEST(Chaingun, HeadingWrappedIntoOneTurn) {
    struct Case {
        float heading;
        float stored;
    };
    // As the half floats carry them.
    const Case cases[] = {{-HALF_PI, 4.712389f}, {HALF_PI, 1.5707964f}, {7.0f, 0.7168147f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        ChaingunRig g;
        Chaingun* e = g.make(3, 4.0, 4.0, 0.25, c.heading);
        g.rig.step(2);
        for (Chaingun* copy : {e, g.rig.twinOnClient(e)}) {
            EXPECT_NEAR(copy->turretAngle.value, c.stored, 2e-3f);
            EXPECT_NEAR(copy->rotation.z, c.stored, 2e-3f);
        }
    }
}

// Aimed at 350 degrees, the ship at 10 degrees: the turn goes up through 0
// (before the ship starts its fly-in).
TEST(Chaingun, TurnTakesTheShortWayThroughZero) {
    ChaingunRig g;
    PlayerInfo* player = nullptr;
    g.rig.onServer([&] { player = g.rig.serverRoot()->findSoloPlayerInfo(); });
    ASSERT_NE(player, nullptr);
    PlayerObject* ship = player->pPlayerObject.get();
    ASSERT_NE(ship, nullptr);
    const Vector shipAt = ship->position;
    // The chaingun 400 from the ship at 190 degrees, so the ship lies at 10 degrees.
    const float towards = 0.1745329f;
    const Vector at(shipAt.x - 400.0f * std::cos(towards), shipAt.y - 400.0f * std::sin(towards));
    Chaingun* e = g.make(1, 0.1, 0.5, 0.25, 6.1086524f, at);
    Chaingun* twin = nullptr;
    bool bWentRound = false;
    for (int frame = 0; frame < 32; ++frame) {
        g.rig.step(1);
        ASSERT_EQ(ship->position, shipAt);
        if (!twin) twin = g.rig.twinOnClient(e);
        for (Chaingun* copy : {e, twin}) {
            if (!copy) continue;
            const float v = copy->turretAngle.value;
            // Between 350 degrees and 10 degrees the short way: never near 180.
            EXPECT_TRUE(v > 6.10f || v < 0.1746f) << v << " at frame " << frame;
            bWentRound = bWentRound || v >= TWO_PI || v < 0.1f;
        }
    }
    EXPECT_TRUE(bWentRound);
    ASSERT_NE(twin, nullptr);
    for (Chaingun* copy : {e, twin}) EXPECT_NEAR(copy->turretAngle.value, towards, 1e-3f);
}

TEST(Chaingun, OverlayGrowsWithTheDamage) {
    struct Case {
        int32_t damage;
        float shownFraction;
    };
    const Case cases[] = {{0, 0.0f}, {5000, 0.5f}, {7500, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        ChaingunRig g;
        Chaingun* e = g.make(3, 4.0, 4.0, 0.25, HALF_PI);
        g.rig.step(2);
        g.rig.onServer([&] {
            if (c.damage > 0) e->takeDamage(nullptr, nullptr, c.damage, 1, false, nullptr, e->position);
        });
        g.rig.step(2);
        Chaingun* twin = g.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        auto* overlay = dynamic_cast<ClippedQuad*>(twin->damageOverlay.pSkin);
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(twin->damageOverlay.bOwnsSkin);
        ASSERT_EQ(overlay->pSource, findGameResource<Quad>(L"chaingunBase:1"));
        const float h = overlay->pSource->size.height;
        const Vertex* v = overlay->vertexBuffer.data;
        // Top vertices stay; the bottom ones rise to the shown height.
        EXPECT_FLOAT_EQ(v[0].y - v[2].y, c.shownFraction * h);
        EXPECT_FLOAT_EQ(v[1].y - v[3].y, c.shownFraction * h);
        EXPECT_FLOAT_EQ(v[0].y, overlay->pSource->vertexBuffer.data[0].y);
    }
    // The formula's edges.
    EXPECT_EQ(Chaingun::overlayHeight(16.0f, 0, 0), 0.0f);
    EXPECT_EQ(Chaingun::overlayHeight(16.0f, 10000, 10000), 0.0f);
    EXPECT_EQ(Chaingun::overlayHeight(16.0f, 5000, 10000), 8.0f);
}

TEST(Chaingun, FlashAndRecoilOnClientsAfterAShot) {
    ChaingunRig g;
    Chaingun* e = g.make(1, 0.5, 0.5, 0.25, 0.0f);
    g.rig.step(3);
    Chaingun* twin = g.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    size_t eggs = 0;
    for (int frame = 0; frame < 80 && eggs == 0; ++frame) {
        g.rig.step(1);
        eggs = chaingunEggs(g.rig.clientController()->getLayer(LAYER_ENEMY_BULLETS)).size();
    }
    ASSERT_EQ(eggs, 1u);
    // Set on the shot and ticked once since.
    EXPECT_GT(twin->flashValue.value, 0.9f);
    EXPECT_GT(twin->recoilValue.value, 0.9f);
    EXPECT_EQ(e->flashValue.value, 0.0f);
    // Its alpha from the value before that tick.
    EXPECT_EQ(twin->muzzleFlash.color >> 24, 255u);
    EXPECT_EQ(twin->muzzleFlash.scale.x, 1.0f);
    // Gone after a tenth of a second.
    g.rig.step(6);
    EXPECT_EQ(twin->flashValue.value, 0.0f);

    struct Case {
        float v, stretch;
    };
    const Case cases[] = {{0.0f, 1.0f}, {0.125f, 1.025f}, {0.5f, 1.0f}, {0.375f, 0.925f}};
    for (const Case& c : cases) EXPECT_NEAR(Chaingun::recoilStretch(c.v), c.stretch, 1e-5f) << c.v;
}

TEST(Chaingun, AnimationLoopsThreeTimesASecond) {
    struct Case {
        float phase;
        int frame;
    };
    const Case cases[] = {{0.0f, 0}, {0.124f, 0}, {0.125f, 1}, {0.999f, 7}, {1.0f, 7}};
    for (const Case& c : cases) EXPECT_EQ(Chaingun::animationFrame(c.phase, 8), c.frame) << c.phase;

    ChaingunRig g;
    Chaingun* e = g.make(3, 100.0, 4.0, 0.25, 0.0f);
    g.rig.step(2);
    Chaingun* twin = g.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    twin->animationPhase = 0.0f;
    // 1/6 s: half a loop, frame 8 of 16.
    g.rig.onClient([&] { twin->tick(g.rig.time, 1.0 / 6.0); });
    EXPECT_NEAR(twin->animationPhase, 0.5f, 1e-5f);
    EXPECT_EQ(twin->turret.pSkin, twin->turretAnimation->skins[8]);
    // The server does not animate.
    g.rig.onServer([&] { e->tick(g.rig.time, 1.0 / 6.0); });
    EXPECT_EQ(e->animationPhase, 0.0f);
}

// Without a target (the rig's game stops without a player, so the target
// is dropped on both peers once drawn): the turret keeps its last aim and fires.
TEST(Chaingun, FiresWithNoTarget) {
    ChaingunRig g;
    g.rig.frameLength = 1.0 / 64.0;
    Chaingun* e = g.make(2, 0.25, 0.25, 0.125, 1.0f);
    g.rig.step(1);
    Chaingun* twin = g.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    while (e->state != Chaingun::STATE_ACQUIRE && g.rig.time < 1.0) g.rig.step(1);
    ASSERT_NE(e->target.get(), nullptr);
    const float aim = e->turretAngle.to;
    e->target.set(nullptr);
    twin->target.set(nullptr);
    std::map<int32_t, float> headings;
    for (int frame = 0; frame < 30 && headings.size() < 2; ++frame) {
        // Still untargeted: the burst's last shot draws the next target.
        EXPECT_EQ(e->target.get(), nullptr);
        EXPECT_EQ(e->turretAngle.to, aim);
        g.rig.step(1);
        for (Egg5* egg : chaingunEggs(g.serverLayer(LAYER_ENEMY_BULLETS))) headings[egg->objectUID] = egg->heading;
    }
    // Shots 0.25 and 0.375 s after the turn began, along the last aim.
    ASSERT_EQ(headings.size(), 2u);
    for (const auto& [uid, heading] : headings) EXPECT_NEAR(heading, InterpolatedValue::wrapAngle(aim), 2e-3f);
}

// A turn delay of 0 is one frame: each frame one target and one shot, and the call returns.
TEST(Chaingun, ZeroAcquireDelayRunsOneChangePerFrame) {
    ChaingunRig g;
    Chaingun* e = g.make(1, 0.1, 0.0, 0.0, 0.0f);
    g.rig.step(10);
    for (Chaingun* copy : {e, g.rig.twinOnClient(e)}) {
        EXPECT_EQ(copy->acquireTargetDelay, 0.001);
        EXPECT_EQ(copy->turretAngle.speed, 1000.0f);
    }
    for (int frame = 0; frame < 5; ++frame) {
        const size_t before = chaingunEggs(g.serverLayer(LAYER_ENEMY_BULLETS)).size();
        g.rig.step(1);
        EXPECT_EQ(chaingunEggs(g.serverLayer(LAYER_ENEMY_BULLETS)).size(), before + 1) << frame;
        EXPECT_EQ(e->state, Chaingun::STATE_ACQUIRE);
    }
}

TEST(Chaingun, LateJoinerGetsTheTurret) {
    ChaingunRig g;
    Chaingun* e = g.make(3, 1.0, 2.0, 0.25, 1.0f);
    g.rig.step(80);
    g.rig.onServer([&] { e->takeDamage(nullptr, nullptr, 2000, 1, false, nullptr, e->position); });
    GameClient* late = g.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* joined = GameRig::twin<Chaingun>(late, e->objectUID);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->state, e->state);
    EXPECT_EQ(joined->shotsPerBurst, 3);
    EXPECT_EQ(joined->maxHitPoints, 10000);
    EXPECT_EQ(joined->hitPoints, 8000);
    EXPECT_EQ(joined->acquireTargetDelay, 2.0);
    EXPECT_EQ(joined->interBurstDelay, 0.25);
    EXPECT_EQ(joined->turretAngle.speed, 0.5f);
    EXPECT_EQ(joined->target.get() != nullptr, e->target.get() != nullptr);
    EXPECT_NEAR(joined->turretAngle.to, e->turretAngle.to, 4e-3f);
}

TEST(ChaingunMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        std::function<void(GameRig&, Chaingun*, Packet&)> write;
        const char* reason;
    };
    // The one half float of that value in the packet becomes the code (an
    // infinity or a NaN, which no writer makes).
    auto spoil = [](Packet& p, float value, uint16_t code) {
        const uint16_t found = Packet::floatToHalf(value);
        int n = 0;
        for (int i = 0; i + 1 < static_cast<int>(p.usedLength()); ++i)
            if (p.buffer[i] == static_cast<uint8_t>(found) && p.buffer[i + 1] == static_cast<uint8_t>(found >> 8)) {
                p.buffer[i] = static_cast<uint8_t>(code);
                p.buffer[i + 1] = static_cast<uint8_t>(code >> 8);
                ++n;
            }
        ASSERT_EQ(n, 1) << value;
    };
    // Codes past the half floats' clamps: where a writer of an infinity or a
    // NaN would put it, and never what a writer makes.
    constexpr uint16_t INF = 0x7FF0, NEG_INF = 0xFFF0, NOT_A_NUMBER = 0x7FFF;
    struct Construct {
        const char* name;
        float value;
        uint16_t code;
    };
    // Initial delay 1.5, acquire delay 2.5, inter-burst delay 0.75, heading 3.25.
    const Construct constructs[] = {{"construct: an infinite initial delay", 1.5f, INF},
                                    {"construct: a NaN acquire delay", 2.5f, NOT_A_NUMBER},
                                    {"construct: an infinite inter-burst delay", 0.75f, NEG_INF},
                                    {"construct: a NaN heading", 3.25f, NOT_A_NUMBER}};
    struct Attack {
        const char* name;
        float value;
        uint16_t code;
    };
    // Muzzle (111, 222), heading 3.25.
    const Attack attacks[] = {{"attackAtHeading: a NaN x", 111.0f, NOT_A_NUMBER},
                              {"attackAtHeading: an infinite y", 222.0f, INF},
                              {"attackAtHeading: an infinite heading", 3.25f, NEG_INF}};
    std::vector<Case> cases;
    for (const Construct& k : constructs)
        cases.push_back({k.name, [&spoil, k](GameRig& rig, Chaingun* e, Packet& p) {
                             ChaingunConstructRPC call(e, 1.5, 2.5, 0.75, 3, 3.25f);
                             rig.server->queueRPC(&call, &p);
                             spoil(p, k.value, k.code);
                         },
                         "bad half float"});
    for (const Attack& k : attacks)
        cases.push_back({k.name, [&spoil, k](GameRig& rig, Chaingun* e, Packet& p) {
                             ChaingunAttackAtHeadingRPC call(e, Vector(111.0f, 222.0f), 3.25f);
                             rig.server->queueRPC(&call, &p);
                             spoil(p, k.value, k.code);
                         },
                         "bad half float"});
    cases.push_back({"a state whose delay is not finite",
                     [&spoil](GameRig& rig, Chaingun* e, Packet& p) {
                         // A delay no other field of the state holds.
                         const double kept = e->interBurstDelay;
                         e->interBurstDelay = 1234.0;
                         rig.server->sendCopyObject(e, &p);
                         e->interBurstDelay = kept;
                         spoil(p, 1234.0f, INF);
                     },
                     "bad half float"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChaingunRig g;
        Chaingun* e = g.make(3, 4.0, 4.0, 0.25, 1.0f);
        g.rig.step(3);
        ASSERT_NE(g.rig.twinOnClient(e), nullptr);
        const size_t eggsBefore = chaingunEggs(g.rig.clientController()->getLayer(LAYER_ENEMY_BULLETS)).size();
        Packet hostile(PACKET_NETWORK);
        g.rig.onServer([&] { c.write(g.rig, e, hostile); });
        EXPECT_FALSE(RolePair::deliver(hostile, g.rig.client));
        EXPECT_EQ(g.rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(g.rig.readLog().find(c.reason), std::string::npos) << g.rig.readLog();
        EXPECT_EQ(chaingunEggs(g.rig.clientController()->getLayer(LAYER_ENEMY_BULLETS)).size(), eggsBefore);
        g.rig.step(3);
    }
}

// The program's own non-finite numbers are its bug.
TEST(ChaingunMalformed, NonFiniteNumbersAreFatalInTheProgramsOwnCode) {
    Oqa engine{Oqa::BareTag{}};
    Chaingun gun;
    EXPECT_FATAL(gun.local_construct(nullptr, 3, 4.0, INFINITY, 0.25, 1.0f),
                 regexLiteral("A chaingun's delay or heading is not a finite number."));
    EXPECT_FATAL(gun.local_attackAtHeading(nullptr, Vector(0.0f, NAN), 1.0f),
                 regexLiteral("A chaingun's muzzle or heading is not a finite number."));
}
