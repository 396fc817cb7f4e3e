// The gift box and the atom: their drift against the scroll direction, the
// weapon change and the power steps they give, their bonuses, sounds and
// counts, the gift's colours and the reserved atom.
#include <gtest/gtest.h>

#include <cmath>

#include "PickupRig.h"
#include "app/Stats.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Context.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleAtomRPCs.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/collectibles/CollectibleGiftRPCs.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/vocabulary/Tally.h"
#include "game/weapons/Weapon.h"

namespace {

// A player whose ship carries that weapon at that level, and a probe ship
// of the player's far from the origin.
struct PowerupGame {
    // Owns both peers and everything the two pointers below refer to, so they are valid only as
    // long as this object. One game per case also starts scores, counts and tallies from zero.
    PickupRig p;
    PlayerInfo* ann = nullptr;
    ProbeShip* probe = nullptr;

    // The order matters: the player and ship are stepped once before the weapon is sent to the
    // player's object, and the second step brings the weapon to the client before a test makes its
    // pick-up.
    PowerupGame(int32_t type, int32_t level) {
        p.rig.addDataSetStubs(4);
        ann = p.addPlayer(0);
        // At -300 the probe cannot touch a pick-up at the origin until touch() moves it. Its
        // radius of 40 allows for drift: under 100 units per second for seven frames of 0.02 s is
        // less than 14 units.
        probe = p.addShip(ann, -300, 0, 40.0f);
        p.rig.step(1);
        p.rig.onServer([&] { PlayerObjectInstallWeaponRPC::send(ann->pPlayerObject.get(), type, level); });
        p.rig.step(1);
    }
    // The probe flies onto the origin.
    void touch() {
        // Sent as a call to every peer rather than written into the server's object, so the
        // client's ship moves too.
        p.rig.onServer([&] { GameObjectSetPositionRPC::send(probe, Vector(0, 0)); });
        p.rig.step(3);
    }
    // Reads the given peer's own copy of the player. That copy and its player object must exist,
    // while the weapon itself may be null, which callers check first.
    static Weapon* weaponOn(NetRole* role, const PlayerInfo* player) {
        return GameRig::twin<PlayerInfo>(role, player->objectUID)->pPlayerObject->primaryWeapon.get();
    }
    // Index 0 is the server and anything else the client, which lets a test loop over both and
    // trace the number.
    NetRole* roles(int i) const {
        return i == 0 ? static_cast<NetRole*>(p.rig.server) : static_cast<NetRole*>(p.rig.client);
    }
};

}  // namespace

// A gift of the type already carried adds one power level; another type replaces the weapon and
// keeps the level. The full power bonus comes only on reaching 20, so 19 to 20 with type 3 gives
// 1,000 + 3,000 + 100,000 = 104,000, while 20 to 21 gives just 4,000.
TEST(CollectibleGift, WeaponChangeOrPowerStep) {
    struct Case {
        const char* name;
        int32_t shipType, shipLevel, giftType;
        int32_t type, level;
        int32_t maxPowerBonuses, score;
    };
    // Score: "Weapon switch" 1,000 + 1,000 x the gift's type; "Max power!" 100,000.
    const Case cases[] = {
        {"same weapon, 19 to 20: full power", 3, 19, 3, 3, 20, 1, 104000},
        {"same weapon, 20 to 21: no second full power", 3, 20, 3, 3, 21, 0, 4000},
        {"same weapon, 7 to 8", 0, 7, 0, 0, 8, 0, 1000},
        {"another weapon keeps level 7", 3, 7, 5, 5, 7, 0, 6000},
        {"another weapon at 19 stays at 19", 12, 19, 11, 11, 19, 0, 12000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerupGame g(c.shipType, c.shipLevel);
        Sound* sound = g.p.rig.addSound(L"switchWeaponSound");
        // The gift has to exist on both peers before the probe arrives, hence the step between
        // making it and touch().
        g.p.make<CollectibleGift>([&](CollectibleGift* gift) { gift->construct(c.giftType, Vector(0, 0)); });
        g.p.rig.step(1);
        g.touch();
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            NetRole* role = g.roles(i);
            // Fetched after the collection, because a change of type may put a different weapon
            // object in place of the one installed at the start.
            Weapon* weapon = PowerupGame::weaponOn(role, g.ann);
            ASSERT_NE(weapon, nullptr);
            EXPECT_EQ(weapon->weaponType, c.type);
            EXPECT_EQ(weapon->powerLevel, c.level);
            EXPECT_EQ(GameRig::twin<PlayerInfo>(role, g.ann->objectUID)->score, c.score);
            Stats& stats = GameRig::controllerOf(role)->getWaveStats();
            EXPECT_EQ(stats.powerupsSpawned.get(), 1);
            EXPECT_EQ(stats.powerupsCollected.get(), 1);
            EXPECT_EQ(PickupRig::countPickups(role), 0);
        }
        // The server tallies the bonuses of a local game.
        EXPECT_EQ(g.p.gc->getAwards().tallies[TALLY_BONUSES + static_cast<int>(PlayerInfo::BONUS_MAXPOWER)],
                  c.maxPowerBonuses);
        // The weapon bonus is given once even when the type stays the same and only the level
        // rises.
        EXPECT_EQ(g.p.gc->getAwards().tallies[TALLY_BONUSES + static_cast<int>(PlayerInfo::BONUS_WEAPON)], 1);
        // Only the client plays the sound.
        EXPECT_EQ(g.p.rig.soundStarts(sound), 1);
        EXPECT_TRUE(g.p.rig.inLockStep(false));
    }
}

