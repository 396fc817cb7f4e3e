// One of each playful hazard built by a wave on every peer in the game-test
// session: the peers' UID maps and trees agree after the build, after shots
// that push the cob and the feather, the cob's bounce, the football's kick,
// the fireworks' bursts, the cob's pop and the deaths; the burst pieces share
// UIDs and places; a joiner gets the moving hazards to half precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>

#include "engine/gfx/MathConstants.h"
#include "game/collectibles/CollectibleFloatingCoin.h"
#include "game/collectibles/CollectiblePopcorn.h"
#include "game/collectibles/CollectiblePopcornCrumb.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/Corn.h"
#include "game/enemies/CornFirework.h"
#include "game/enemies/CornFireworkMinion.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/Feather.h"
#include "game/enemies/FeatherMinion.h"
#include "game/enemies/Fence.h"
#include "game/enemies/FoodBubble.h"
#include "game/enemies/FootballFree.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/HalfPrecision.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "support/HalfNear.h"
#include "support/StubWave.h"
#include "support/WaveHarness.h"

namespace {

constexpr int32_t PLAIN_SHOT = 0x40;
// The one damage type that kills a feather.
constexpr int32_t FEATHER_KILL = 0x20;

void place(Enemy* e, const Vector& at) { NavigatorJumpToRPC::send(e->navigator.get(), at, 0.0f, nullptr); }

// Flies the firework in a straight line over the seconds.
void launch(CornFirework* f, const Vector& from, const Vector& to, double seconds) {
    place(f, from);
    NavGotoPoint* leg = createInOrder(new NavGotoPoint(), nullptr, [&](NavGotoPoint* c) {
        NavGotoPointConstructRPC::send(c, static_cast<float>(1.0 / seconds), true, to);
    });
    NavigatorAppendCommandRPC::send(f->navigator.get(), leg);
}

// Builds, on every peer in the same order: two A3 posts and the fence
// between them, the cob falling from the top fifth, a firework whose
// path ends at 0.4 s, a minion firework on a long path, a bubble with food,
// a chicken holding a football, a feather with a coin and a minion feather.
class HazardMixWave : public Wave {
    OQA_DECLARE_CLASS();

public:
    void local_createWave(ReceivedPacket*) override {
        GameController* GC = GameController::getCurrent();
        if (!GC) return;
        OqaBase* layer = GC->getLayer(LAYER_ENEMIES);
        auto post = [&](const Vector& at) {
            return createInOrder<Barrier5A3>(
                new Barrier5A3(), layer, [](Barrier5A3* b) { b->construct(nullptr, 1.0f, 1.0f, 0.0f, 0.0f); },
                [&](Barrier5A3* b) { place(b, at); });
        };
        Barrier5A3* left = post(Vector(100.0f, 200.0f));
        Barrier5A3* right = post(Vector(300.0f, 200.0f));
        createInOrder<Fence>(new Fence(), layer,
                             [&](Fence* f) { f->construct(left, right, 32.0f, 1.0, 1.0, 0.0, 1.0f); });
        createInOrder<Corn>(new Corn(), layer,
                            [](Corn* c) { c->construct(Vector(0.0f, 150.0f), 100.0f, -HALF_PI, 1.0f, 2.0f); });
        createInOrder<CornFirework>(
            new CornFirework(), layer, [](CornFirework* f) { f->construct(1.0f, Vector(-300.0f, 100.0f), 30.0f); },
            [](CornFirework* f) { launch(f, Vector(-300.0f, -100.0f), Vector(-300.0f, 100.0f), 0.4); });
        createInOrder<CornFireworkMinion>(
            new CornFireworkMinion(), layer,
            [](CornFireworkMinion* f) { f->construct(1.0f, Vector(-200.0f, 100.0f), 30.0f); },
            [](CornFireworkMinion* f) { launch(f, Vector(-200.0f, -100.0f), Vector(-200.0f, 100.0f), 4.0); });
        createInOrder<FoodBubble>(
            new FoodBubble(), layer, [](FoodBubble* b) { b->construct(3); },
            [](FoodBubble* b) { place(b, Vector(-100.0f, 100.0f)); });
        Razizor* chicken = createInOrder<Razizor>(
            new Razizor(), layer, [](Razizor* r) { RazizorConstructRPC::send(r); },
            [](Razizor* r) { place(r, Vector(200.0f, 50.0f)); });
        createInOrder<FootballFree>(
            new FootballFree(), layer, [&](FootballFree* f) { f->construct(chicken, 3.2, Vector(10.0f, -30.0f)); },
            [](FootballFree* f) { place(f, Vector(210.0f, 20.0f)); });
        createInOrder<Feather>(new Feather(), layer, [](Feather* f) {
            f->construct(Vector(0.0f, 60.0f), 20.0f, PI, 1.0f, 1);
        });
        createInOrder<FeatherMinion>(new FeatherMinion(), layer, [](FeatherMinion* f) {
            f->construct(Vector(-50.0f, -60.0f), 20.0f, 0.0f, 1.0f, 0);
        });
    }
};

OQA_IMPLEMENT_CLASS_ID(HazardMixWave, 0x5eed3159, OQA_PARENT(Wave), OQA_LINK_FACTORY(HazardMixWave))

template <class T>
T* firstOf(GameController* gc) {
    for (BasicLink* link = gc->getLayer(LAYER_ENEMIES)->firstChild; link; link = link->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(link)); t && !t->bDestroyRequested) return t;
    return nullptr;
}

