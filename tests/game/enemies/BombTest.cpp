// The bomb in a local game: made alike on both peers but for its tilt, ten
// points of damage at the easiest setting, a shock wave for the shooter's
// player that sets off other bombs, none without a player, one glint per
// frame from the fuse, and a hostile host's values refused on a client (a
// radius the half floats cannot hold, a killer of the wrong class).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "EnemyProbes.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "fx/GlintEffect.h"
#include "fx/GlintParticle.h"
#include "game/controller/GameController.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/Shockwave.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/BombRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/session/MyRootObject.h"
#include "platform/ProgramRandom.h"
#include "support/GameRig.h"

namespace {

// An enemy with one circle of radius 10 that stays where its navigator put it.
class BombTarget : public Enemy {
    OQA_DECLARE_CLASS();

public:
    void local_addCircle() { CollisionCircle::create(this, Vector(), 10.0f); }
    // The navigator is stepped first and its position copied over, so Enemy::tick runs with this
    // frame's place and not the last one's. Only the position is handed on, and without a
    // navigator the target stays where it is.
    void tick(double time, double delta) override {
        if (Navigator* nav = navigator.get()) {
            nav->tick(time, delta);
            setTransform(nullptr, &nav->position, nullptr, nullptr, nullptr);
        }
        Enemy::tick(time, delta);
    }
};

OQA_IMPLEMENT_CLASS_ID(BombTarget, 0x5b0b7a01, OQA_PARENT(Enemy), OQA_LINK_FACTORY(BombTarget))
OQA_RPC(BombTargetAddCircleRPC, BombTarget, local_addCircle, 0x5b0b7a02, RPC::RUNS_EVERYWHERE);

// Objects are made and damaged inside rig.onServer, and the game moves on only when a test calls
// rig.step. A test therefore steps after making something and before it asks for the client's
// twin.
struct BombRig {
    GameRig rig;
    PlayerInfo* player = nullptr;

    BombRig() : rig(fullGame()) {
        rig.addDataSetStubs(16);
        // The player stays null if the root is of another class or the list is empty, so a test
        // that reads its fields asserts on it first.
        auto* root = dynamic_cast<MyRootObject*>(rig.server->root);
        player = root ? static_cast<PlayerInfo*>(root->playerInfoList->firstChild) : nullptr;
        // Past the wave's first 5 s: no early-kill bonus.
        for (GameController* gc : {rig.serverController(), rig.clientController()})
            gc->getAwards().waveStats.playTime = 10.0;
    }

    OqaBase* serverLayer(PlayLayer which) const {
        return rig.serverController()->getLayer(static_cast<PlayLayer>(which));
    }

    // Written straight into both controllers instead of being sent, so the two peers agree at once
    // without a step.
    void setDifficulty(int32_t difficulty) {
        for (GameController* gc : {rig.serverController(), rig.clientController()}) gc->setDifficulty(difficulty);
    }

    // Made on the server into the enemy layer at `at`; not stepped.
    Bomb* make(const Vector& at, float radius = 200.0f) {
        // Filled in by the lambda, which has run by the time onServer returns. The construct
        // callback comes before the jump, so the bomb has its radius before it is placed.
        Bomb* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<Bomb>(
                new Bomb(), serverLayer(LAYER_ENEMIES), [&](Bomb* b) { b->construct(radius); },
                [&](Bomb* b) { NavigatorJumpToRPC::send(b->navigator.get(), at, 0.0f, nullptr); });
        });
        return made;
    }

    BombTarget* target(const Vector& at, int32_t hitPoints) {
        BombTarget* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<BombTarget>(
                new BombTarget(), serverLayer(LAYER_ENEMIES),
                [](BombTarget* t) {
                    EnemyConstructRPC::send(t);
                    BombTargetAddCircleRPC::send(t);
                },
                [&](BombTarget* t) { NavigatorJumpToRPC::send(t->navigator.get(), at, 0.0f, nullptr); });
            // Sent after the construct call, so nothing that call sets can replace it. The tests
            // give 5000, more than two waves can take at 2000 each, so a target survives and its
            // loss can be read from its hit points.
            EnemySetHitPointsRPC::send(made, hitPoints, -1);
        });
        return made;
    }

    // A plain object on every peer owned by the player, or by nobody.
    GameObject* shooter(bool bOwned) {
        // Without an owner the object still counts as a killer, but one that leads to no player.
        // That is a different case from a null killer, and the tests try both.
        GameObject* made = nullptr;
        rig.onServer([&] {
            made = createInOrder(new GameObject(), rig.serverController(), [](GameObject*) {});
            if (bOwned) GameObjectSetPlayerOwnerRPC::send(made, player);
        });
        return made;
    }

    void hit(Enemy* e, GameObject* by, int32_t amount) {
        rig.onServer([&] { e->takeDamage(nullptr, by, amount, 1, false, nullptr, e->position); });
    }
};

