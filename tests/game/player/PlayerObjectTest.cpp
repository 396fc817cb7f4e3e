// The player's ship in a game of a server and a client in one process:
// construction, the state cycle with the fly-in, hits and deaths, movement
// and banking, heat, weapons, docking and the saved-game part.
#include "game/framework/PlayerInfoRPCs.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/LocalPacket.h"
#include "fx/DriftingTextLabel.h"
#include "fx/FrameSkin.h"
#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/player/SpeechBubble.h"
#include "game/attachments/AddonRing.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteDock.h"
#include "game/attachments/SatelliteDockRPCs.h"
#include "game/attachments/SuperWeapon.h"
#include "game/attachments/SuperWeaponDefault.h"
#include "game/session/MyRootObject.h"
#include "game/waves/Wave.h"
#include "game/weapons/Weapon.h"
#include "support/ShipGame.h"

namespace {

// A target of crashes that counts the damage it takes.
class CrashProbe : public GameObject {
public:
    // A running sum, so a crash that dealt its damage twice would show as double the amount.
    int32_t taken = 0;
    int takeDamage(ReceivedPacket*, GameObject*, int32_t amount, int32_t, bool, CollisionCircle*,
                   const Vector&) override {
        taken += amount;
        return amount;
    }
};

// Counts the live children only: one whose destruction has been requested can still be linked in
// the list, and it is skipped. A null container counts as empty.
int childCount(const OqaBase* container) {
    int n = 0;
    for (BasicLink* l = container ? container->firstChild : nullptr; l; l = l->next)
        if (!static_cast<OqaBase*>(l)->bDestroyRequested) ++n;
    return n;
}

}  // namespace

TEST(PlayerShip, ConstructionAlikeOnEveryPeer) {
    ShipGame game;
    for (PlayerObject* ship : {game.serverShip(), game.clientShip()}) {
        ASSERT_NE(ship, nullptr);
        EXPECT_NE(dynamic_cast<SuperWeaponDefault*>(ship->superWeapon.get()), nullptr);
        EXPECT_EQ(ship->superWeapon->playerOwner.get(), ship->playerOwner.get());
        ASSERT_TRUE(ship->addons && ship->docks);
        // One primary circle of radius 18.
        ASSERT_EQ(childCount(&ship->collisionCircles), 1);
        // The circle is fetched through the ship's own accessor, so this also shows that the
        // single child counted above is the one the ship treats as primary.
        CollisionCircle* circle = ship->getPrimaryCircle();
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->radius, 18.0f);
        // Six stations; 2, 4, 5 and 6 locked without their unlocks; 2 waits for 1, 4 for 3.
        ASSERT_EQ(childCount(ship->docks.get()), 6);
        // Offsets in the ship's own frame, before any turn to the scroll direction. They come in
        // pairs mirrored across the x axis: stations 1 and 3, 2 and 4, 5 and 6.
        const Vector offsets[6] = {{-20, 50, 0}, {-40, 90, 0}, {-20, -50, 0}, {-40, -90, 0}, {-70, 25, 0}, {-70, -25, 0}};
        const bool locked[6] = {false, true, false, true, true, true};
        for (int i = 0; i < 6; ++i) {
            SatelliteDock* dock = ship->getDock(i);
            EXPECT_EQ(dock->dockOffset, offsets[i]) << i;
            EXPECT_EQ(dock->bLocked, locked[i]) << i;
            EXPECT_EQ(dock->dockCategory, 1);
        }
        // getDock counts from 0 while the comments number stations from 1, so index 1 is station 2
        // and its predecessor, index 0, is station 1.
        EXPECT_EQ(ship->getDock(1)->pPreviousDock.get(), ship->getDock(0));
        EXPECT_EQ(ship->getDock(3)->pPreviousDock.get(), ship->getDock(2));
        // The first weapon.
        ASSERT_TRUE(ship->primaryWeapon);
        EXPECT_EQ(ship->primaryWeapon->weaponType, 10);
        EXPECT_EQ(ship->primaryWeapon->powerLevel, 0);
    }
    EXPECT_TRUE(game.inLockStep(false));

    // With the four unlocks every station is open.
    for (GameController* gc : game.controllers())
        for (int flag : {23, 24, 25, 26}) gc->setUnlockable(flag, true);
    // The unlocks are set on both controllers first, and only then is a second player created. It
    // is this new ship whose stations are checked, on the server and on its client twin, not those
    // of the ship that existed before.
    PlayerInfo* other = nullptr;
    game.serverDoes([&] {
        other = createInOrder(new PlayerInfo(), ShipGame::root(game.server)->playerInfoList.get(),
                              [](PlayerInfo* p) { PlayerInfoConstructRPC::send(p, 0x1234u, 7, L"Other"); });
    });
    for (PlayerInfo* p : {other, game.twinOnClient(other)})
        for (int i = 0; i < 6; ++i) EXPECT_FALSE(p->pPlayerObject->getDock(i)->bLocked) << i;
    EXPECT_TRUE(game.inLockStep(false));
}

