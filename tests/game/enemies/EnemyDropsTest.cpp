// What a dying enemy drops, rolled on the server against a seeded
// program-wide generator and handed to the collectibles layer everywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "EnemyProbes.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Context.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleCoin.h"
#include "game/collectibles/CollectibleFood.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/collectibles/CollectibleKey.h"
#include "game/controller/GameController.h"
#include "game/waves/Wave.h"
#include "platform/ProgramRandom.h"
#include "support/GameRig.h"

namespace {

// Tally of what lies in one peer's collectibles layer. The type vectors keep the layer's child
// order, so a test can compare them as sequences and not only as counts.
struct DroppedItems {
    int atoms = 0, gifts = 0, keys = 0, coins = 0, foods = 0;
    std::vector<int32_t> coinTypes, foodKinds, giftTypes;
    int total() const { return atoms + gifts + keys + coins + foods; }
};

// Walks the layer's child list once and sorts the children by dynamic_cast, so a child of another
// class is simply not counted. Because the role is an argument, the same tally can be read from
// the server and from the client.
DroppedItems dropsOf(NetRole* role) {
    DroppedItems d;
    OqaBase* layer = GameRig::controllerOf(role)->getLayer(LAYER_COLLECTIBLES);
    for (BasicLink* link = layer->firstChild; link; link = link->next) {
        OqaBase* o = static_cast<OqaBase*>(link);
        if (dynamic_cast<CollectibleAtom*>(o)) ++d.atoms;
        if (auto* g = dynamic_cast<CollectibleGift*>(o)) {
            ++d.gifts;
            d.giftTypes.push_back(g->weaponType);
        }
        if (dynamic_cast<CollectibleKey*>(o)) ++d.keys;
        if (auto* c = dynamic_cast<CollectibleCoin*>(o)) {
            ++d.coins;
            d.coinTypes.push_back(c->coinType);
        }
        if (auto* f = dynamic_cast<CollectibleFood*>(o)) {
            ++d.foods;
            d.foodKinds.push_back(f->foodKind);
        }
    }
    return d;
}

// Arguments of one setCarried call: which kind the enemy carries, how many, and the chance that
// its roll succeeds.
struct Row {
    int kind;
    int32_t count;
    float probability;
};

// An enemy carrying the rows dies on the server (from a hit on every peer);
// the rig steps until both peers have its drops.
struct DropRun {
    GameRig rig{fullGame()};
    GameController* gc = nullptr;

    DropRun() {
        // The pick-ups' pictures and sounds.
        rig.addDataSetStubs(10);
        gc = GameRig::controllerOf(rig.server);
    }

    // The enemy has one hit point, so a hit of 10 is enough to kill it. Seeding comes after the
    // two settling steps and directly before the hit; done earlier, draws made during those steps
    // would shift the sequence the death sees.
    ProbeEnemy* kill(const std::vector<Row>& rows, uint32_t seed, Vector where = Vector(0.0f, 0.0f)) {
        ProbeEnemy* enemy = makeEnemyOnServer<ProbeEnemy>(rig, gc->getLayer(LAYER_ENEMIES), 1);
        rig.onServer([&] {
            enemy->position = where;
            enemy->updateVisuals();
            for (const Row& r : rows) enemy->setCarried(r.kind, r.count, r.probability);
        });
        rig.step(2);
        seedProgramRandom(seed);
        rig.onServer([&] { enemy->hit(nullptr, 10, 1, false); });
        rig.step(3);
        return enemy;
    }
};

}  // namespace