// The box and the bow are tinted separately, both from the weapon type alone, so the server's gift
// and the client's copy must agree without any colour being compared between them.
TEST(CollectibleGift, ColoursByWeaponType) {
    struct Case {
        int32_t type;
        uint32_t box, bow;
    };
    const Case cases[] = {
        {0, 0xff0000c0u, 0xff0040ffu},  {3, 0xffff0000u, 0xffff4000u},  {6, 0xff808080u, 0xff404040u},
        {10, 0xff404040u, 0xffffff00u}, {12, 0xff006080u, 0xff00c0ffu},
    };
    PickupRig p;
    p.rig.addDataSetStubs(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CollectibleGift* gift =
            p.make<CollectibleGift>([&](CollectibleGift* g) { g->construct(c.type, Vector(0, 100)); });
        p.rig.step(1);
        for (CollectibleGift* copy : {gift, p.rig.twinOnClient(gift)}) {
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->weaponType, c.type);
            EXPECT_EQ(copy->color, c.box);
            EXPECT_EQ(copy->bow.color, c.bow);
        }
    }
}

TEST(CollectibleGift, BowFollowsTheBoxFrame) {
    PickupRig p;
    p.rig.addDataSetStubs(4);
    CollectibleGift* gift = p.make<CollectibleGift>([](CollectibleGift* g) { g->construct(4, Vector(0, 100)); });
    p.rig.step(1);
    CollectibleGift* copy = p.rig.twinOnClient(gift);
    ASSERT_NE(copy, nullptr);
    // Of four frames only the first three show.
    bool shown[4] = {};
    // Sixty frames, 1.2 s, are enough for each of the three used frames to come up at least once.
    for (int i = 0; i < 60; ++i) {
        p.rig.step(1);
        int k = 0;
        while (k < 4 && copy->boxFrames->skins[k] != copy->pSkin) ++k;
        ASSERT_LT(k, 4);
        shown[k] = true;
        // Box and bow have their own skin tables but share one index. A bow that lagged by a frame
        // would show here as a different k.
        EXPECT_EQ(copy->bow.pSkin, copy->bowFrames->skins[k]);
        EXPECT_EQ(copy->bow.position, copy->position);
    }
    EXPECT_TRUE(shown[0] && shown[1] && shown[2]);
    EXPECT_FALSE(shown[3]);
    // The server does not animate.
    EXPECT_EQ(gift->pSkin, gift->boxFrames->skins[0]);
}