TEST(PlayerShip, SpawnFlyInAndPlay) {
    ShipGame game;
    // The owner steers to where the fly-in places the ship: a quarter of the
    // half-diagonal (116.62) inside the back edge of the grown rectangle (-195).
    game.steer(Vector(0, -78.381f, 0));
    ASSERT_GE(game.until(PlayerObject::STATE_SPAWN), 0);
    // The wait above ends with the ship already some time into STATE_SPAWN. That time plus the
    // wait for the next state gives the full length of the state, about 1 s.
    const double already = game.serverShip()->timeInState;
    const double spawn = game.until(PlayerObject::STATE_FLYIN);
    EXPECT_NEAR(already + spawn, 1.0, 0.05);

    // Drawn 50 units beyond the visible edge behind it, with a full heat
    // reserve and a 3 s ring.
    PlayerObject* ship = game.serverShip();
    // The steered y of -78.38 plus the full offset of -211.62 gives -290, 50 below the visible
    // edge at -240. The position still shows the whole offset, although recoil.value has already
    // eased by one frame.
    EXPECT_NEAR(ship->position.y, -290.0f, 0.3f);
    // The offset -211.62 has eased for the frame's 0.02 s: (1 - 0.02)^2 of it left.
    EXPECT_NEAR(ship->recoil.value, -203.24f, 0.2f);
    EXPECT_NEAR(ship->position.x, 0.0f, 0.01f);
    EXPECT_EQ(ship->heatReserve, 1000000);
    ASSERT_EQ(childCount(ship->addons.get()), 1);
    auto* ring = dynamic_cast<AddonRing*>(static_cast<OqaBase*>(ship->addons->firstChild));
    ASSERT_NE(ring, nullptr);
    // The ring starts with the fly-in, not with play, so its 3 s run through the whole of
    // STATE_FLYIN. The tolerance covers a frame or two of 0.02 s.
    EXPECT_NEAR(ring->remaining, 3.0, 0.05);
    // Hittable again, but the ring protects it.
    EXPECT_TRUE(ship->getPrimaryCircle()->bEnabled);
    EXPECT_TRUE(ship->isShielded());

    // Easing in: (1 - t)^2 of the offset left after t = 0.52 s.
    game.frame(25);
    // 25 frames of 0.02 s come on top of the one already eased, hence t = 0.52 and 0.48 squared =
    // 0.2304. About -48.8 of the offset is left.
    EXPECT_NEAR(ship->recoil.value, -211.62f * 0.2304f, 0.5f);
    const double flyIn = game.until(PlayerObject::STATE_PLAYING);
    // The 0.5 is the 25 frames run above; with the remaining wait it makes the 1 s that the fly-in
    // lasts.
    EXPECT_NEAR(0.5 + flyIn, 1.0, 0.05);
    EXPECT_EQ(ship->recoil.value, 0.0f);
    EXPECT_TRUE(ship->getPrimaryCircle()->bEnabled);
    EXPECT_TRUE(game.clientShip()->getPrimaryCircle()->bEnabled);
    EXPECT_TRUE(ship->isReadyToFire(true));

    // The ring leaves on both peers 3 s after the fly-in.
    game.frame(90);
    // One second of fly-in and 90 frames of 0.02 s make 2.8 s, so the ring is still there. The
    // next 15 frames bring it to 3.1 s, past its end.
    EXPECT_EQ(childCount(ship->addons.get()), 1);
    game.frame(15);
    EXPECT_EQ(childCount(ship->addons.get()), 0);
    EXPECT_EQ(childCount(game.clientShip()->addons.get()), 0);
}

TEST(PlayerShip, HitsKillOnlyInPlayWithoutShield) {
    ShipGame game;
    auto hit = [&](int32_t amount) {
        // Starts at -1, a value no check below expects, so a hit that never reached takeDamage
        // cannot pass for one that dealt 0.
        int dealt = -1;
        game.onServer([&] {
            dealt = game.serverShip()->takeDamage(nullptr, nullptr, amount, 0, false, nullptr, Vector(0, 0, 0));
        });
        return dealt;
    };
    ASSERT_GE(game.until(PlayerObject::STATE_FLYIN), 0);
    EXPECT_EQ(hit(100), 0) << "flying in";
    ASSERT_GE(game.until(PlayerObject::STATE_PLAYING), 0);
    EXPECT_EQ(hit(100), 0) << "under the ring";
    // 110 frames are 2.2 s; with the second of fly-in before them that outlasts the 3 s ring, so
    // nothing shields the ship from the next hit.
    game.frame(110);
    EXPECT_EQ(hit(1), 1) << "any amount kills";
    EXPECT_EQ(game.serverShip()->state, PlayerObject::STATE_DEAD);
    // The server's state changes within the hit itself, while the client is given two frames to
    // hear of it.
    game.frame(2);
    EXPECT_EQ(game.clientShip()->state, PlayerObject::STATE_DEAD);
    EXPECT_EQ(game.serverRecord()->lives, 4);
    EXPECT_EQ(game.clientRecord()->lives, 4);
    // The first kill has to come before this: a ship already dead takes no damage, so one death
    // cannot be counted twice.
    EXPECT_EQ(hit(1), 0) << "dead";
}