// The collectibles of class T in a role's layer by UID, with their places.
template <class T>
std::map<int32_t, Vector> piecesOf(NetRole* role) {
    std::map<int32_t, Vector> found;
    GameController* gc = GameRig::controllerOf(role);
    for (BasicLink* link = gc->getLayer(LAYER_COLLECTIBLES)->firstChild; link; link = link->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(link)); t && !t->bDestroyRequested)
            found[t->objectUID] = t->position;
    return found;
}

// The pieces of `after` whose UIDs `before` lacks.
std::map<int32_t, Vector> added(const std::map<int32_t, Vector>& before, const std::map<int32_t, Vector>& after) {
    std::map<int32_t, Vector> out;
    for (const auto& [uid, at] : after)
        if (!before.count(uid)) out[uid] = at;
    return out;
}

// Same UIDs at bit-identical places.
void expectSamePieces(const std::map<int32_t, Vector>& server, const std::map<int32_t, Vector>& client) {
    ASSERT_EQ(server.size(), client.size());
    for (const auto& [uid, at] : server) {
        auto twin = client.find(uid);
        ASSERT_NE(twin, client.end()) << uid;
        EXPECT_EQ(twin->second.x, at.x) << uid;
        EXPECT_EQ(twin->second.y, at.y) << uid;
    }
}

}  // namespace