// The direction is the negated cosine and sine of the target angle. For pi/2, rounded to
// 1.5703125, that is (-0.00048, -1): the pick-up drifts down, with a slight lean from the
// rounding.
TEST(CollectiblePowerup, DriftAgainstTheScrollTarget) {
    struct Case {
        float target;
        float dirX, dirY;
    };
    // The target is taken as a half float: pi/2 as 1.5703125, pi as 3.140625.
    const Case cases[] = {
        {1.5707964f, -0.00048383f, -0.99999988f}, {0.0f, -1.0f, 0.0f}, {3.1415927f, 0.99999953f, -0.00096765f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        PickupRig p;
        p.rig.addDataSetStubs(4);
        // The target is set on both peers before anything is made, because construct() turns it
        // into a velocity that stays fixed for the later checks.
        for (NetRole* role : {static_cast<NetRole*>(p.rig.server), static_cast<NetRole*>(p.rig.client)})
            GameRig::controllerOf(role)->getScrollDirection().setValue(c.target);
        CollectibleGift* gift = p.make<CollectibleGift>([](CollectibleGift* g) { g->construct(1, Vector(10, 20)); });
        CollectibleAtom* atom = p.make<CollectibleAtom>([](CollectibleAtom* a) { a->construct(nullptr, Vector(10, 20)); });
        // The speed is random between 50 and 100, so the velocity is divided by it and only the
        // direction is compared. The tolerance of 1e-5 is far below the 0.00048 that the rounding
        // causes.
        for (const Vector& v : {gift->velocity, atom->velocity}) {
            const float speed = std::hypot(v.x, v.y);
            EXPECT_GE(speed, 50.0f);
            EXPECT_LT(speed, 100.0f);
            EXPECT_NEAR(v.x / speed, c.dirX, 1e-5f);
            EXPECT_NEAR(v.y / speed, c.dirY, 1e-5f);
        }
        // Half a second of drift on both peers.
        const Vector before = gift->position;
        // 25 frames of 0.02 s make the half second by which the velocity is multiplied below.
        for (int i = 0; i < 25; ++i) p.rig.step(1);
        EXPECT_NEAR(gift->position.x, before.x + gift->velocity.x * 0.5f, 0.01f);
        EXPECT_NEAR(gift->position.y, before.y + gift->velocity.y * 0.5f, 0.01f);
        EXPECT_EQ(p.rig.twinOnClient(gift)->position, gift->position);
    }
}

// A pick-up out of sight goes unless its velocity brings it back. Moving along the edge counts as
// leaving: at (2000, 0) with velocity (0, -80) it never comes nearer, so it is removed. Unlike
// popcorn, one above the screen that moves up goes as well.
TEST(CollectiblePowerup, LeavesOnlyOutOfSightAndMovingAway) {
    struct Case {
        const char* name;
        Vector position, velocity;
        bool bGone;
    };
    const Case cases[] = {
        {"in sight", {0, 0}, {0, -80}, false},
        {"below, moving down", {0, -2000}, {0, -80}, true},
        {"below, coming back", {0, -2000}, {0, 80}, false},
        {"right, moving along", {2000, 0}, {0, -80}, true},
        {"left, coming back", {-2000, 0}, {60, 0}, false},
        {"above, moving up", {0, 2000}, {0, 50}, true},
    };
    PickupRig p;
    p.rig.addDataSetStubs(4);
    // A camera that sees the logical screen around the origin.
    Context view;
    // The visibility check in tick() uses the current context. The one installed here is a local
    // variable, so the old pointer must be put back before the test returns.
    Context* saved = OQA->currentContext;
    OQA->currentContext = &view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollectibleAtom* atom = p.make<CollectibleAtom>([](CollectibleAtom* a) { a->construct(nullptr, Vector(0, 0)); });
        p.rig.onServer([&] {
            // Position and velocity are written before updateVisuals(), so the tick judges the new
            // place and not the one from construct().
            atom->position = c.position;
            atom->velocity = c.velocity;
            atom->updateVisuals();
            atom->visibilityFrame = -1;
            // No time passes in this tick, so the atom is judged exactly where the case put it.
            atom->tick(0.0, 0.0);
        });
        // The request is checked rather than the removal, since no frame is stepped after the
        // tick.
        EXPECT_EQ(atom->bDestroyRequested, c.bGone);
    }
    OQA->currentContext = saved;
}