TEST(PlayerShip, DeathLowersThePowerLevel) {
    struct Case {
        int32_t level, after, afterInBossWave;
    };
    // The loss shrinks with the level: 20 and 12 lose 5, 10 and 8 lose 4, 5 loses 3, 3 loses 2 and
    // 1 loses 1. In a boss wave the result is at least 2, which makes no difference from level 5
    // up but turns 3 into 2 and even raises 1 and 0 to 2.
    const Case cases[] = {{20, 15, 15}, {12, 7, 7}, {10, 6, 6}, {8, 4, 4},
                          {5, 2, 2},    {3, 1, 2},  {1, 0, 2},  {0, 0, 2}};
    for (bool bBoss : {false, true}) {
        ShipGame game;
        // The lightning's outlets look up their sounds.
        game.addDataSetStubs();
        Wave* wave = nullptr;
        game.serverDoes([&] {
            wave = createInOrder(new Wave(), nullptr, [](Wave*) {});
            wave->bBossWave = bBoss;
        });
        // The wave and its twin each get the flag, and each controller gets its own peer's object
        // as the current wave, because the level after a death is checked on both ships.
        Wave* waves[2] = {wave, game.twinOnClient(wave)};
        ASSERT_NE(waves[1], nullptr);
        for (int i = 0; i < 2; ++i) {
            waves[i]->bBossWave = bBoss;
            game.controllers()[i]->setCurrentWave(waves[i]);
        }
        game.intoPlayUnshielded();
        // All eight cases die in the same game, so the ship needs more than eight lives to come
        // back for each of them.
        game.serverDoes([&] { PlayerInfoSetLivesRPC::send(game.serverRecord(), 100); });
        for (const Case& c : cases) {
            ASSERT_GE(game.until(PlayerObject::STATE_PLAYING), 0);
            // After a death the ship returns with a new ring, which has about 2 s left when play
            // begins. 160 frames are 3.2 s, so it is gone before the hit.
            game.frame(160);
            // The weapon goes in as a step of its own before the hit, so that the death starts
            // from exactly the case's level.
            game.serverDoes([&] { PlayerObjectInstallWeaponRPC::send(game.serverShip(), 4, c.level); });
            game.serverDoes([&] { game.serverShip()->takeDamage(nullptr, nullptr, 1, 0, false, nullptr, Vector()); });
            for (PlayerObject* ship : {game.serverShip(), game.clientShip()}) {
                EXPECT_EQ(ship->primaryWeapon->weaponType, 4);
                // Only the level drops with a death; the check before this one shows that the
                // weapon type stays.
                EXPECT_EQ(ship->primaryWeapon->powerLevel, bBoss ? c.afterInBossWave : c.after)
                    << c.level << (bBoss ? " boss wave" : "");
            }
        }
        EXPECT_TRUE(game.inLockStep(false));
    }
}

TEST(PlayerShip, DeathReleasesSatellitesAndClearsAddons) {
    ShipGame game;
    game.addSound(L"bonusBeep");
    game.intoPlayUnshielded();
    Satellite* satellite = nullptr;
    game.serverDoes([&] {
        // The satellite gets category 1, the same as the ship's six stations.
        satellite = createInOrder(new Satellite(), game.controllers()[0]->getLayer(LAYER_SATELLITES),
                                  [](Satellite* s) { s->dockCategory = 1; });
        SatelliteDockSetSatelliteRPC::send(game.serverShip()->getDock(0), satellite);
        // Puts something into the ship's add-ons, so that the count after the death concerns a
        // list that has been in use on both peers.
        PlayerObjectGiveInvulnerabilityRPC::send(game.serverShip(), 30.0);
    });
    // Shows that the satellite really docked; without this the null checks after the death could
    // pass on a station that was never filled.
    EXPECT_EQ(game.serverShip()->getDock(0)->hostedSatellite.get(), satellite);
    // The invulnerability would stop the hit below, so the server's add-ons are removed first and
    // the ship can die.
    game.serverDoes([&] { game.serverShip()->addons->deleteChildren(); });
    game.serverDoes([&] { game.serverShip()->takeDamage(nullptr, nullptr, 1, 0, false, nullptr, Vector()); });
    for (PlayerObject* ship : {game.serverShip(), game.clientShip()}) {
        EXPECT_EQ(ship->getDock(0)->hostedSatellite.get(), nullptr);
        EXPECT_EQ(childCount(ship->addons.get()), 0);
        EXPECT_FALSE(ship->getPrimaryCircle()->bEnabled);
    }
    // Back in the satellite layer, drifting.
    EXPECT_EQ(satellite->parent, game.controllers()[0]->getLayer(LAYER_SATELLITES));
    // The lost life is entered in the server controller's wave statistics.
    EXPECT_EQ(game.controllers()[0]->getAwards().waveStats.livesLost.get(), 1);
}