TEST(EnemyDrops, KindsAndLimits) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        int32_t powerupsBefore;
        bool bBossWave;
        bool bNoPowerups;
        int atoms, gifts, keys, coins, foods;
    };
    // Kinds 0 to 2 form one group: a failed roll passes on to the next kind, but a reached atom
    // limit ends the group with nothing. A row's count is cut to what the limit leaves: three
    // gifts with one power-up already spawned give 2 - 1 = 1, and in a boss wave 19 before leaves
    // 20 - 19 = 1.
    const Case cases[] = {
        {"atoms only from kinds 0-2", {{0, 1, 1.0f}, {1, 1, 1.0f}, {2, 1, 1.0f}}, 0, false, false, 1, 0, 0, 0, 0},
        {"gift when the atom fails its roll", {{0, 1, 0.0f}, {1, 1, 1.0f}, {2, 1, 1.0f}}, 0, false, false, 0, 1, 0, 0, 0},
        {"food 1 after kinds 0 and 1", {{2, 1, 1.0f}}, 0, false, false, 0, 0, 0, 0, 1},
        {"atom limit reached: nothing of the group", {{0, 1, 1.0f}, {1, 1, 1.0f}, {2, 1, 1.0f}}, 1, false, false,
         0, 0, 0, 0, 0},
        {"kind 3 makes nothing", {{3, 5, 1.0f}}, 0, false, false, 0, 0, 0, 0, 0},
        {"count 2 atoms from none spawned", {{0, 2, 1.0f}}, 0, false, false, 1, 0, 0, 0, 0},
        {"count 2 atoms from one spawned", {{0, 2, 1.0f}}, 1, false, false, 0, 0, 0, 0, 0},
        {"boss wave: atoms up to 10", {{0, 2, 1.0f}}, 9, true, false, 1, 0, 0, 0, 0},
        {"boss wave: no atom at 10", {{0, 1, 1.0f}}, 10, true, false, 0, 0, 0, 0, 0},
        {"gifts up to 2", {{1, 3, 1.0f}}, 1, false, false, 0, 1, 0, 0, 0},
        {"boss wave: gifts up to 20", {{1, 3, 1.0f}}, 19, true, false, 0, 1, 0, 0, 0},
        {"boss wave: no gift at 20", {{1, 1, 1.0f}}, 20, true, false, 0, 0, 0, 0, 0},
        {"no power-ups: no atom", {{0, 1, 1.0f}}, 0, false, true, 0, 0, 0, 0, 0},
        {"no power-ups: gifts still", {{1, 1, 1.0f}}, 0, false, true, 0, 1, 0, 0, 0},
        {"key, coins, food", {{4, 1, 1.0f}, {6, 2, 1.0f}, {16, 1, 1.0f}, {14, 1, 1.0f}}, 0, false, false,
         0, 0, 1, 2, 2},
        {"zero count or probability", {{6, 0, 1.0f}, {8, 3, 0.0f}, {9, 3, -1.0f}}, 0, false, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropRun run;
        Wave wave;
        wave.bBossWave = c.bBossWave;
        run.gc->setCurrentWave(&wave);
        run.gc->getAwards().waveStats.powerupsSpawned.set(c.powerupsBefore);
        // With unlockable 22 set, the kind 0 row drops nothing while the kind 1 row still gives
        // its gift.
        run.gc->setMissionUnlockable(22, c.bNoPowerups);
        run.kill(c.rows, 77);
        // The same counts must hold on both peers, so a drop that is made on the server alone
        // fails here.
        for (NetRole* role : {static_cast<NetRole*>(run.rig.server), static_cast<NetRole*>(run.rig.client)}) {
            const DroppedItems d = dropsOf(role);
            EXPECT_EQ(d.atoms, c.atoms);
            EXPECT_EQ(d.gifts, c.gifts);
            EXPECT_EQ(d.keys, c.keys);
            EXPECT_EQ(d.coins, c.coins);
            EXPECT_EQ(d.foods, c.foods);
        }
        // Atoms and gifts count as power-ups spawned.
        EXPECT_EQ(run.gc->getAwards().waveStats.powerupsSpawned.get(), c.powerupsBefore + c.atoms + c.gifts);
        EXPECT_TRUE(run.rig.inLockStep());
        // The wave is a local declared after the run and is destroyed before it, so the controller
        // must let go of the pointer first.
        run.gc->setCurrentWave(nullptr);
    }
}

TEST(EnemyDrops, TypesOfFixedAndRandomKinds) {
    {
        DropRun run;
        // The rows are given out of numerical order, kinds 6 and 16 first, yet the drops come out
        // by kind number. Kind 2 gives its food because the enemy carries neither kind 0 nor kind
        // 1.
        run.kill({{6, 1, 1.0f}, {16, 1, 1.0f}, {2, 1, 1.0f}, {5, 1, 1.0f}, {8, 1, 1.0f}, {9, 1, 1.0f}, {10, 1, 1.0f},
                  {11, 1, 1.0f}, {12, 1, 1.0f}, {13, 1, 1.0f}, {14, 1, 1.0f}},
                 5);
        // Read against the roll order, the kinds map to foods as 2 to 1, 5 to 2, 8 to 9, 9 to 8,
        // 10 to 7, 11 to 3, 12 to 4, 13 to 5, 14 to 6 and 16 to 0. The coin of kind 6 has type 2.
        const DroppedItems d = dropsOf(run.rig.client);
        EXPECT_EQ(d.coinTypes, std::vector<int32_t>({2}));
        // Kinds in roll order: 2, 5, 8-14, 16.
        EXPECT_EQ(d.foodKinds, std::vector<int32_t>({1, 2, 9, 8, 7, 3, 4, 5, 6, 0}));
    }
    // Kind 7 draws the roll, then two values and the coin's animation phase;
    // kind 15 the roll, then one and the food's spin and angle.
    uint32_t x = 4242;
    // Mirrors the program-wide generator: x is held by reference, wraps at 32 bits, and its upper
    // half (0 to 65535) is the value drawn.
    auto draw = [&x] {
        x = x * 214013u + 2531011u;
        return x >> 16;
    };
    DropRun random;
    random.kill({{7, 6, 1.0f}, {15, 6, 1.0f}}, 4242);
    std::vector<int32_t> coins, foods;
    // The row's probability roll is made once, not per item. Its value does not matter at
    // probability 1, but it must be taken to keep the mirror in step.
    draw();
    for (int i = 0; i < 6; ++i) {
        // Both draws are taken for each coin, and the second can override the first. After the
        // roll, seed 4242 draws 54939 and 8669, about 0.84 and 0.13: neither is under its
        // threshold, so the first coin has type 0.
        int32_t type = static_cast<float>(draw()) / 65536.0f < 0.25f ? 1 : 0;
        if (static_cast<float>(draw()) / 65536.0f < 0.0625f) type = 2;
        draw();
        coins.push_back(type);
    }
    draw();
    for (int i = 0; i < 6; ++i) {
        // The two low bits pick one of the foods 3 to 6; low bits of 2, for example, give food 5.
        foods.push_back(3 + static_cast<int32_t>(draw() & 3));
        draw();
        draw();
    }
    const DroppedItems r = dropsOf(random.rig.client);
    EXPECT_EQ(r.coinTypes, coins);
    EXPECT_EQ(r.foodKinds, foods);
}