// An atom always adds one level and keeps the weapon type. From 19 the score is 1,000 + 100 x 20 +
// 100,000 = 103,000; from 20 it is 1,000 + 2,100 = 3,100, as full power is rewarded only at 20
// itself.
TEST(CollectibleAtom, PowerStepReservationAndCounts) {
    // ANN reserves the atom for the player whose probe takes it. BOB_GONE reserves it for the
    // other player, whose record is deleted while Ann's ship is already waiting on the atom.
    enum Reservation { NONE, ANN, BOB_GONE };
    struct Case {
        const char* name;
        int32_t level;
        Reservation reserved;
        int32_t after, score, maxPowerBonuses, spawned, collected;
    };
    // Score: "Firepower" 1,000 + 100 x the new level; "Max power!" 100,000.
    const Case cases[] = {
        {"19 to 20: full power", 19, NONE, 20, 103000, 1, 1, 1},
        {"20 to 21", 20, NONE, 21, 3100, 0, 1, 1},
        {"reserved, 7 to 8: not counted", 7, ANN, 8, 1800, 0, 0, 0},
        {"reserved for a player who left: taken, not counted", 0, BOB_GONE, 1, 1100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerupGame g(2, c.level);
        PlayerInfo* bob = g.p.addPlayer(1);
        // Bob's ship stands on the far side from the probe, so neither touches the atom before it
        // is moved there.
        ProbeShip* bobShip = g.p.addShip(bob, 300, 0);
        g.p.rig.step(1);
        Sound* sound = g.p.rig.addSound(L"powerupWeaponSound");
        PlayerInfo* reserved = c.reserved == ANN ? g.ann : c.reserved == BOB_GONE ? bob : nullptr;
        CollectibleAtom* atom =
            g.p.make<CollectibleAtom>([&](CollectibleAtom* a) { a->construct(reserved, Vector(0, 0)); });
        g.p.rig.step(1);
        if (c.reserved == ANN) {
            // Bob's ship on Ann's atom leaves it alone.
            g.p.rig.onServer([&] { GameObjectSetPositionRPC::send(bobShip, Vector(0, 0)); });
            g.p.rig.step(3);
            // If Bob had taken the atom, Ann's checks below would have nothing to test, so the
            // case stops here.
            ASSERT_EQ(PickupRig::countPickups(g.p.rig.client), 1);
            // No step is needed here, as touch() steps the frames that carry both moves.
            g.p.rig.onServer([&] { GameObjectSetPositionRPC::send(bobShip, Vector(300, 0)); });
        }
        g.touch();
        if (c.reserved == BOB_GONE) {
            // Ann's ship on Bob's atom leaves it alone until Bob's record goes.
            ASSERT_EQ(PickupRig::countPickups(g.p.rig.client), 1);
            // Each peer must point at its own record of Bob; the server's pointer would mean
            // nothing on the client.
            EXPECT_EQ(g.p.rig.twinOnClient(atom)->reservedPlayer.get(), g.p.rig.twinOnClient(bob));
            // Once the record is gone the reservation no longer holds. Ann's ship has not moved
            // since touch(), so the atom goes to her without a new approach.
            g.p.rig.onServer([&] { bob->requestDelete(); });
            g.p.rig.step(3);
        }
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            NetRole* role = g.roles(i);
            Weapon* weapon = PowerupGame::weaponOn(role, g.ann);
            ASSERT_NE(weapon, nullptr);
            EXPECT_EQ(weapon->weaponType, 2);
            EXPECT_EQ(weapon->powerLevel, c.after);
            EXPECT_EQ(GameRig::twin<PlayerInfo>(role, g.ann->objectUID)->score, c.score);
            Stats& stats = GameRig::controllerOf(role)->getWaveStats();
            // An atom made with a reservation stays out of both counts, even when the reservation
            // has lapsed by the time it is taken. The score and the bonus are still given.
            EXPECT_EQ(stats.powerupsSpawned.get(), c.spawned);
            EXPECT_EQ(stats.powerupsCollected.get(), c.collected);
            EXPECT_EQ(PickupRig::countPickups(role), 0);
        }
        EXPECT_EQ(g.p.gc->getAwards().tallies[TALLY_BONUSES + static_cast<int>(PlayerInfo::BONUS_MAXPOWER)],
                  c.maxPowerBonuses);
        EXPECT_EQ(g.p.gc->getAwards().tallies[TALLY_BONUSES + static_cast<int>(PlayerInfo::BONUS_FIREPOWER)], 1);
        EXPECT_EQ(g.p.rig.soundStarts(sound), 1);
    }
}

TEST(CollectibleAtom, HaloInThePlayersColourWhileReserved) {
    PickupRig p;
    p.rig.addDataSetStubs(4);
    PlayerInfo* ann = p.addPlayer(0);
    p.rig.step(1);
    // Set on both copies and before the atom is made, since the client's halo takes its colour
    // from the client's own record of the player.
    for (PlayerInfo* player : {ann, p.rig.twinOnClient(ann)}) player->colour = 0xff20c040u;
    CollectibleAtom* atom = p.make<CollectibleAtom>([&](CollectibleAtom* a) { a->construct(ann, Vector(30, 40)); });
    p.rig.step(2);
    CollectibleAtom* copy = p.rig.twinOnClient(atom);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->reservedPlayer.get(), p.rig.twinOnClient(ann));
    EXPECT_EQ(copy->halo.color, 0xff20c040u);
    // The halo is a separate sprite, so it has to be moved along with the atom as it drifts.
    EXPECT_EQ(copy->halo.position, copy->position);
    EXPECT_NE(copy->halo.pSkin, nullptr);
}

TEST(CollectibleGift, WithoutPlayerOrShip) {
    // A ship of no player takes the gift: removed and counted, nothing else.
    PickupRig p;
    p.rig.addDataSetStubs(4);
    // The null player is the point of the test: the circle still collects, but there is no record
    // to reward and no weapon to change.
    p.addShip(nullptr, 0, 0);
    p.rig.step(1);
    p.make<CollectibleGift>([](CollectibleGift* g) { g->construct(7, Vector(0, 0)); });
    p.rig.step(3);
    for (NetRole* role : {static_cast<NetRole*>(p.rig.server), static_cast<NetRole*>(p.rig.client)}) {
        EXPECT_EQ(PickupRig::countPickups(role), 0);
        EXPECT_EQ(GameRig::controllerOf(role)->getWaveStats().powerupsCollected.get(), 1);
    }
    // Type 7 would have brought a player 8,000 points and one weapon bonus; with nobody to receive
    // them the tally stays at zero, although the gift is counted as collected.
    EXPECT_EQ(p.gc->getAwards().tallies[TALLY_BONUSES + static_cast<int>(PlayerInfo::BONUS_WEAPON)], 0);
}