TEST(PlayerShip, TheLastLife) {
    struct Case {
        int32_t gameType;
        int32_t stateAfterLastDeath;
    };
    // Both types end with bGameOver set, but only type 2 moves the ship on to STATE_OUTOFLIVES; in
    // type 0 it remains dead.
    const Case cases[] = {{0, PlayerObject::STATE_DEAD}, {2, PlayerObject::STATE_OUTOFLIVES}};
    for (const Case& c : cases) {
        ShipGame game(c.gameType);
        game.intoPlayUnshielded();
        // With one life left, the next death is the last one.
        game.serverDoes([&] { PlayerInfoSetLivesRPC::send(game.serverRecord(), 1); });
        game.serverDoes([&] { game.serverShip()->takeDamage(nullptr, nullptr, 1, 0, false, nullptr, Vector()); });
        EXPECT_TRUE(game.serverRecord()->bGameOver);
        // 100 frames, or 2 s, give the ship time to leave STATE_DEAD if its game type lets it.
        game.frame(100);
        EXPECT_EQ(game.serverShip()->state, c.stateAfterLastDeath) << c.gameType;
        EXPECT_EQ(game.clientShip()->state, c.stateAfterLastDeath) << c.gameType;
        if (c.stateAfterLastDeath != PlayerObject::STATE_OUTOFLIVES) continue;
        // Fire during play brings the ship back, without lives.
        game.frame(10);
        EXPECT_EQ(game.serverShip()->state, PlayerObject::STATE_OUTOFLIVES) << "fire outside play";
        // State and fire flag are set by hand, and one direct tick of the server's ship follows,
        // so the return to STATE_SPAWN comes from these two conditions.
        game.controllers()[0]->state = 7;
        game.serverRecord()->controls.bFirePressed = true;
        game.onServer([&] { game.serverShip()->tick(game.time, GameRig::FRAME); });
        EXPECT_EQ(game.serverShip()->state, PlayerObject::STATE_SPAWN);
        // The revival hands out no life; the count stays where the last death left it.
        EXPECT_EQ(game.serverRecord()->lives, 0);
    }
}

TEST(PlayerShip, ClampedToTheShipRectangle) {
    ShipGame game;
    // This corner and the opposite one below reach all four limits: x from -380 to 380 and y from
    // -190 to 210. In the 800 x 480 field that leaves 20 units at each side, 50 at the bottom and
    // 30 at the top.
    game.steer(Vector(1000, -1000, 0));
    game.frame(2);
    EXPECT_EQ(game.serverShip()->logicalPosition, Vector(380, -190, 0));
    // The own ship draws its local estimate, clamped alike.
    game.clientRecord()->controls.estimatedTarget = Vector(-900, 900, 0);
    // The client's ship is ticked alone, straight after its estimate is set, so the position
    // checked below comes from that value.
    game.onClient([&] { game.clientShip()->tick(game.time, GameRig::FRAME); });
    EXPECT_EQ(game.clientShip()->logicalPosition, Vector(-380, 210, 0));
}

TEST(PlayerShip, PositionUpdatesOnClients) {
    ShipGame game;
    PlayerObject* own = game.clientShip();
    // Calls the local handler directly on the client, so no update has to travel and nothing else
    // moves the ship between the checks. Each call uses a new position, so a value left by an
    // earlier one cannot satisfy a later check.
    auto sync = [&](const Vector& p, bool bStationary) {
        game.onClient([&] { own->local_syncPosition(p, bStationary); });
    };
    // The own ship ignores updates unless the owner stood still, or in playback.
    own->logicalPosition = Vector(5, 5, 0);
    sync(Vector(50, 60, 0), false);
    EXPECT_EQ(own->logicalPosition, Vector(5, 5, 0));
    sync(Vector(50, 60, 0), true);
    EXPECT_EQ(own->logicalPosition, Vector(50, 60, 0));
    // Game type 4 stands for playback: the same kind of update that was ignored above is now
    // taken. The type is put back at the end, before the game is torn down.
    game.client->gameType = 4;
    sync(Vector(70, 80, 0), false);
    EXPECT_EQ(own->logicalPosition, Vector(70, 80, 0));
    game.client->gameType = 0;
}

TEST(PlayerShip, AnotherShipEasesOverOneNetworkTick) {
    // A network game: updates every 0.05 s.
    ShipGame game(2);
    PlayerInfo* other = nullptr;
    game.serverDoes([&] {
        other = createInOrder(new PlayerInfo(), ShipGame::root(game.server)->playerInfoList.get(),
                              [](PlayerInfo* p) { PlayerInfoConstructRPC::send(p, 0x1234u, 7, L"Other"); });
    });
    // The other player's connection id is not this client's, so its ship on the client is a remote
    // copy that moves by the server's updates and not by local input.
    PlayerObject* copy = game.twinOnClient(other)->pPlayerObject.get();
    other->controls.target = Vector(0, 0, 0);
    // 10 frames are 0.2 s, four network ticks, enough for the copy to rest at the origin before
    // the target jumps.
    game.frame(10);
    EXPECT_EQ(copy->logicalPosition, Vector(0, 0, 0));
    other->controls.target = Vector(100, 0, 0);
    // Somewhere between after the update arrived, there one tick later.
    bool bBetween = false;
    // At most 10 frames, and the loop ends early on arrival. A frame is 0.02 s and a network tick
    // 0.05 s, so an eased move must show at least one position in between, while a jump would show
    // none.
    for (int i = 0; i < 10 && copy->logicalPosition.x < 100.0f; ++i) {
        game.frame(1);
        bBetween |= copy->logicalPosition.x > 1.0f && copy->logicalPosition.x < 99.0f;
    }
    EXPECT_TRUE(bBetween);
    // Three frames are 0.06 s, just over one network tick, so the move is finished even if the
    // loop ran out during it.
    game.frame(3);
    EXPECT_NEAR(copy->logicalPosition.x, 100.0f, 0.01f);
}