// Looks at direct children only and keeps the list's order, which callers rely on: waves[1] is the
// later wave and glints.back() the newest glint. Classes derived from T are found too. Each child
// must be an OqaBase, as the static_cast does not check it.
template <class T>
std::vector<T*> bombChildrenOf(OqaBase* layer) {
    std::vector<T*> found;
    for (BasicLink* link = layer->firstChild; link; link = link->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(link))) found.push_back(t);
    return found;
}

// Links for which asLiveCircle gives null are skipped, so the count is of live circles and not of
// list entries.
std::vector<CollisionCircle*> bombCirclesOf(GameObject* owner) {
    std::vector<CollisionCircle*> found;
    for (BasicLink* link = owner->collisionCircles.firstChild; link; link = link->next)
        if (CollisionCircle* c = GameObject::asLiveCircle(link)) found.push_back(c);
    return found;
}

}  // namespace

TEST(Bomb, MadeAlikeButForTheTilt) {
    BombRig b;
    // A fixed start makes the run repeatable; otherwise two tilts could, on a rare run, come out
    // equal and fail the comparison below.
    programRandomState = 12345u;
    Bomb* e = b.make(Vector(30.0f, 100.0f), 250.0f);
    b.rig.step(3);
    Bomb* twin = b.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(e->getRuntimeClass()->classID, 0x002617a0u);
    for (Bomb* copy : {e, twin}) {
        EXPECT_EQ(copy->pSkin, findGameResource<Skin>(L"bomb:0"));
        EXPECT_EQ(copy->hitPoints, 10);
        EXPECT_EQ(copy->points, 10);
        // An exact comparison is fair although the radius travels as a half float: between 128 and
        // 256 those lie 0.125 apart, so 250 is held without rounding.
        EXPECT_EQ(copy->blastRadius, 250.0f);
        EXPECT_EQ(copy->glintInterval, 0.05);
        EXPECT_TRUE(copy->bCountedInStatistics);
        EXPECT_TRUE(copy->bBlocksWaveEnd);
        EXPECT_EQ(copy->position, Vector(30.0f, 100.0f));
        EXPECT_GE(copy->rotation.z, -0.7853982f);
        EXPECT_LT(copy->rotation.z, 0.7853982f);
        const std::vector<CollisionCircle*> circles = bombCirclesOf(copy);
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_EQ(circles[0]->offset, Vector(0.0f, 0.0f));
        EXPECT_EQ(circles[0]->radius, 20.0f);
    }
    // Each peer drew its own tilt, and keeps it in flight.
    EXPECT_NE(e->rotation.z, twin->rotation.z);
    const float tilts[2] = {e->rotation.z, twin->rotation.z};
    // The jump's third argument is 1.0 here and 0 in make(). A bomb that took its rotation from it
    // would fail the checks below, and not by chance: 1.0 lies outside the 0.785 either way that a
    // tilt can have.
    b.rig.onServer([&] { NavigatorJumpToRPC::send(e->navigator.get(), Vector(-40.0f, 60.0f), 1.0f, nullptr); });
    b.rig.step(3);
    EXPECT_EQ(e->position, Vector(-40.0f, 60.0f));
    EXPECT_EQ(twin->position, e->position);
    EXPECT_EQ(e->rotation.z, tilts[0]);
    EXPECT_EQ(twin->rotation.z, tilts[1]);
    // Two copies exist, but the server's statistics count one enemy.
    EXPECT_EQ(b.rig.serverController()->getWaveStats().enemiesSpawned.get(), 1);
    // The peers count as in step although their tilts differ, so the tilt has to stay out of
    // whatever this compares.
    EXPECT_TRUE(b.rig.inLockStep());

    // The tilt of a draw: 45 degrees either way.
    struct Case {
        float draw, tilt;
    };
    // The draw's distance from 0.5 is the share of a quarter turn: 0.75 is 0.25 above the middle,
    // and 0.25 of 90 degrees is 22.5, or 0.3927 radians.
    const Case cases[] = {{0.0f, -0.7853982f}, {0.5f, 0.0f}, {0.75f, 0.3926991f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Bomb::tiltFor(c.draw), c.tilt) << c.draw;
}

TEST(Bomb, TenPointsOfDamageKillItOnlyAtTheEasiestSetting) {
    struct Case {
        const char* name;
        int32_t difficulty;
        bool bSecondPlayer;
        int32_t hitPointsLeft;
    };
    // The bomb starts with 10 hit points and each row deals 10, so what is left shows how much got
    // through: all 10, then 5, 3 and 7.
    const Case cases[] = {
        {"difficulty 0, one player", 0, false, 0},
        {"difficulty 1", 1, false, 5},
        {"difficulty 2", 2, false, 7},
        {"difficulty 0, two players", 0, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BombRig b;
        // The second player has to be in the game before the hit, since the number of players
        // changes how much of the damage counts.
        if (c.bSecondPlayer) {
            ASSERT_NE(b.rig.joinLateClient(), nullptr);
        }
        b.setDifficulty(c.difficulty);
        Bomb* e = b.make(Vector(0.0f, 100.0f));
        b.rig.step(3);
        // Kept before the hit because a killed bomb is gone after the steps. From then on both
        // peers are searched by this number, and e is read only in the branch where it survived.
        const int32_t uid = e->objectUID;
        b.hit(e, nullptr, 10);
        b.rig.step(3);
        Bomb* twin = GameRig::twin<Bomb>(b.rig.client, uid);
        if (c.hitPointsLeft == 0) {
            EXPECT_EQ(b.rig.server->lookupObject(uid), nullptr);
            EXPECT_EQ(twin, nullptr);
        } else {
            ASSERT_NE(twin, nullptr);
            EXPECT_EQ(e->hitPoints, c.hitPointsLeft);
            EXPECT_EQ(twin->hitPoints, c.hitPointsLeft);
        }
    }
}

// The shooter's bomb at (0, 100), blast radius 200: a target 100 away is hit
// as the disc reaches it (progress 0.46: 2000 - 1800 x 0.46 = 1172); one 250
// away is not; a second bomb 120 away goes off for the same player and its
// wave reaches a target 180 beyond it (progress 0.86: 452), out of the
// first's reach, as the first target is out of the second's.
TEST(Bomb, ShockWaveHurtsTheEnemiesAroundForTheShootersPlayer) {
    BombRig b;
    ASSERT_NE(b.player, nullptr);
    Bomb* first = b.make(Vector(0.0f, 100.0f));
    Bomb* second = b.make(Vector(0.0f, -20.0f));
    // The target's own circle of 10 counts towards the reach. This one is 220 from the second
    // bomb, so its edge is 210 away and a wave of 200 misses it.
    BombTarget* near = b.target(Vector(0.0f, 200.0f), 5000);
    // 250 from the first bomb and about 277 from the second, so even less the circle of 10 it lies
    // outside both waves.
    BombTarget* far = b.target(Vector(-250.0f, 100.0f), 5000);
    BombTarget* beyond = b.target(Vector(0.0f, -200.0f), 5000);
    GameObject* shooter = b.shooter(true);
    b.rig.step(3);
    PlayerInfo* playerTwin = b.rig.twinOnClient(b.player);
    ASSERT_NE(playerTwin, nullptr);
    const int32_t scoreBefore = b.player->score;
    const int32_t tallyBefore = b.player->damageTally;
    const int32_t secondUID = second->objectUID;

    b.hit(first, shooter, 10);
    b.rig.step(1);
    // One wave, the shooter's, in the player bullets' layer on both peers.
    for (GameController* gc : {b.rig.serverController(), b.rig.clientController()}) {
        const std::vector<Shockwave*> waves = bombChildrenOf<Shockwave>(gc->getLayer(LAYER_PLAYER_BULLETS));
        ASSERT_EQ(waves.size(), 1u);
        EXPECT_EQ(waves[0]->radius, 200.0f);
        EXPECT_EQ(waves[0]->damageAtCentre, 2000);
        EXPECT_EQ(waves[0]->damageAtEdge, 200);
        EXPECT_EQ(waves[0]->damageType, 0x20);
        EXPECT_EQ(waves[0]->rate, 1.0);
        EXPECT_EQ(waves[0]->position, Vector(0.0f, 100.0f));
        // Each peer's wave must name that peer's own copy of the player, hence the choice by
        // controller.
        EXPECT_EQ(waves[0]->getOwningPlayer(), gc == b.rig.serverController() ? b.player : playerTwin);
    }
    // The first wave meets the second bomb's circle of 20 at (120 - 20) / 200 = 0.5 of its
    // progress. The frames must carry it past that point but not to its end, as both waves are
    // counted below.
    b.rig.step(35);
    // The second bomb went off too: two waves, both the player's.
    EXPECT_EQ(b.rig.server->lookupObject(secondUID), nullptr);
    EXPECT_EQ(b.rig.client->lookupObject(secondUID), nullptr);
    for (GameController* gc : {b.rig.serverController(), b.rig.clientController()}) {
        const std::vector<Shockwave*> waves = bombChildrenOf<Shockwave>(gc->getLayer(LAYER_PLAYER_BULLETS));
        ASSERT_EQ(waves.size(), 2u);
        EXPECT_EQ(waves[1]->position, Vector(0.0f, -20.0f));
        EXPECT_EQ(waves[1]->getOwningPlayer(), waves[0]->getOwningPlayer());
    }
    b.rig.step(60);

    const int32_t nearDamage = 5000 - near->hitPoints;
    const int32_t beyondDamage = 5000 - beyond->hitPoints;
    // The disc touches the target's circle at (100 - 10) / 200 = 0.45, and 0.46 is the progress of
    // the frame that finds it. For the target beyond it is (180 - 10) / 200 = 0.85, found at 0.86.
    // The tolerance of 1 leaves room for rounding to whole points.
    EXPECT_NEAR(nearDamage, 1172, 1);
    EXPECT_NEAR(beyondDamage, 452, 1);
    EXPECT_EQ(far->hitPoints, 5000);
    for (BombTarget* t : {near, far, beyond}) EXPECT_EQ(b.rig.twinOnClient(t)->hitPoints, t->hitPoints);
    // Both bombs' points (10 each) and the waves' damage for the player alike.
    for (PlayerInfo* p : {b.player, playerTwin}) {
        // Exactly the bombs' points: the targets live on and bring none, and the play time set in
        // the rig rules out an early-kill bonus.
        EXPECT_EQ(p->score - scoreBefore, 20);
        // Only a lower bound, because damage done to the bombs themselves may be in the tally as
        // well.
        EXPECT_GE(p->damageTally - tallyBefore, nearDamage + beyondDamage);
    }
    EXPECT_EQ(playerTwin->damageTally, b.player->damageTally);
    EXPECT_EQ(b.rig.serverController()->getWaveStats().enemiesKilled.get(), 2);
    EXPECT_EQ(b.rig.clientController()->getWaveStats().enemiesKilled.get(), 2);
    EXPECT_TRUE(b.rig.inLockStep());
}

TEST(Bomb, NoShockWaveWithoutAPlayer) {
    struct Case {
        const char* name;
        bool bShooter;
        bool bOwned;
        int waves;
    };
    const Case cases[] = {
        {"no killer", false, false, 0}, {"an ownerless killer", true, false, 0}, {"the player's shot", true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BombRig b;
        Bomb* e = b.make(Vector(0.0f, 100.0f), 250.0f);
        // Well inside the blast of 250, so whether it is hurt depends on there being a wave and
        // not on distance.
        BombTarget* near = b.target(Vector(50.0f, 100.0f), 5000);
        GameObject* shooter = c.bShooter ? b.shooter(c.bOwned) : nullptr;
        b.rig.step(3);
        const int32_t uid = e->objectUID;
        Sound* bang = findSoundResource(L"explosionMissile");
        // Starts are counted as a difference, so sounds from the steps before the hit do not
        // matter.
        const int bangsBefore = b.rig.soundStarts(bang);
        b.hit(e, shooter, 10);
        b.rig.step(1);
        EXPECT_EQ(b.rig.server->lookupObject(uid), nullptr);
        EXPECT_EQ(bombChildrenOf<Shockwave>(b.serverLayer(LAYER_PLAYER_BULLETS)).size(), static_cast<size_t>(c.waves));
        EXPECT_EQ(bombChildrenOf<Shockwave>(b.rig.clientController()->getLayer(LAYER_PLAYER_BULLETS)).size(),
                  static_cast<size_t>(c.waves));
        // The ring and the bang on the client whoever shot it.
        const std::vector<ExpandingRing*> rings =
            bombChildrenOf<ExpandingRing>(b.rig.clientController()->getLayer(LAYER_EFFECTS_FRONT));
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_EQ(rings[0]->radius, 250.0f);
        // Red 0xFF, green 0x80, blue 0; its alpha fades from the first frame.
        EXPECT_EQ(rings[0]->color & 0x00FFFFFFu, 0x000080FFu);
        EXPECT_EQ(rings[0]->innerLag, 0.5);
        EXPECT_EQ(rings[0]->rate, 1.0);
        EXPECT_TRUE(bombChildrenOf<ExpandingRing>(b.serverLayer(LAYER_EFFECTS_FRONT)).empty());
        EXPECT_EQ(b.rig.soundStarts(bang) - bangsBefore, 1);
        // Enough frames for a wave to touch the target: (50 - 10) / 250 = 0.16 of its progress.
        b.rig.step(10);
        EXPECT_EQ(near->hitPoints < 5000, c.waves == 1);
        EXPECT_TRUE(b.rig.inLockStep());
    }
}

TEST(Bomb, OneGlintPerFrameFromTheFuseOnClients) {
    BombRig b;
    Bomb* e = b.make(Vector(0.0f, 100.0f));
    b.rig.step(3);
    Bomb* twin = b.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    OqaBase* clientLayer = b.rig.clientController()->getLayer(LAYER_EFFECTS_MIDDLE);
    OqaBase* serverLayer = b.serverLayer(LAYER_EFFECTS_MIDDLE);
    EXPECT_TRUE(bombChildrenOf<GlintEffect>(serverLayer).empty());
    EXPECT_FALSE(bombChildrenOf<GlintEffect>(clientLayer).empty());

    struct Case {
        float tilt;
        double delta;
        int glints;
        double timer;
        // The fuse is 20 right and 5 up from the bomb's centre at (0, 100), giving (20, 105). A
        // quarter turn makes that offset (-5, 20), so the tip moves to (-5, 120).
        Vector tip;
    };
    // From a timer at 0; a long frame makes one glint and drops its remainder.
    const Case cases[] = {
        {0.0f, 0.08, 1, 0.0, Vector(20.0f, 105.0f)},
        {0.0f, 0.03, 0, 0.03, Vector()},
        {HALF_PI, 0.03, 1, 0.0, Vector(-5.0f, 120.0f)},
        {0.0f, 0.05, 1, 0.0, Vector(20.0f, 105.0f)},
        {0.0f, 0.5, 1, 0.0, Vector(20.0f, 105.0f)},
    };
    twin->glintTimer = 0.0;
    clientLayer->deleteChildren();
    // The rows share one timer, so their order matters. 0.08 makes a glint and resets it; 0.03
    // only fills it to 0.03; another 0.03 brings 0.06, past the interval of 0.05, and makes the
    // next. Exactly 0.05 is enough too, and 0.5 makes one glint, not ten.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        b.rig.onClient([&] {
            twin->rotation.z = c.tilt;
            twin->updateVisuals();
            const size_t before = bombChildrenOf<GlintEffect>(clientLayer).size();
            // Ticked directly instead of through rig.step, so the frame can have the row's length.
            twin->tick(b.rig.time, c.delta);
            const std::vector<GlintEffect*> glints = bombChildrenOf<GlintEffect>(clientLayer);
            // A failed ASSERT leaves only this lambda; the loop goes on with the next row.
            ASSERT_EQ(glints.size() - before, static_cast<size_t>(c.glints));
            EXPECT_DOUBLE_EQ(twin->glintTimer, c.timer);
            // With no new glint, back() would be the one left from an earlier row.
            if (c.glints == 0) return;
            auto* particle = static_cast<GlintParticle*>(glints.back()->firstChild);
            ASSERT_NE(particle, nullptr);
            EXPECT_EQ(particle->next, nullptr);
            EXPECT_NEAR(particle->start.x, c.tip.x, 1e-4f);
            EXPECT_NEAR(particle->start.y, c.tip.y, 1e-4f);
            EXPECT_EQ(particle->color, 0xFFFFFFFFu);
        });
    }
    // None on the server, however long its frame.
    b.rig.onServer([&] { e->tick(b.rig.time, 0.5); });
    EXPECT_TRUE(bombChildrenOf<GlintEffect>(serverLayer).empty());
}