TEST(HazardSession, EveryHazardAgreesOnEveryPeer) {
    StubWave::Table table(0, false, 0, HazardMixWave::classRecord.factory);
    WaveHarness wave(0);
    ASSERT_TRUE(wave.build());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    // Corn, Fence, Razizor, CornFireworkMinion, FootballFree, the two
    // Barrier5A3 posts, CornFirework, FoodBubble, FeatherMinion, Feather.
    EXPECT_EQ(wave.countsAfterBuild,
              (WaveHarness::Counts{{"_0026a4b2", 1}, {"_052bf6a1", 1}, {"_1fba92f5", 1}, {"_402bbf05", 1},
                                   {"_5e7293f5", 1}, {"_a6f0d830", 2}, {"_bb07425b", 1}, {"_c194d034", 1},
                                   {"_ec2838a9", 1}, {"_ff2250ff", 1}}));
    GameController* server = wave.serverController();
    GameClient* client = wave.client;
    WaveHarness::shelterShips(server);
    const double built = wave.time;
    auto stepTo = [&](double t) {
        while (wave.time - built < t) wave.step(1);
    };

    auto* root = dynamic_cast<MyRootObject*>(wave.server->root);
    auto* player = static_cast<PlayerInfo*>(root->playerInfoList->firstChild);
    GameObject* shooter = nullptr;
    wave.onServer([&] {
        shooter = createInOrder(new GameObject(), server, [](GameObject*) {});
        GameObjectSetPlayerOwnerRPC::send(shooter, player);
    });
    wave.step(2);
    EXPECT_TRUE(wave.inLockStep());

    Corn* corn = firstOf<Corn>(server);
    auto* firework = firstOf<CornFirework>(server);
    auto* minion = firstOf<CornFireworkMinion>(server);
    auto* bubble = firstOf<FoodBubble>(server);
    auto* ball = firstOf<FootballFree>(server);
    auto* chicken = firstOf<Razizor>(server);
    auto* fence = firstOf<Fence>(server);
    auto* left = firstOf<Barrier5A3>(server);
    ASSERT_TRUE(corn && firework && minion && bubble && ball && chicken && fence && left);
    // The first firework is the plain one, not the minion.
    ASSERT_EQ(dynamic_cast<CornFireworkMinion*>(firework), nullptr);
    Feather* feather = nullptr;
    FeatherMinion* featherMinion = firstOf<FeatherMinion>(server);
    for (BasicLink* link = server->getLayer(LAYER_ENEMIES)->firstChild; link && !feather; link = link->next) {
        auto* f = dynamic_cast<Feather*>(static_cast<OqaBase*>(link));
        if (f && !dynamic_cast<FeatherMinion*>(f)) feather = f;
    }
    ASSERT_TRUE(feather && featherMinion);
    EXPECT_EQ(ball->holder.get(), chicken);
    EXPECT_EQ(wave.twinOnClient(ball)->holder.get(), wave.twinOnClient(chicken));
    EXPECT_EQ(wave.twinOnClient(fence)->endPoint1.get(), wave.twinOnClient(left));
    // Start delay 0: on at once on both peers.
    EXPECT_EQ(fence->state, Fence::STATE_ON);
    EXPECT_EQ(wave.twinOnClient(fence)->state, Fence::STATE_ON);

    // At 0.5 s: the minion shot down bursts at once into 32 crumbs; the
    // bubble only wobbles.
    stepTo(0.5);
    // The firework's path ended at 0.4 s; it waits, unarmed.
    ASSERT_NE(wave.client->lookupObject(firework->objectUID), nullptr);
    EXPECT_EQ(firework->state, CornFirework::STATE_LAUNCHED);
    const auto crumbsBefore = piecesOf<CollectiblePopcornCrumb>(wave.server);
    const int32_t minionUID = minion->objectUID;
    wave.onServer([&] {
        minion->takeDamage(nullptr, shooter, 100000, PLAIN_SHOT, false, nullptr, minion->position);
        // Through its circle, as a shot meets it.
        auto* circle = GameObject::asLiveCircle(bubble->collisionCircles.firstChild);
        bubble->takeDamage(nullptr, shooter, 500, PLAIN_SHOT, false, circle, bubble->position);
    });
    wave.step(1);
    {
        SCOPED_TRACE("minion's burst");
        const auto crumbs = added(crumbsBefore, piecesOf<CollectiblePopcornCrumb>(wave.server));
        EXPECT_EQ(crumbs.size(), 32u);
        expectSamePieces(crumbs, added(crumbsBefore, piecesOf<CollectiblePopcornCrumb>(client)));
    }
    EXPECT_EQ(wave.client->lookupObject(minionUID), nullptr);
    EXPECT_EQ(bubble->hitPoints, 1);
    EXPECT_EQ(wave.twinOnClient(bubble)->hitPoints, 1);
    EXPECT_TRUE(wave.inLockStep());

    // Armed at 1 s, it bursts.
    const auto popcornBefore = piecesOf<CollectiblePopcorn>(wave.server);
    const int32_t fireworkUID = firework->objectUID;
    while (wave.server->lookupObject(fireworkUID) && wave.time - built < 1.2) wave.step(1);
    EXPECT_GE(wave.time - built, 1.0);
    EXPECT_EQ(wave.client->lookupObject(fireworkUID), nullptr);
    {
        // The client ran the burst before its own frame, the server in its
        // frame: the client's places now are the server's after the next.
        SCOPED_TRACE("firework's burst");
        const auto ahead = added(popcornBefore, piecesOf<CollectiblePopcorn>(client));
        EXPECT_EQ(ahead.size(), 32u);
        wave.step(1);
        expectSamePieces(added(popcornBefore, piecesOf<CollectiblePopcorn>(wave.server)), ahead);
    }
    EXPECT_TRUE(wave.inLockStep(false));

    Corn* cornTwin = wave.twinOnClient(corn);
    ASSERT_NE(cornTwin, nullptr);

    // The kick at 3.2 s, on every peer.
    const int32_t ballUID = ball->objectUID;
    stepTo(3.3);
    for (NetRole* role : {static_cast<NetRole*>(wave.server), static_cast<NetRole*>(client)}) {
        auto* copy = GameRig::twin<FootballFree>(role, ballUID);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->state, FootballFree::STATE_KICKED);
    }
    EXPECT_TRUE(wave.inLockStep(false));

    // The cob bounces off the bottom edge: the server's motion reaches the
    // client and both go on alike.
    while (corn->velocity.y < 0.0f && wave.time - built < 5.0) wave.step(1);
    wave.step(1);
    EXPECT_EQ(corn->velocity.y, 100.0f);
    EXPECT_EQ(cornTwin->velocity.x, corn->velocity.x);
    EXPECT_EQ(cornTwin->velocity.y, corn->velocity.y);
    EXPECT_EQ(cornTwin->cornPosition.x, corn->cornPosition.x);
    EXPECT_EQ(cornTwin->cornPosition.y, corn->cornPosition.y);
    EXPECT_TRUE(wave.inLockStep(false));

    // Pushes: a shot from below through the cob's centre sends it up at
    // 250; a shot at the feather frees its coin and sends the feather's
    // motion in half floats.
    const auto coinsBefore = piecesOf<CollectibleFloatingCoin>(wave.server);
    wave.onServer([&] {
        shooter->heading = HALF_PI;
        corn->takeDamage(nullptr, shooter, 100, PLAIN_SHOT, false, nullptr, corn->cornPosition + Vector(0.0f, -10.0f));
        feather->takeDamage(nullptr, shooter, 100, PLAIN_SHOT, false, nullptr,
                            feather->position + Vector(0.0f, -10.0f));
    });
    wave.step(2);
    EXPECT_EQ(corn->velocity.y, 250.0f);
    EXPECT_EQ(cornTwin->velocity.y, corn->velocity.y);
    EXPECT_EQ(cornTwin->cornPosition.x, corn->cornPosition.x);
    EXPECT_EQ(cornTwin->cornPosition.y, corn->cornPosition.y);
    EXPECT_EQ(cornTwin->lastHitter.get(), wave.twinOnClient(player));
    Feather* featherTwin = wave.twinOnClient(feather);
    ASSERT_NE(featherTwin, nullptr);
    EXPECT_EQ(featherTwin->velocity.x, asHalf(feather->velocity.x));
    EXPECT_EQ(featherTwin->velocity.y, asHalf(feather->velocity.y));
    for (NetRole* role : {static_cast<NetRole*>(wave.server), static_cast<NetRole*>(client)})
        EXPECT_EQ(added(coinsBefore, piecesOf<CollectibleFloatingCoin>(role)).size(), 1u);
    EXPECT_TRUE(wave.inLockStep(false));

    // The feather dies by its one damage type before it drifts off.
    const int32_t featherUID = feather->objectUID;
    wave.onServer([&] { feather->takeDamage(nullptr, shooter, 100, FEATHER_KILL, false, nullptr, feather->position); });
    wave.step(2);
    EXPECT_EQ(wave.server->lookupObject(featherUID), nullptr);
    EXPECT_EQ(wave.client->lookupObject(featherUID), nullptr);
    EXPECT_TRUE(wave.inLockStep(false));

    // The cob heats at the top and pops into 32 popcorn on every peer.
    const auto beforePop = piecesOf<CollectiblePopcorn>(wave.server);
    const int32_t cornUID = corn->objectUID;
    while (wave.server->lookupObject(cornUID) && wave.time - built < 10.0) wave.step(1);
    ASSERT_EQ(wave.server->lookupObject(cornUID), nullptr) << "the cob never popped";
    EXPECT_EQ(wave.client->lookupObject(cornUID), nullptr);
    {
        SCOPED_TRACE("cob's pop");
        const auto ahead = added(beforePop, piecesOf<CollectiblePopcorn>(client));
        EXPECT_EQ(ahead.size(), 32u);
        wave.step(1);
        expectSamePieces(added(beforePop, piecesOf<CollectiblePopcorn>(wave.server)), ahead);
    }
    EXPECT_TRUE(wave.inLockStep(false));

    // The ball arrives below the bottom edge and is removed everywhere.
    while (wave.server->lookupObject(ballUID) && wave.time - built < 8.0) wave.step(1);
    ASSERT_EQ(wave.server->lookupObject(ballUID), nullptr);
    wave.step(1);
    EXPECT_EQ(wave.client->lookupObject(ballUID), nullptr);
    EXPECT_TRUE(wave.inLockStep(false));

    // A second cob warming in the top fifth, then a joiner: the moving
    // hazards' state comes in half floats; the cob's drawn place adds each
    // peer's own shake (at most twice the heat), so its true place is compared.
    Corn* warm = nullptr;
    wave.onServer([&] {
        warm = createInOrder<Corn>(new Corn(), server->getLayer(LAYER_ENEMIES),
                                   [](Corn* c) { c->construct(Vector(301.3f, 201.7f), 0.0f, 0.0f, 1.0f, 0.5f); });
    });
    wave.step(25);
    EXPECT_GT(warm->heat, 0.2f);
    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    {
        auto* joinedCorn = GameRig::twin<Corn>(late, warm->objectUID);
        auto* joinedFeather = GameRig::twin<FeatherMinion>(late, featherMinion->objectUID);
        auto* joinedFence = GameRig::twin<Fence>(late, fence->objectUID);
        auto* joinedBubble = GameRig::twin<FoodBubble>(late, bubble->objectUID);
        ASSERT_TRUE(joinedCorn && joinedFeather && joinedFence && joinedBubble);
        expectHalfNear(joinedCorn->cornPosition.x, warm->cornPosition.x);
        expectHalfNear(joinedCorn->cornPosition.y, warm->cornPosition.y);
        EXPECT_EQ(joinedCorn->heatRate, 0.5f);
        expectHalfNear(joinedCorn->heat, warm->heat);
        EXPECT_NEAR(joinedCorn->position.x, joinedCorn->cornPosition.x, 2.0f * joinedCorn->heat + 1e-4f);
        EXPECT_NEAR(joinedCorn->position.y, joinedCorn->cornPosition.y, 2.0f * joinedCorn->heat + 1e-4f);
        EXPECT_EQ(joinedCorn->color, Corn::colourAt(joinedCorn->heat));
        expectHalfNear(joinedFeather->velocity.x, featherMinion->velocity.x);
        expectHalfNear(joinedFeather->velocity.y, featherMinion->velocity.y);
        EXPECT_EQ(joinedFeather->coinType, 0);
        EXPECT_EQ(joinedBubble->foodType, 3);
        EXPECT_EQ(joinedBubble->hitPoints, 1);
        EXPECT_EQ(joinedFence->state, fence->state);
        EXPECT_EQ(joinedFence->onTime, 1.0);
        EXPECT_EQ(joinedFence->offTime, 1.0);
        EXPECT_EQ(joinedFence->endPoint1->objectUID, left->objectUID);
        EXPECT_EQ(joinedFence->endPoint2->objectUID, fence->endPoint2->objectUID);
    }
    wave.step(5);
    EXPECT_TRUE(wave.inLockStep(false));

    // Deaths: the minion feather by its one damage type, the bubble
    // releasing its food, the chicken; a post deleted ends the fence.
    const int32_t featherMinionUID = featherMinion->objectUID;
    const int32_t bubbleUID = bubble->objectUID;
    const int32_t chickenUID = chicken->objectUID;
    const int32_t fenceUID = fence->objectUID;
    wave.onServer([&] {
        featherMinion->takeDamage(nullptr, shooter, 100, FEATHER_KILL, false, nullptr, featherMinion->position);
        EnemyOnDeathRPC::send(bubble, nullptr);
        chicken->takeDamage(nullptr, shooter, 1000000, PLAIN_SHOT, false, nullptr, chicken->position);
        left->requestDelete();
    });
    // The fence goes in the next tick on every peer.
    wave.step(1);
    for (NetRole* role : {static_cast<NetRole*>(wave.server), static_cast<NetRole*>(client),
                          static_cast<NetRole*>(late)})
        EXPECT_EQ(role->lookupObject(fenceUID), nullptr);
    wave.step(1);
    for (int32_t uid : {featherMinionUID, bubbleUID, chickenUID, fenceUID}) {
        EXPECT_EQ(wave.server->lookupObject(uid), nullptr) << uid;
        EXPECT_EQ(wave.client->lookupObject(uid), nullptr) << uid;
        EXPECT_EQ(late->lookupObject(uid), nullptr) << uid;
    }
    EXPECT_TRUE(wave.inLockStep(false));
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