TEST(PlayerShip, BanksWithSidewaysMovementByQuadrant) {
    // step is the movement in one frame and roll the final, signed bank. Moving to the ship's
    // right gives 1, to its left -1 and along its heading 0. With a scroll of PI the ship faces
    // -x, so its right is +y.
    struct Case {
        float scroll;
        Vector step;
        float roll;
    };
    // Facing up, +x is to the right; facing +x, -y is.
    const Case cases[] = {
        {PI / 2, {4, 0, 0}, 1.0f}, {PI / 2, {-4, 0, 0}, -1.0f}, {PI / 2, {0, 4, 0}, 0.0f},
        {0.0f, {0, -4, 0}, 1.0f},  {0.0f, {4, 0, 0}, 0.0f},     {PI, {0, 4, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        ShipGame game;
        for (GameController* gc : game.controllers()) gc->getScrollDirection().setValue(c.scroll);
        PlayerInfo* other = nullptr;
        game.serverDoes([&] {
            other = createInOrder(new PlayerInfo(), ShipGame::root(game.server)->playerInfoList.get(),
                                  [](PlayerInfo* p) { PlayerInfoConstructRPC::send(p, 0x1234u, 7, L"Other"); });
        });
        PlayerObject* copy = game.twinOnClient(other)->pPlayerObject.get();
        // A quarter second of steady movement reaches full roll ...
        Vector at(0, 0, 0);
        // Six frames are 0.12 s, about half of the quarter second a full roll takes. The limits of
        // 0.3 and 0.7 leave room for the delay of the network updates. Only the size is checked
        // here; the sign follows at full roll.
        for (int i = 0; i < 6; ++i) {
            at += c.step;
            other->controls.target = at;
            game.frame(1);
        }
        EXPECT_GE(std::fabs(copy->roll), 0.3f * std::fabs(c.roll)) << c.scroll;
        EXPECT_LT(std::fabs(copy->roll), 0.7f * std::fabs(c.roll) + 0.01f) << c.scroll;
        // Together with the first six frames this makes 14, or 0.28 s, just over the quarter
        // second. The roll must be exactly full then and not run past it.
        for (int i = 0; i < 8; ++i) {
            at += c.step;
            other->controls.target = at;
            game.frame(1);
        }
        EXPECT_FLOAT_EQ(copy->roll, c.roll) << c.scroll;
        // ... and levels out at the same rate once it stops.
        game.frame(14);
        EXPECT_FLOAT_EQ(copy->roll, 0.0f) << c.scroll;
    }
}

TEST(PlayerShip, EnemyCrashDeals5000BothWays) {
    ShipGame game;
    game.intoPlayUnshielded();
    CrashProbe enemy;
    CollisionCircle enemyCircle;
    game.onServer([&] {
        // Both colliding circles are handed straight to the crash handler, so the test does not
        // depend on the collision search finding them.
        enemyCircle.local_attach(&enemy, Vector(0, 0, 0), 10);
        enemyCircle.worldPosition = Vector(3, 4, 0);
        game.serverShip()->local_onCrash(nullptr, game.serverShip()->getPrimaryCircle(), &enemyCircle);
    });
    // The total is exactly 5000, so the enemy was hit once. The ship takes its share through the
    // same call and dies of it.
    EXPECT_EQ(enemy.taken, 5000);
    EXPECT_EQ(game.serverShip()->state, PlayerObject::STATE_DEAD);
    // Enemy and circle are locals of this test; the circle drops its reference to the enemy before
    // either is destroyed.
    enemyCircle.pOwner.set(nullptr);
}

TEST(PlayerShip, NoTerrainCrashWithoutALevel) {
    ShipGame game;
    game.intoPlayUnshielded();
    game.onServer([&] { game.serverShip()->checkTerrainCollisions(); });
    // Two frames give a wrongly reported crash time to show in the ship's state.
    game.frame(2);
    EXPECT_EQ(game.serverShip()->state, PlayerObject::STATE_PLAYING);
}

TEST(PlayerShip, HeatOverheatsAtZeroAndClearsOnlyWhenFull) {
    ShipGame game;
    game.intoPlayUnshielded();
    // setHeat clamps.
    struct Case {
        // The heat is set as a fraction from 0 to 1 and stored in millionths: 0.25 becomes 250000,
        // while -0.5 and 1.5 are cut to 0 and 1000000.
        float value;
        int32_t stored;
    };
    const Case cases[] = {{-0.5f, 0}, {1.5f, 1000000}, {0.25f, 250000}};
    for (const Case& c : cases) {
        game.onServer([&] { PlayerObjectSetHeatRPC::send(game.serverShip(), c.value); });
        EXPECT_EQ(game.serverShip()->heatReserve, c.stored) << c.value;
    }
    Sound* overheat = game.addSound(L"overheat");
    // Taken before the overheating, so that only the starts it causes are counted.
    const int starts = game.soundStarts(overheat);
    // Exactly 0 overheats on the next server tick.
    game.onServer([&] {
        // Without this the reserve could refill a little before the next tick looked at it, and it
        // would no longer be exactly 0.
        game.serverShip()->heatRecovery = 0;
        PlayerObjectSetHeatRPC::send(game.serverShip(), 0.0f);
    });
    game.frame(2);
    EXPECT_TRUE(game.serverShip()->isOverheated());
    EXPECT_TRUE(game.clientShip()->isOverheated());
    EXPECT_FALSE(game.serverShip()->isReadyToFire(true));
    // The argument decides whether heat counts: with false the ship may fire even while
    // overheated.
    EXPECT_TRUE(game.serverShip()->isReadyToFire(false));
    EXPECT_EQ(game.soundStarts(overheat), starts + 1);
    // The labels are looked for on the client's effects layer. Exactly one must be there, so the
    // notice comes once and not on every overheated tick.
    int labels = 0;
    for (BasicLink* l = game.controllers()[1]->getLayer(LAYER_EFFECTS_FRONT)->firstChild; l; l = l->next)
        labels += dynamic_cast<DriftingTextLabel*>(static_cast<OqaBase*>(l)) != nullptr;
    EXPECT_EQ(labels, 1);

    // Refilling at 0.35 a second: still overheated at 2.8 s, clear soon after 2.86 s.
    game.serverShip()->heatRecovery = 350000;
    // 140 frames are 2.8 s and refill 0.98 of the reserve, so a ship that cooled down at some
    // lower mark would fail here. Six more frames make 2.92 s, or 1.022, which is past full.
    game.frame(140);
    EXPECT_TRUE(game.serverShip()->isOverheated());
    game.frame(6);
    EXPECT_FALSE(game.serverShip()->isOverheated());
    EXPECT_FALSE(game.clientShip()->isOverheated());
    // The refill overshoots 1 by that time, so this also shows that the reserve stops at its
    // limit.
    EXPECT_EQ(game.serverShip()->getHeat(), 1.0f);
}

TEST(PlayerShip, InstallTalliesChangesAndRefills) {
    ShipGame game;
    GameController* gc = game.controllers()[0];
    const int32_t before = gc->getAwards().tallies[13 + 10];
    game.serverDoes([&] {
        // Half the heat is taken away first; otherwise the refill by the following install could
        // not be seen.
        PlayerObjectSetHeatRPC::send(game.serverShip(), 0.5f);
        PlayerObjectInstallWeaponRPC::send(game.serverShip(), 10, 0);
    });
    // Type 10 at level 0 is what the ship already carries, so the install refills the heat but
    // counts as no change. Going to level 3 below, with the same type, counts as one.
    EXPECT_EQ(gc->getAwards().tallies[13 + 10], before) << "same type and level";
    EXPECT_EQ(game.serverShip()->heatReserve, 1000000);
    game.serverDoes([&] { PlayerObjectInstallWeaponRPC::send(game.serverShip(), 10, 3); });
    EXPECT_EQ(gc->getAwards().tallies[13 + 10], before + 1);
    EXPECT_EQ(game.clientShip()->primaryWeapon->powerLevel, 3);
    EXPECT_TRUE(game.inLockStep(false));
}

TEST(PlayerShip, WhiteKnightLiftsLowLevelsInLocalGamesOnly) {
    struct Case {
        int32_t gameType, level, installed;
    };
    // In game type 0, level 2 is lifted to 5 and 7 stays, so 5 is a lower limit and not an
    // addition. In type 2 the same flag leaves 2 as it is.
    const Case cases[] = {{0, 2, 5}, {0, 7, 7}, {2, 2, 2}};
    for (const Case& c : cases) {
        ShipGame game(c.gameType);
        for (GameController* gc : game.controllers()) gc->setUnlockable(29, true);
        game.serverDoes([&] { PlayerObjectInstallWeaponRPC::send(game.serverShip(), 1, c.level); });
        EXPECT_EQ(game.serverShip()->primaryWeapon->powerLevel, c.installed) << c.gameType << " " << c.level;
        EXPECT_EQ(game.clientShip()->primaryWeapon->powerLevel, c.installed) << c.gameType << " " << c.level;
    }
}

TEST(PlayerShip, SavedGamePartReadBack) {
    struct Case {
        int kind;
        int32_t profileLevel, expected;
    };
    // A wave save lowers the level to the profile's saved level; a planet save keeps it.
    const Case cases[] = {{0, 4, 4}, {0, 9, 7}, {1, 4, 7}};
    // kind 0 is the wave save and takes the lower of the saved and the profile's level: 7 with 4
    // gives 4, 7 with 9 stays 7. Kind 1 ignores the 4.
    for (const Case& c : cases) {
        ShipGame game;
        ProfileData& profile = GLOBAL->profiles.profiles[GLOBAL->profiles.currentProfile];
        game.serverDoes([&] { PlayerObjectInstallWeaponRPC::send(game.serverShip(), 3, 7); });
        LocalPacket packet;
        game.onServer([&] { game.serverShip()->serializeSavegame(c.kind, packet); });
        EXPECT_EQ(profile.savedPowerLevel, 7);
        // Writing the save has just stored 7 in the profile, so the case's level can only be put
        // in afterwards.
        profile.savedPowerLevel = c.profileLevel;
        // A different weapon at a different level, so type 3 and its level can only come back
        // through the read.
        game.serverDoes([&] { PlayerObjectInstallWeaponRPC::send(game.serverShip(), 0, 0); });
        // The bytes in a packet for reading, as a saved game comes back.
        const int32_t length = static_cast<int32_t>(packet.cursor - packet.buffer);
        LocalPacket in(0, length);
        in.doBytes(packet.buffer, length);
        in.rewindToRead();
        game.onServer([&] { game.serverShip()->serializeSavegame(c.kind, in); });
        EXPECT_FALSE(in.hasError());
        // The reader has to use up exactly the bytes the writer produced; anything left would mean
        // that the two disagree on the layout.
        EXPECT_EQ(in.remaining(), 0);
        game.frame(2);
        for (PlayerObject* ship : {game.serverShip(), game.clientShip()}) {
            EXPECT_EQ(ship->primaryWeapon->weaponType, 3);
            EXPECT_EQ(ship->primaryWeapon->powerLevel, c.expected) << c.kind << " " << c.profileLevel;
        }
    }
}

TEST(PlayerShip, SavedGameWithAnUnknownWeaponIsRefused) {
    ShipGame game;
    // The same part with the weapon type 13.
    LocalPacket written;
    game.onServer([&] {
        PlayerObject* ship = game.serverShip();
        // The fields follow the order in which the ship reads them: its object id, weapon type,
        // level and then the six stations. Everything except the type is valid, so the refusal can
        // be put down to the 13.
        written.doLocalObjectID(ship);
        int32_t type = 13, level = 2;
        written.doInt(&type);
        written.doInt(&level);
        for (int i = 0; i < 6; ++i) ship->getDock(i)->saveState(written);
    });
    const int32_t length = static_cast<int32_t>(written.cursor - written.buffer);
    LocalPacket bad(0, length);
    bad.doBytes(written.buffer, length);
    bad.rewindToRead();
    game.onServer([&] { game.serverShip()->serializeSavegame(1, bad); });
    EXPECT_TRUE(bad.hasError());
    // The refused part must not have touched the weapon: the ship still carries the type 10 it was
    // built with.
    EXPECT_EQ(game.serverShip()->primaryWeapon->weaponType, 10);
}

TEST(PlayerShip, DocksLightUpWithin150Units) {
    struct Case {
        float distance;
        int32_t nearestMode;
    };
    // The limit itself is outside: at 149 the station shows mode 3, at exactly 150 it falls back
    // to 1.
    const Case cases[] = {{149.0f, 3}, {150.0f, 1}};
    for (const Case& c : cases) {
        ShipGame game;
        game.intoPlayUnshielded();
        game.steer(Vector(0, 0, 0));
        game.frame(2);
        // Facing up, dock 1 (-20, 50) turns to (-50, -20).
        Satellite* satellite = nullptr;
        game.serverDoes([&] {
            satellite = createInOrder(new Satellite(), game.controllers()[0]->getLayer(LAYER_SATELLITES),
                                      [](Satellite* s) { s->dockCategory = 1; });
        });
        satellite->dockCategory = 1;
        // The satellite lies straight to the left of the turned station, so c.distance is the
        // exact distance: for 149 it is at x = -199.
        satellite->position = Vector(-50 - c.distance, -20, 0);
        game.onServer([&] { game.serverShip()->updateDocks(); });
        EXPECT_EQ(game.serverShip()->getDock(0)->displayMode, c.nearestMode) << c.distance;
        // Station 2 turns to (-90, -40), only about 111 units from the satellite in the first
        // case. It stays in mode 1 because station 1 before it is still empty, not because of the
        // distance.
        EXPECT_EQ(game.serverShip()->getDock(1)->displayMode, 1) << "waits for dock 1";
    }
}

TEST(PlayerShip, OnlyTheNearerSatelliteCountsAndDocksInsideTheBounds) {
    ShipGame game;
    game.addSound(L"bonusBeep");
    game.intoPlayUnshielded();
    game.steer(Vector(0, 0, 0));
    game.frame(2);
    PlayerObject* ship = game.serverShip();
    // The stations get a 32 x 32 picture for their bounds.
    Skin* picture = game.addSkin(L"testDock");
    for (int i = 0; i < 6; ++i) {
        // All six stations share one picture, and updateVisuals follows each assignment so that
        // the bounds are up to date before any docking is tried.
        ship->getDock(i)->pSkin = picture;
        ship->getDock(i)->updateVisuals();
    }
    Satellite* near = nullptr;
    Satellite* far = nullptr;
    game.serverDoes([&] {
        for (Satellite** s : {&far, &near})
            *s = createInOrder(new Satellite(), game.controllers()[0]->getLayer(LAYER_SATELLITES),
                               [](Satellite* x) { x->dockCategory = 1; });
    });
    // Dock 1 at (-50, -20), dock 3 (20, -50) at (50, -20).
    far->position = Vector(150, -20, 0);   // 100 from dock 3
    // Station 3 is nearer to far (100) than to near (about 108), yet near, at 40 from station 1,
    // is the closest pair of all and becomes the one candidate. Station 1 shows mode 3 for it and
    // station 3 only mode 2.
    near->position = Vector(-50, -60, 0);  // 40 from dock 1
    game.onServer([&] { ship->updateDocks(); });
    EXPECT_EQ(ship->getDock(0)->displayMode, 3);
    EXPECT_EQ(ship->getDock(2)->displayMode, 2) << "can take the candidate";
    // 40 units off is more than the picture's whole height of 32, so being the nearest is not
    // enough to dock. At 5 units, below, the satellite is inside.
    EXPECT_EQ(ship->getDock(0)->hostedSatellite.get(), nullptr) << "outside the bounds";
    // Inside the station's bounds it docks.
    near->position = Vector(-50, -25, 0);
    game.onServer([&] { ship->updateDocks(); });
    game.frame(2);
    EXPECT_EQ(ship->getDock(0)->hostedSatellite.get(), near);
    // The client's station must hold its own twin of the satellite, not the server's object.
    EXPECT_EQ(game.clientShip()->getDock(0)->hostedSatellite.get(), game.twinOnClient(near));
    EXPECT_EQ(ship->getDock(2)->hostedSatellite.get(), nullptr);
    // The stations let go of the shared picture before the game is torn down.
    for (int i = 0; i < 6; ++i) ship->getDock(i)->pSkin = nullptr;
}

// A server's state can hang the ship under the very weapon it names as its
// own: destroying that weapon destroys the ship, which must not delete the
// weapon a second time.
TEST(PlayerShip, AnOwnedObjectTheShipLiesInsideIsNotDeletedTwice) {
    // A bare engine without a game is enough here, and as the first local it outlives the objects
    // made after it.
    Oqa engine{Oqa::BareTag{}};
    Weapon* weapon = new Weapon();
    PlayerObject* ship = new PlayerObject();
    weapon->addChild(ship);
    // This closes the circle: the weapon contains the ship as a child, and the ship holds the
    // weapon as its own.
    ship->primaryWeapon.set(weapon);
    ASSERT_TRUE(ship->isDescendantOf(weapon));
    // There is nothing to compare afterwards; a second deletion would show as a crash or a memory
    // error during this call or the engine's teardown.
    weapon->requestDelete();
}

// The client-teardown input of the role-command fuzz target
// (tests/game/session/role_regressions/): a host's state put the guest's
// record under a dock inside an object that the record's own ship names as
// one of its containers. The role's teardown deletes that holder; the record
// deletes its ship, which must leave the holder (or the dock, or the record)
// to the destruction under way: each goes once.
TEST(PlayerShip, AShipLeavesTheHolderOfItsDyingRecordAlone) {
    // Three objects to name and two members to name them with make six runs, each with an engine
    // of its own, so the object list starts empty every time.
    for (int named = 0; named < 3; ++named) {
        for (bool bAddons : {false, true}) {
            SCOPED_TRACE(testing::Message() << "names object " << named << (bAddons ? " as addons" : " as docks"));
            Oqa engine{Oqa::BareTag{}};
            OqaBase* holder = new OqaBase();
            SatelliteDock* dock = new SatelliteDock();
            PlayerInfo* record = new PlayerInfo();
            PlayerObject* ship = new PlayerObject();
            holder->appendChild(dock);
            dock->appendChild(record);
            // The ship is not a child of the record but is held through this pointer, so it goes
            // only when the record deletes it.
            record->pPlayerObject.set(ship);
            OqaBase* const objects[3] = {holder, dock, record};
            (bAddons ? ship->addons : ship->docks).set(objects[named]);
            // The deletion runs from the holder to the dock, the record and then the ship, whose
            // add-ons or docks point back at one of the three already being destroyed.
            delete holder;
            // An empty list shows that all four are gone, so sparing the named object has not
            // leaked anything either.
            EXPECT_EQ(OQA->allObjectsList.firstChild, nullptr);
        }
    }
}

// The bubble sits 10 units right of and above the ship and grows up and to
// the right; near the right or top edge of the 800 x 480 field it moves in,
// flush with the edge, so that the whole remark shows.
TEST(PlayerShip, SpeechBubbleStaysInsideTheScreen) {
    ShipGame game;
    PlayerObject* own = game.clientShip();
    // The remark is started once; the cases then only move the ship, so the bubble has to find its
    // place anew on each tick.
    game.onClient([&] { own->local_say(0, L"Hey, I can see my house from here!", 0); });
    const FrameSkin* frame = own->speechBubble.getFrameSkin();
    struct Case {
        Vector ship;
        bool bFlushRight, bFlushTop;
    };
    // The positions lie on the limits of the ship's rectangle. In the lower left corner the bubble
    // grows away from both edges and needs no shift.
    const Case cases[] = {
        {Vector(0, 0, 0), false, false},
        {Vector(-380, -190, 0), false, false},
        {Vector(380, 0, 0), true, false},
        {Vector(0, 210, 0), false, true},
        {Vector(380, 210, 0), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ship.x << ", " << c.ship.y);
        game.clientRecord()->controls.estimatedTarget = c.ship;
        game.onClient([&] { own->tick(game.time, GameRig::FRAME); });
        ASSERT_GT(own->speechBubble.displayTime, 0.0);
        const Vector at = own->speechBubble.position;
        // position is the bubble's lower left corner, so its far edges are that plus the frame's
        // size times the scale.
        const float right = at.x + frame->size.width * own->speechBubble.scale.x;
        const float top = at.y + frame->size.height * own->speechBubble.scale.y;
        // A line of 34 characters makes a bubble wider than the 20 units
        // beside the ship at the right edge.
        EXPECT_GT(frame->size.width, 100.0f);
        // At x = 380 the usual place would start at 390 and, with a width above 100, end beyond
        // 490. The bubble is moved left until it ends at 400, half of the field's 800.
        if (c.bFlushRight)
            EXPECT_FLOAT_EQ(right, 400.0f);
        else
            EXPECT_FLOAT_EQ(at.x, c.ship.x + 10.0f);
        if (c.bFlushTop)
            EXPECT_FLOAT_EQ(top, 240.0f);
        else
            EXPECT_FLOAT_EQ(at.y, c.ship.y + 10.0f);
        // Checked in every case, so a bubble that keeps its usual place must fit inside the field
        // too.
        EXPECT_LE(right, 400.0f);
        EXPECT_LE(top, 240.0f);
    }
}