TEST(EnemyDrops, NothingOffScreen) {
    DropRun run;
    // A camera that sees the logical screen around the origin.
    Context view;
    // The view is a local, so the global context pointer has to be put back before the test
    // returns.
    Context* saved = OQA->currentContext;
    OQA->currentContext = &view;
    run.kill({{4, 1, 1.0f}, {6, 1, 1.0f}}, 1, Vector(0.0f, -4096.0f));
    EXPECT_EQ(dropsOf(run.rig.server).total(), 0);
    // The first kill left nothing, so a total of 2 on the same rig comes from this enemy's key and
    // coin alone.
    run.kill({{4, 1, 1.0f}, {6, 1, 1.0f}}, 1, Vector(100.0f, 50.0f));
    EXPECT_EQ(dropsOf(run.rig.server).total(), 2);
    OQA->currentContext = saved;
}

TEST(EnemyDrops, RandomGiftTypeFollowsPlanetAndOptions) {
    GameRig rig{fullGame()};
    GameController* gc = GameRig::controllerOf(rig.server);
    struct Case {
        int32_t planet;
        std::vector<int> options;
        std::set<int32_t> types;
    };
    // Higher planets widen the list: planet 1 adds types 4 and 12 to planet 0's four, and planet 2
    // adds 9 and 11. Options can stand in for planets: option 15 on planet 0 gives the same set as
    // option 16 on planet 3.
    const Case cases[] = {
        {0, {}, {0, 1, 2, 10}},
        {0, {15, 16, 17, 27}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {11, {16, 17, 27}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {1, {}, {0, 1, 2, 4, 10, 12}},
        {2, {}, {0, 1, 2, 4, 9, 10, 11, 12}},
        {3, {16}, {0, 1, 2, 4, 7, 8, 9, 10, 11, 12}},
        {4, {16}, {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12}},
        {0, {15}, {0, 1, 2, 4, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planet * 100 + static_cast<int>(c.options.size()));
        gc->setPlanet(c.planet);
        // The controller is shared by the cases, so options left over from the previous one would
        // widen this list.
        for (int i = 0; i < NUM_UNLOCKABLES; ++i) gc->setUnlockable(i, false);
        for (int k : c.options) gc->setUnlockable(k, true);
        std::set<int32_t> seen;
        seedProgramRandom(3);
        rig.onServer([&] {
            // The longest list has 13 types, so 2000 draws leave practically no chance of missing
            // one, and the fixed seed makes the outcome repeatable.
            for (int i = 0; i < 2000; ++i) seen.insert(Enemy::randomGiftType(false));
        });
        EXPECT_EQ(seen, c.types);
    }
    // The program-wide draw modulo the list's length indexes the list.
    gc->setPlanet(0);
    // The last case left option 15 on; without clearing it the list would be longer than the four
    // types compared below.
    for (int i = 0; i < NUM_UNLOCKABLES; ++i) gc->setUnlockable(i, false);
    seedProgramRandom(11);
    uint32_t x = 11;
    const int32_t list[] = {0, 1, 2, 10};
    rig.onServer([&] {
        for (int i = 0; i < 8; ++i) {
            x = x * 214013u + 2531011u;
            // From seed 11 the first state is 11 * 214013 + 2531011 = 4885154, whose upper half is
            // 74; 74 % 4 = 2 picks type 2. The order of the list matters here, not just its
            // contents.
            EXPECT_EQ(Enemy::randomGiftType(false), list[(x >> 16) % 4]);
        }
    });
}