TEST(Bomb, LateJoinerGetsTheBlastRadius) {
    BombRig b;
    Bomb* e = b.make(Vector(0.0f, 100.0f), 250.0f);
    b.rig.step(3);
    b.hit(e, nullptr, 0);
    // The bomb was made before this client joined, so its radius has to arrive with the copied
    // state and not with the construct call the first client got.
    GameClient* late = b.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* joined = GameRig::twin<Bomb>(late, e->objectUID);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->blastRadius, 250.0f);
    EXPECT_EQ(joined->hitPoints, 10);
    EXPECT_EQ(joined->position, e->position);
}

TEST(BombMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        // Runs on the server and fills the packet that the loop then delivers to the client; the
        // reason is the text the client's log must hold.
        std::function<void(GameRig&, Bomb*, Packet&)> write;
        const char* reason;
    };
    const Case cases[] = {
        {"a radius past the half floats",
         [](GameRig& rig, Bomb* e, Packet& p) {
             BombConstructRPC call(e, 200.0f);
             rig.server->queueRPC(&call, &p);
             // The radius is the call's last value, so its half float is the packet's last two
             // bytes, low byte first. 0x7FFF has every exponent bit set, which no finite half
             // float has.
             p.buffer[p.usedLength() - 2] = 0xFF;
             p.buffer[p.usedLength() - 1] = 0x7F;
         },
         "bad half float"},
        {"a state whose radius is past the half floats",
         [](GameRig& rig, Bomb* e, Packet& p) {
             // A radius no other field of the state holds, found by its code and spoiled.
             const float kept = e->blastRadius;
             // Half floats hold 1234 exactly, as 0x64D2, so the bytes to look for are D2 and then
             // 64. The real radius goes back right after the copy is written, leaving the server's
             // bomb as it was.
             e->blastRadius = 1234.0f;
             rig.server->sendCopyObject(e, &p);
             e->blastRadius = kept;
             const uint16_t code = Packet::floatToHalf(1234.0f);
             int found = 0;
             for (int i = 0; i + 1 < static_cast<int>(p.usedLength()); ++i)
                 if (p.buffer[i] == static_cast<uint8_t>(code) && p.buffer[i + 1] == static_cast<uint8_t>(code >> 8)) {
                     p.buffer[i] = 0xFF;
                     p.buffer[i + 1] = 0x7F;
                     ++found;
                 }
             // More than one match would mean that another field was spoiled too, and none that
             // the packet is still good; either way the refusal would prove nothing about the
             // radius.
             ASSERT_EQ(found, 1);
         },
         "bad half float"},
        {"a death whose killer is a navigator",
         [](GameRig& rig, Bomb* e, Packet& p) {
             BombOnDeathRPC call(e, nullptr);
             // Put in past the constructor, which was given a null killer. The navigator is an
             // object the client knows, so the refusal has to come from its class and not from a
             // failed lookup.
             std::get<0>(call.arguments) = e->navigator.get();
             rig.server->queueRPC(&call, &p);
         },
         "wrong class"},
    };
    // A refused packet ends the client's game, so each row needs a rig of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BombRig b;
        Bomb* e = b.make(Vector(0.0f, 100.0f));
        b.rig.step(3);
        // Without a twin the packet could be refused for naming an unknown object instead of for
        // the spoiled value.
        ASSERT_NE(b.rig.twinOnClient(e), nullptr);
        Packet hostile(PACKET_NETWORK);
        b.rig.onServer([&] { c.write(b.rig, e, hostile); });
        EXPECT_FALSE(RolePair::deliver(hostile, b.rig.client));
        EXPECT_EQ(b.rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(b.rig.readLog().find(c.reason), std::string::npos) << b.rig.readLog();
        // The rig must still step after the client has left the game.
        b.rig.step(3);
    }
}
